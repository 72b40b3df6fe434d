/*
 * Draws the five-level map from the side-mode model's current index and keeps it in step through
 * the model's listener callbacks. of_init_ui builds the layout and registers the dialog, then
 * onEnter hands a finished level's result to the model. The model answers with a small finish,
 * which moves the marker on, or a big finish, which pays the set reward and then switches the
 * levels off. Buttons and markers are looked up by number under root on each use, so the layout
 * must exist before any callback arrives.
 */
#include "events/DialogThirdModel.h"

#include "engine/Director.h"
#include "engine/FadeTo.h"
#include "engine/Node.h"
#include "engine/RepeatForever.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Widget.h"
#include "events/TiloThirdModel.h"
#include "foundation/ButtonBind.h"
#include "foundation/PUI.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/LayerStageMap.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"

#include <cstdio>

const std::string DialogThirdModel::kStrEnterFromLongMap = "enter_third_model_from_long_map";
const std::string DialogThirdModel::kStrEnterFromGamePass = "enter_third_model_from_game_pass";
const std::string DialogThirdModel::kStrEnterFromGameFail = "enter_third_model_from_game_fail";
const char* const DialogThirdModel::kLayout = "csb_ui_third_model/layer_third_model.csb";
const char* const DialogThirdModel::kSetReward =
    "coin_little,3000;hammer,2;beforesame,2;beforelineline,2;life_unlimited,6;beforebombbomb,2";

namespace {

constexpr char kClickSound[] = "music/sound_button_clicked.mp3";
// Each booster named here is paid kSetRewardBoosters times, so this list and the amounts in
// kSetReward have to change together.
constexpr const char* kSetRewardBoosterNames[] = {"hammer", "beforesame", "beforelineline",
                                                  "beforebombbomb"};
constexpr float kBlinkOutSeconds = 1.0f;
constexpr float kBlinkInSeconds = 0.5f;
constexpr uint8_t kBlinkLow = 50;

std::string numbered(const char* format, int index) {
    char text[32];
    std::snprintf(text, sizeof text, format, index);
    return text;
}

TiloThirdModel* side_mode() { return g != nullptr ? g->third_model.get() : nullptr; }

// Without a model the index is 0, so the map is drawn with its first level marked.
int current_index() {
    TiloThirdModel* model = side_mode();
    return model != nullptr ? model->current_index : 0;
}

// Enabled and bright are set apart, because a button may refuse taps and still look lit. A missing
// node, or one that is no widget, is skipped.
void set_button(eng::Node* node, bool enabled, bool bright) {
    if (auto* button = dynamic_cast<eng::Widget*>(node)) {
        button->set_enabled(enabled);
        button->set_bright(bright);
    }
}

}  // namespace

DialogThirdModel* DialogThirdModel::make(eng::Node* parent, int z, DialogListener* listener) {
    return make_dialog<DialogThirdModel>(parent, z, listener);
}

// The model's pointer is cleared only while it still names this dialog. Another map may have
// registered since, and clearing blindly would cut that one off; leaving our own pointer would let
// the model call a destroyed object.
DialogThirdModel::~DialogThirdModel() {
    TiloThirdModel* model = side_mode();
    if (model != nullptr && model->listener == this) model->listener = nullptr;
}

eng::Node* DialogThirdModel::find(const std::string& name) const {
    return PUI::of_find_by_name(root, name);
}

eng::Node* DialogThirdModel::level_button(int index) const {
    return find(numbered("button_start_%d", index));
}

eng::Node* DialogThirdModel::level_marker(int index) const {
    return find(numbered("sp_start_%d", index));
}

void DialogThirdModel::show_marker(int index, bool on) {
    eng::Node* marker = level_marker(index);
    if (marker == nullptr) return;
    // Earlier actions are stopped first, or repeated calls would pile up blinks on one marker. A
    // stopped fade can leave any opacity between 50 and 255, hence the reset below. One blink then
    // takes 1.5 seconds: 1.0 down to 50 and 0.5 back to 255.
    marker->stop_all_actions();
    marker->set_visible(on);
    if (!on) return;
    marker->set_opacity(255);
    marker->run_action(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeTo::create(kBlinkOutSeconds, kBlinkLow),
                              eng::FadeTo::create(kBlinkInSeconds, 255))));
}

void DialogThirdModel::of_init_ui() {
    csb_name = kLayout;
    root = PUI::of_create_dialog(this, csb_name, 0, g != nullptr ? g->ui_scale : 1, kOpenEndFrame);
    close_start_frame = kCloseStartFrame;
    if (g != nullptr) g->of_set_ui_by_country(root);
    of_bind_button(root, "button_close", [this] { on_close(); });
    const int current = current_index();
    for (int i = 0; i < kLevels; ++i) {
        of_bind_button(root, numbered("button_start_%d", i), [this, i] { on_play_level(i); });
        // With current index 2, buttons 0 to 2 take taps and all five look bright, but
        // on_play_level goes on only for index 2.
        set_button(level_button(i), i <= current, true);
        show_marker(i, i == current);
    }
    // Registered after the layout is built, since the callbacks change nodes found under root.
    if (TiloThirdModel* model = side_mode()) model->listener = this;
}

void DialogThirdModel::onEnter() {
    DialogPub::onEnter();
    TiloThirdModel* model = side_mode();
    if (g == nullptr || model == nullptr) return;
    const std::string tag = g->pending_string;
    // Any other text, the tag for entering from the long map included, stays in the pending string
    // and reports no result to the model.
    if (tag != kStrEnterFromGamePass && tag != kStrEnterFromGameFail) return;
    // Cleared before the model answers: the answer may open the award box, which reads the
    // pending string for its own reward.
    g->pending_string.clear();
    model->of_level_finish_callback(tag == kStrEnterFromGamePass);
}

void DialogThirdModel::on_play_level(int index) {
    TiloThirdModel* model = side_mode();
    if (model == nullptr || index != model->current_index || closing()) return;
    if (g != nullptr) g->play_sound(kClickSound);
    // Without a level to start the map stays as it is.
    model->of_start_game();
}

void DialogThirdModel::on_close() {
    // A second tap during the closing animation must not replace the scene again.
    if (closing()) return;
    if (g != nullptr) g->play_sound(kClickSound);
    of_close_dialog();
    if (g != nullptr) g->of_init_model("001");
    if (eng::Scene* scene = LayerStageMap::createScene())
        eng::Director::instance()->replace_scene(scene);
}

// Won or lost makes no difference here: the model's index already tells which level comes next.
void DialogThirdModel::onEventSmallLevelFinish(bool) { do_after_level_pass_or_fail_ani(); }

void DialogThirdModel::do_after_level_pass_or_fail_ani() {
    const int current = current_index();
    for (int i = 0; i < kLevels; ++i) {
        show_marker(i, i == current);
        // After a result only the current level takes taps. With index 2, buttons 0 and 1 stay
        // bright but are off, 2 is on, and 3 and 4 are dimmed.
        set_button(level_button(i), i == current, i <= current);
    }
}

void DialogThirdModel::onEventBigLevelFinish(bool) {
    if (g == nullptr) return;
    TiloMagic& wallet = *g->magic;
    // The whole reward is added and saved before the award box opens, so it does not depend on the
    // box being shown or closed.
    wallet.pub_money1 += kSetRewardCoins;
    for (const char* name : kSetRewardBoosterNames)
        wallet.of_get_magic(name)->own_count += kSetRewardBoosters;
    wallet.of_add_life_free(kSetRewardLifeHours);
    wallet.of_save();
    // Shown only: the award box presents a reward granted already.
    g->pending_string = kSetReward;
    DialogAwardBox::make_with_callback(this, 999, [this] { do_after_game_pass_ani(); });
}

// The set is over: no marker blinks and no button takes taps, though all of them stay bright until
// the map is built anew.
void DialogThirdModel::do_after_game_pass_ani() {
    for (int i = 0; i < kLevels; ++i) {
        show_marker(i, false);
        set_button(level_button(i), false, true);
    }
}
