#pragma once
// The settings dialog: the music and sound switches, the leaderboard, and 30 coins for a watched
// rewarded video (shown while a video is ready and at most ten were watched since the app last
// went to the background). It reports no outcome; its close button closes it. Nothing in the
// game opens it yet; an owner builds it, sets its listener (or none) and parent and adds it:
//     DialogSetting::make(layer, 999, nullptr);
//
// The coins are paid only when the platform reports the video as watched: the video runs
// through the shared poll, and a cancelled or failed video leaves the wallet as it was.

#include "foundation/DialogPub.h"
#include "frontend/LayerMenu.h"

#include <string>

class DialogSetting : public DialogPub {
public:
    static const char* const kLayout;         // "csb_ui999/dialog_setting.csb"
    static const char* const kFreeCoinsGift;  // "HAVE_AWARDcoin_big,30"
    static constexpr int kOpeningEndFrame = 80;
    static constexpr int kClosingStartFrame = 100;
    static constexpr long kFreeCoins = 30;
    // The free-coins offer shows while at most this many videos were watched.
    static constexpr int kMaxVideos = 10;

    static DialogSetting* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;

    void on_close();
    void on_rank();
    void on_sound();
    void on_music();
    // Hides the offer; with a video ready (and none pending) starts it; on a watched video pays
    // 30 coins, counts the video and shows the coins in a gift display on this dialog.
    void on_freecoins();

    // ---- Kept, though nothing binds or calls them ----------------------------------------------
    void of_set_button();
    // Click, close, and the running scene popped.
    void on_menu();
    // The paged help dialog on this dialog at z 999, without listener.
    void on_help();

    // The switch buttons, kept from the build.
    switch_rules::Buttons switches;

    std::string type_name() const override { return "DialogSetting"; }

    DialogSetting() = default;

private:
    // What a watched video pays.
    void pay_free_coins();
};

// The rule of the free-coins offer, apart from any scene.
namespace setting_rules {
// The offer shows with a video ready and at most DialogSetting::kMaxVideos watched.
bool free_coins_shown(bool video_ready, int videos_watched);
}  // namespace setting_rules
