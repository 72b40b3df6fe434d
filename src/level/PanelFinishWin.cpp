// The result panel's win dialog: its construction, the coin shop button and the close button.
#include "level/PanelFinish.h"

#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/SkeletonNode.h"
#include "events/TiloTreasure.h"
#include "foundation/ButtonBind.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/DialogRate.h"
#include "level/LayerGame.h"
#include "level/PanelUp.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

#include <algorithm>

namespace {

constexpr int64_t kRateLevel = 30;  // the level whose win asks for a rating

// Builds the figure from the skeleton data held by g. If the data or the holder is missing, the
// dialog simply has no figure.
void add_win_girl(eng::Node* holder) {
    if (holder == nullptr || g == nullptr || g->girl_skeleton == nullptr) return;
    eng::SkeletonNode* girl = eng::SkeletonNode::create_with_data(g->girl_skeleton);
    if (girl == nullptr) return;
    girl->set_position(0, 0);
    girl->set_animation(0, "UI_win", true);
    holder->add_child(girl, 0);
    // Without stage data the level counts as no boss stage and gets "skin1".
    const bool boss = g->stage != nullptr && g->stage->of_is_boss_stage(g->current_level);
    girl->set_skin(boss ? "skin2" : "skin1");
}

}  // namespace

// May run twice for one win: the first call can stop at the streak display, and closing that
// display calls it again to build the dialog.
void PanelFinish::of_init_succ() {
    if (g == nullptr || layer_game == nullptr) return;
    const int64_t level = g->current_level;
    if (!streak_handled) {
        // Set before the streak is looked at, so the second call passes this block and the level
        // is not counted into the streak twice.
        streak_handled = true;
        TiloTreasure* treasure = g->treasure.get();
        if (treasure != nullptr && treasure->of_is_doing() && first_win()) {
            // Taken before of_pass_level changes it. The display opens on a rise, say from tier 2
            // to 3; staying at 3 goes on to the dialog.
            const int tier_before = treasure->of_get_gift();
            treasure->of_pass_level(static_cast<int>(level));
            g->of_track_level(191, treasure->level_succ_continue_count);
            if (treasure->of_get_gift() > tier_before) {
                of_treasure_get_show();
                return;
            }
        }
    }
    // The award is what the upper panel counted during play. Nothing reaches the wallet yet;
    // on_next or on_menu pays it.
    coin_award = layer_game->panel_up != nullptr ? layer_game->panel_up->coin_counter : 0;
    if (g->music_on) eng::Audio::play_music("music/music_succ.mp3", false);
    LayerGame* game = layer_game;
    // The step captures the game and not the panel, so it does not depend on the panel being there
    // when it runs.
    game->of_run_step(0.1f, [game] { game->of_play_yuanhua(4); });

    const float width = g->visible_size.width, height = g->visible_size.height;
    // The smaller ratio is taken so that a 480 by 800 area fits both ways: a 720 by 1280 screen
    // gives 1.5 from the width, not 1.6 from the height.
    const float scale = std::min(height / 800.0f, width / 480.0f);
    eng::Node* dialog = PUI::of_create_dialog(layer_game, kWinLayout, 900, scale, 170);
    if (dialog == nullptr) return;
    g->of_set_ui_by_country(dialog);
    // The dialog is scaled, so the screen's top edge is converted into the parent's space before
    // it is used as a position.
    if (eng::Node* top = PUI::of_find_by_name(dialog, "node_align_top")) {
        if (eng::Node* parent = top->parent())
            top->set_position_y(parent->convert_to_node_space(eng::Vec2(0, height)).y);
    }
    // Set before the buttons are bound and the follow-ups run, as both work on node_result.
    node_result = dialog;

    of_bind_button(dialog, "button_add_coin_pub", [this] { on_coin_add(); });
    of_refresh_coin_count();
    of_bind_button(dialog, "button_next", [this] { on_next(); });
    of_bind_button(dialog, "button_next_button", [this] { on_next(); });
    of_bind_button(dialog, "button_close", [this] { on_menu(); });
    of_bind_button(dialog, "button_double", [this] { on_video_ad_doublecoin(); });

    PFJava::of_set_page("doubleCoins");
    // Doubling needs a playable video and at least one coin. Otherwise the button is disabled and
    // its contents are hidden.
    if (PFJava::of_vedio_can_play() && coin_award > 0) {
        PFJava::of_static_of_SarvoAnalysis_more_log("T0R", "I:doubleCoins;R:1;S:1");
    } else {
        if (auto* button =
                dynamic_cast<eng::Button*>(PUI::of_find_by_name(dialog, "button_double")))
            button->set_enabled(false);
        PUI::of_hide_allchildren(dialog, "button_double");
    }
    // The question comes back each time this level is won until the stored answer is "true".
    if (level == kRateLevel && PF::read_string(DialogRate::kAgreedKey) != "true") {
        dialog->run_action(eng::Sequence::create(eng::DelayTime::create(0.5f),
                                                 eng::CallFunc::create([this] { of_rate(); })));
    }
    if (eng::Node* effect = PUI::of_find_by_name(dialog, "node_win_effect")) {
        PUI::of_create_movie_by_csb_retain(effect, "csb_effect1/effect_win.csb", 0, 0, 2, 1);
        effect->run_action(eng::Sequence::create(
            eng::DelayTime::create(0.5f),
            eng::CallFunc::create([this, effect] { of_play_effect_star(effect, 1); })));
        g->of_set_ui_by_country(effect);
    }
    add_win_girl(PUI::of_find_by_name(dialog, "sp_girl_succ_ui"));
    // This text is more than display: of_play_add_coin_begin reads the number back and counts down
    // from it, so it must hold the plain award.
    PUI::of_set_string(PUI::of_find_by_name(dialog, "label_coin_award"), PF::tostring(coin_award));
    of_init_succ_follow_ups();
}

void PanelFinish::on_menu() {
    if (menu_closed || g == nullptr) return;
    // Set first, because chunks in flight, the doubling count and on_next all check it and stop.
    menu_closed = true;
    // The coins not yet in the wallet: while the doubling counts onto the label the whole doubled
    // award is owed; otherwise what the landed chunks have not brought yet. The chunks still to
    // land credit nothing once the dialog has closed, so nothing is paid twice.
    const int64_t owed = doubling ? double_total : coin_award;
    coin_award = 0;
    doubling = false;
    if (owed > 0 && g->magic != nullptr) {
        g->magic->pub_money1 += static_cast<long>(owed);
        g->magic->of_save();
    }
    g->play_sound("music/sound_button_clicked.mp3");
    // The scene is left after the payment has been saved.
    if (layer_game != nullptr) layer_game->doDialogAction(nullptr, DialogAction::kBackToMap);
    g->of_track_function("n_event_finish_close_button");
}

// The shop opens over the win dialog with this panel as its listener; the award is left untouched.
void PanelFinish::on_coin_add() {
    if (layer_game != nullptr) DialogBuyCoin1::make(layer_game, 999, this);
}
