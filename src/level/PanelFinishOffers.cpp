// The two offers in front of the result dialogs: the video box (30 coins for a video, paid when
// the video starts) and the hard-level offer (30 coins at once, 60 or 90 by a video).
#include "level/PanelFinish.h"

#include "engine/Button.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Node.h"
#include "engine/RemoveSelf.h"
#include "engine/Sequence.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonNode.h"
#include "foundation/ButtonBind.h"
#include "foundation/DialogPub.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogGiftShow.h"
#include "level/LayerGame.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

namespace {

// An empty id becomes a single space, so the grant record gets a non-empty player field.
std::string player_id() {
    const std::string id = PFJava::of_get_guid_current();
    return id.empty() ? " " : id;
}

// Tested from the highest amount down: 90 takes the first file, 60 the second, and the free 30
// falls through to the last.
const char* coin_movie(int coins) {
    if (coins >= 90) return "csb_ui999/coin/effect_node_addcoin90.csb";
    if (coins >= 60) return "csb_ui999/coin/effect_node_addcoin60.csb";
    return "csb_ui999/coin/effect_node_addcoin.csb";
}

}  // namespace

// ---- the video box ---------------------------------------------------------------------------

void PanelFinish::of_init_ui_show_gaming_video_box() {
    // Puts the box offer in front of the result. Both ways out, the video and the close button,
    // lead to of_init_ui.
    if (g == nullptr || layer_game == nullptr) return;
    eng::Node* dialog = PUI::of_create_dialog(layer_game, kVideoBoxLayout, 999, g->ui_scale, 50);
    if (dialog == nullptr) {
        of_init_ui();  // without its layout the offer is skipped, never the result
        return;
    }
    // No pointer to the dialog is kept; the video and close handlers find it under this name, and
    // a failed lookup tells them it has gone.
    dialog->set_name(kVideoBoxName);
    g->of_set_ui_by_country(dialog);
    of_bind_button(dialog, "button_video_ad_show",
                   [this] { of_init_ui_show_gaming_video_box_video(); });
    of_bind_button(dialog, "button_video_box_gaming",
                   [this] { of_init_ui_show_gaming_video_box_video(); });
    of_bind_button(dialog, "button_close", [this] { of_init_ui_show_gaming_video_box_close(); });
    // The gift animation is hung inside the box button under a fixed name, because the video
    // handler looks it up by that name to play its closing movement.
    eng::Node* box = PUI::of_find_by_name(dialog, "button_video_box_gaming");
    if (eng::Node* holder = PUI::of_find_by_name(box, "node_spine_parent")) {
        eng::SkeletonData* data =
            eng::SkeletonData::shared("spine/ad/lihe.json", "spine/ad/lihe.atlas", 1);
        if (eng::SkeletonNode* gift =
                data != nullptr ? eng::SkeletonNode::create_with_data(data) : nullptr) {
            gift->set_position(0, 0);
            gift->set_animation(0, "act_normal", true);
            gift->set_name("spine_lihe_panel_down");
            holder->add_child(gift);
        }
    }
    g->of_track_function("n_video_finish_ad_dialog");
}

// Starts the video, pays the coins and runs the farewell of the dialog, all in one call. The
// timers below then lead to the result.
void PanelFinish::of_init_ui_show_gaming_video_box_video() {
    if (g == nullptr || layer_game == nullptr) return;
    eng::Node* dialog = layer_game->child_by_name(kVideoBoxName);
    if (dialog == nullptr) return;
    // The dialog stays up for another 1.2 s, so its buttons are turned off first; a second press
    // in that time would pay again.
    PUI::of_set_buttons_disabled(dialog);
    PFJava::of_set_page("packageReward");
    PFJava::of_static_of_SarvoAnalysis_more_log("T0O", "I:packageReward;R:1;S:1");
    PFJava::of_vedio_play();
    g->of_track_function("n_video_all");
    g->of_track_function("n_video_finish_ad_play");
    TiloAchievement::of_add_key(TiloAchievement::kCountAd);
    PFJava::of_static_call_umeng_use("vedio", 1, 10);
    auto* gift =
        dynamic_cast<eng::SkeletonNode*>(PUI::of_find_by_name(dialog, "spine_lihe_panel_down"));
    if (gift == nullptr) return;
    gift->set_animation(0, "act_close", false);
    if (eng::Node* at = PUI::of_find_by_name(dialog, "node_panel_down_gift_pos_effect"))
        PUI::of_create_movie_by_csb_once(at, "csb_effect1/effect_lihe.csb", 0, 0, 1, 1);
    g->play_sound("music/sound_gift_boxshow.mp3");
    dialog->run_action(
        eng::Sequence::create(eng::DelayTime::create(1.2f), eng::RemoveSelf::create()));
    // Paid as the video starts, whatever its outcome: the offer does not wait for the answer.
    if (g->magic != nullptr) {
        g->magic->pub_money1 += kVideoBoxCoins;
        g->magic->of_save();
    }
    // The amount is written out in this text, so a change of kVideoBoxCoins has to be made here
    // too.
    g->pending_string = "HAVE_AWARDcoin_big,30";
    // No listener is passed, so the way on to the result hangs on the timer below and not on the
    // closing of this display.
    DialogGiftShow* shown = DialogGiftShow::make(layer_game, 999, nullptr);
    // The times fit together: the gift display closes at 1.1 s, the box dialog goes at 1.2 s and
    // the result comes at 2 s, when both are out of the way.
    of_later(2.0f, &PanelFinish::of_init_ui);
    if (shown != nullptr) {
        shown->run_action(
            eng::Sequence::create(eng::DelayTime::create(1.1f),
                                  eng::CallFunc::create([shown] { shown->on_button_close(); })));
    }
}

// Declining pays nothing. The dialog is removed before of_init_ui runs, so the result does not
// open underneath it.
void PanelFinish::of_init_ui_show_gaming_video_box_close() {
    if (layer_game == nullptr) return;
    eng::Node* dialog = layer_game->child_by_name(kVideoBoxName);
    if (dialog == nullptr) return;  // a second press after the dialog has gone does nothing
    PUI::of_remove_now(dialog);
    of_init_ui();
}

// ---- the hard-level offer ----------------------------------------------------------------------

void PanelFinish::of_ad_hard_show() {
    // Shows the offer and leaves the granting to of_ad_hard_close, which the free button reaches
    // directly and the video buttons through a rewarded video.
    if (g == nullptr || layer_game == nullptr) return;
    eng::Node* dialog = PUI::of_create_dialog(layer_game, kHardLayout, 999, g->ui_scale, 40);
    if (dialog == nullptr) {
        of_init_ui();  // hard_offer_shown is set: the second pass goes on to the win
        return;
    }
    dialog->set_name(kHardName);
    // The number passed is both the coins to grant and the choice of route: 30 is free, larger
    // amounts need a video.
    of_bind_button(dialog, "button_goon", [this] { on_video_ad_hard_box_ad(30); });
    of_bind_button(dialog, "button_goon_video1", [this] { on_video_ad_hard_box_ad(60); });
    of_bind_button(dialog, "button_goon_video2", [this] { on_video_ad_hard_box_ad(90); });
    // An answer of 1 selects the 90-coin video, anything else the 60-coin one. Exactly one of the
    // two is shown, next to the free button.
    const bool ninety = PFJava::call_long("of_get_special_level_reward_type", PFJava::kLong) == 1;
    auto show = [dialog](const char* name, bool visible) {
        if (eng::Node* node = PUI::of_find_by_name(dialog, name)) node->set_visible(visible);
    };
    show("button_goon_video2", ninety);
    show("sp_magic_text2", ninety);
    show("button_goon_video1", !ninety);
    show("sp_magic_text1", !ninety);
    show("button_goon", true);
}

void PanelFinish::on_video_ad_hard_box_ad(int coins) {
    // Kept in a field because the video's answer says just whether it was rewarded, not which
    // button asked. A later press overwrites it.
    hard_reward = coins;
    if (coins <= 30) {
        of_ad_hard_close();
        return;
    }
    PFJava::of_set_page("specialLevel");
    // When no video can start, the dialog stays open with its buttons working, so the free 30 can
    // still be taken.
    if (!VideoPoll::is_pending() && PFJava::of_vedio_can_play()) {
        PFJava::of_static_of_SarvoAnalysis_more_log("T0O", "I:specialLevel;R:1;S:1");
        LayerGame* game = layer_game;
        // The game is asked first and the panel is compared by address, so an answer that comes
        // after the scene has closed or changed its panel is dropped.
        VideoPoll::of_start(game, [this, game](bool rewarded) {
            if (game->closing() || game->panel_finish.get() != this) return;
            on_video_ad_hard_box_ad_waiting(rewarded);
        });
    }
    if (g != nullptr) g->play_sound("music/sound_button_clicked.mp3");
}

void PanelFinish::on_video_ad_hard_box_ad_waiting(bool rewarded) {
    // A cancelled or failed video leaves the offer open: any button may be chosen again.
    if (rewarded) of_ad_hard_close();
}

// Grants hard_reward once. The dialog itself is the mark that the grant is still due: it is
// removed below, so a video answer arriving after the free 30 were taken finds no dialog and pays
// nothing.
void PanelFinish::of_ad_hard_close() {
    if (g == nullptr || layer_game == nullptr) return;
    eng::Node* dialog = layer_game->child_by_name(kHardName);
    if (dialog == nullptr) return;  // granted already: the offer has gone
    // Read before the payment, since the record takes the balance after it: a wallet of 100 and a
    // reward of 60 are logged as 160.
    const int64_t wallet = g->magic != nullptr ? g->magic->pub_money1 : 0;
    PFJava::of_static_of_SarvoAnalysis_more_log(
        "T0G",
        finish_hard_grant_record(player_id(), g->current_level, hard_reward, wallet + hard_reward));
    if (g->magic != nullptr) {
        g->magic->pub_money1 += hard_reward;
        g->magic->of_save();
    }
    // Attached to the game layer rather than to the dialog, so the coin movie goes on playing
    // after the dialog is removed.
    PUI::of_create_movie_by_csb_once(layer_game, coin_movie(hard_reward), g->visible_size.width / 2,
                                     g->visible_size.height / 2, 999, g->ui_scale);
    PUI::of_remove_now(dialog);
    // Comes last: by now the coins are saved and the offer is gone, and the result dialogs can
    // take over.
    of_init_ui();
}
