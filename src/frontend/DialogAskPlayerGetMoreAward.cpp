/*
 * Turns a watched video into one random extra reward. The watch button starts the video and leaves
 * a callback with VideoPoll; a rewarded end draws the reward, adds it to the wallet, saves and
 * closes this dialog. The reward then travels as a string in g->pending_string to an award box,
 * which only displays it. The grant must come before that box is set up, since the box works out
 * the earlier holding by taking the reward off the wallet.
 */
#include "frontend/DialogAskPlayerGetMoreAward.h"

#include "engine/Director.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"

const char* const DialogAskPlayerGetMoreAward::kLayout =
    "csb_ui_awardbox/dialog_box_for_more_reward.csb";
const char* const DialogAskPlayerGetMoreAward::kPage = "StarChest";

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";
// The award box displays the number in this string, while grant adds kCoins; the two have to
// change together. The same holds for the 1 below and the 1 given to of_add_life_free.
const char* const kCoinReward = "coin_big,30";
const char* const kLifeReward = "life_unlimited,1";
const char* const kBoosters[] = {"beforebombbomb", "beforelineline"};
constexpr int kAwardBoxZ = 999;

int booster_draw() { return PRandom::below(2); }

}  // namespace

// ---- Rules ---------------------------------------------------------------------------------

namespace more_award_rules {

// Of ten equally likely draws five give coins, four a booster and one unlimited lives. Draw 7 with
// a second draw of 1 gives "beforelineline,1".
std::string reward_of(int draw, int (*second_draw)()) {
    if (draw <= 4) return kCoinReward;
    if (draw <= 8) return std::string(kBoosters[second_draw() == 0 ? 0 : 1]) + ",1";
    return kLifeReward;
}

}  // namespace more_award_rules

// ---- The dialog ----------------------------------------------------------------------------

DialogAskPlayerGetMoreAward* DialogAskPlayerGetMoreAward::make(eng::Node* parent, int z,
                                                               DialogListener* award_listener) {
    return make_dialog<DialogAskPlayerGetMoreAward>(parent, z, award_listener);
}

void DialogAskPlayerGetMoreAward::of_init_ui() {
    // Not handed to the dialog base: the dialog closes at once.
    eng::Node* layout = PUI::of_create_dialog_with_start_end(
        this, kLayout, 0, g != nullptr ? g->ui_scale : 1, 0, kOpeningEndFrame);
    if (layout == nullptr) return;
    if (eng::Node* chest = PUI::of_find_by_name(layout, "node_box_all")) {
        // The turns of -5, +10 and -5 degrees add up to zero, so the chest swings every 0.8 s
        // without drifting from its place.
        chest->run_action(eng::RepeatForever::create(
            eng::Sequence::create(eng::RotateBy::create(0.2f, -5), eng::RotateBy::create(0.4f, 10),
                                  eng::RotateBy::create(0.2f, -5))));
    }
    PShop::of_bind(layout, "button_close", [this] { on_close(); });
    PShop::of_bind(layout, "button_watch_video", [this] { on_video(); });
}

void DialogAskPlayerGetMoreAward::on_close() {
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogAskPlayerGetMoreAward::on_video() {
    PFJava::of_set_page(kPage);
    // A video already playing keeps a tap from starting a second one: one reward per dialog.
    if (VideoPoll::is_pending() || !PFJava::of_vedio_can_play()) return;
    VideoPoll::of_track_started(kPage);
    // The outcome arrives later through this callback; until then is_pending turns further taps
    // away.
    VideoPoll::of_start(this, [this](bool rewarded) { on_video_waiting(rewarded); });
}

void DialogAskPlayerGetMoreAward::on_video_waiting(bool rewarded) {
    // A video that ends without a reward leaves the dialog open, so the player can try again or
    // close it.
    if (rewarded) on_video_finish();
}

void DialogAskPlayerGetMoreAward::on_video_finish() {
    if (g == nullptr || g->magic == nullptr) return;
    const std::string reward = more_award_rules::reward_of(PRandom::below(10), booster_draw);
    grant(reward);
    g->magic->of_save();
    // From here on only locals, statics and g are used, nothing of the closing dialog itself.
    of_close_dialog();
    g->play_sound(kClickSound);
    eng::Node* layer = award_box_layer();
    if (layer == nullptr) return;
    // Has to be set before the box is set up, because its of_init_ui reads the reward from here.
    g->pending_string = reward;
    if (DialogAwardBox* box = DialogAwardBox::create()) {
        box->listener = nullptr;
        box->parent = layer;
        layer->add_child(box, kAwardBoxZ);
    }
}

// The caller has checked g and g->magic. Coins and lives are matched by the whole string;
// otherwise the part before the comma names the booster, so "beforebombbomb,1" adds one
// "beforebombbomb". A name the wallet does not know grants nothing.
void DialogAskPlayerGetMoreAward::grant(const std::string& reward) {
    TiloMagic& wallet = *g->magic;
    if (reward == kCoinReward) {
        wallet.pub_money1 += kCoins;
    } else if (reward == kLifeReward) {
        wallet.of_add_life_free(1);
    } else if (TiloMagicOneCsb* booster = wallet.of_get_magic(reward.substr(0, reward.find(',')))) {
        booster->own_count += 1;
    }
}

eng::Node* DialogAskPlayerGetMoreAward::award_box_layer() {
    eng::Scene* scene = eng::Director::instance()->running_scene();
    if (scene == nullptr) return nullptr;
    // Each scene keeps its own layer for dialogs; with another scene running the caller shows no
    // box.
    if (scene->name() == "SCENE_NAME_HALL") return scene->child_by_name("LAYER_NAME_STAGE_MAP");
    if (scene->name() == "SCENE_NAME_GAME") return scene->child_by_name("LAYER_NAME_GAME");
    return nullptr;
}
