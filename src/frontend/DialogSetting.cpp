/*
 * Builds the settings panel, passes its switch buttons to the shared switch rules and runs the
 * offer of coins for a video. The offer goes from on_freecoins through the video poll to
 * pay_free_coins, which pays first and then opens a gift display that only shows the coins. The
 * switch buttons are looked up once in the build, and later flips work on that stored set.
 */
#include "frontend/DialogSetting.h"

#include "engine/Director.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogGiftShow.h"
#include "frontend/PShop.h"
#include "level/DialogHelp.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

const char* const DialogSetting::kLayout = "csb_ui999/dialog_setting.csb";
// The 30 here repeats kFreeCoins; change both together, or the display shows another amount than
// was paid.
const char* const DialogSetting::kFreeCoinsGift = "HAVE_AWARDcoin_big,30";

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";
constexpr int kGiftZ = 999;
constexpr int kHelpZ = 999;

}  // namespace

namespace setting_rules {

// The limit itself still counts as allowed: with 10 videos watched the offer shows, with 11 it
// does not.
bool free_coins_shown(bool video_ready, int videos_watched) {
    return video_ready && videos_watched <= DialogSetting::kMaxVideos;
}

}  // namespace setting_rules

DialogSetting* DialogSetting::make(eng::Node* parent, int z, DialogListener* setting_listener) {
    return make_dialog<DialogSetting>(parent, z, setting_listener);
}

void DialogSetting::of_init_ui() {
    if (g == nullptr) return;
    // Comes before the bindings, which search for their buttons under the root.
    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);
    close_end_frame = -1;

    PShop::of_bind(root, "button_close", [this] { on_close(); });
    PShop::of_bind(root, "button_ranking", [this] { on_rank(); });
    // Both buttons of a pair call the same flip, so the handler needs no knowledge of which one
    // was tapped.
    PShop::of_bind(root, "button_sound1", [this] { on_sound(); });
    PShop::of_bind(root, "button_sound2", [this] { on_sound(); });
    PShop::of_bind(root, "button_music1", [this] { on_music(); });
    PShop::of_bind(root, "button_music2", [this] { on_music(); });
    PShop::of_bind(root, "button_freecoins", [this] { on_freecoins(); });
    switches = switch_rules::of_find(root);

    eng::Node* free_coins = PUI::of_find_by_name(root, "button_freecoins");
    PShop::of_set_visible(free_coins, false);
    if (setting_rules::free_coins_shown(PFJava::of_vedio_can_play(), g->video_count))
        PShop::of_set_visible(free_coins, true);

    switch_rules::of_show(switches);
}

void DialogSetting::on_close() {
    if (g != nullptr) g->play_sound(kClickSound);
    of_close_dialog();
}

void DialogSetting::on_rank() { PFJava::of_static_show_leaderboard(); }

void DialogSetting::on_music() { switch_rules::of_flip_music(switches); }

void DialogSetting::on_sound() { switch_rules::of_flip_sound(switches); }

void DialogSetting::on_freecoins() {
    // Hidden before the checks, so the offer disappears even when no video starts. This dialog
    // does not show it again after the build.
    PShop::of_set_visible(PUI::of_find_by_name(root, "button_freecoins"), false);
    // Asked again at the tap, since a video that was ready during the build may be gone by now.
    if (g == nullptr || VideoPoll::is_pending() || !PFJava::of_vedio_can_play()) return;
    VideoPoll::of_start(this, [this](bool rewarded) {
        if (rewarded) pay_free_coins();
    });
    g->play_sound(kClickSound);
}

void DialogSetting::pay_free_coins() {
    if (g == nullptr || g->magic == nullptr) return;
    g->video_count += 1;
    // As a reward string, so a balance near the top of its range stays there; it saves.
    g->magic->of_award_by_string("coin_big," + PF::tostring(kFreeCoins));
    PFJava::of_static_call_umeng_use("vedio", 1, 100);
    TiloAchievement::of_add_key(TiloAchievement::kCountAd);
    // The coins are paid; the display only shows them, and only while the dialog is still up.
    if (!running() || closing()) return;
    // The string begins with the "HAVE_AWARD" mark, so the display does not grant the coins a
    // second time. It must be set before the display is made.
    g->pending_string = kFreeCoinsGift;
    DialogGiftShow::make(this, kGiftZ, nullptr);
}

void DialogSetting::of_set_button() { switch_rules::of_show(switches); }

void DialogSetting::on_menu() {
    if (g != nullptr) g->play_sound(kClickSound);
    of_close_dialog();
    eng::Director::instance()->pop_scene();
}

void DialogSetting::on_help() { DialogHelp::make(this, kHelpZ, nullptr); }
