#pragma once
// After a star chest: offers one more reward for a rewarded video (offer page "StarChest"). When
// the video has been watched to its reward it draws the reward, grants and saves it, closes and
// shows it in an award box on the running map or level scene. Openers (the top bar's star chest,
// the result panel) open it only while a video is ready, without a listener; it reports
// nothing. Its layout is not handed to the dialog base, so it closes at once.

#include "foundation/DialogPub.h"

#include <string>

namespace eng {
class Node;
}

// The rules of the extra award, apart from any scene.
namespace more_award_rules {

// The reward string of a draw r = rand() % 10: 0 to 4 "coin_big,30"; 5 to 8 one booster, by a
// second draw rand() % 2 (0 "beforebombbomb", 1 "beforelineline"), as name + ",1"; 9
// "life_unlimited,1". `booster_draw` is asked only for 5 to 8.
std::string reward_of(int draw, int (*booster_draw)());

}  // namespace more_award_rules

class DialogAskPlayerGetMoreAward : public DialogPub {
public:
    static const char* const kLayout;  // "csb_ui_awardbox/dialog_box_for_more_reward.csb"
    static const char* const kPage;    // "StarChest"
    static constexpr int kOpeningEndFrame = 25;
    static constexpr int kCoins = 30;

    // Built, parent set, added at z; no listener from the game's openers.
    static DialogAskPlayerGetMoreAward* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    void on_close();
    // The video; its reward comes through the video poll.
    void on_video();
    void on_video_waiting(bool rewarded);
    // Draws, grants and saves the reward, closes, and shows it in an award box on the running
    // map or level scene (none elsewhere; the grant stands).
    void on_video_finish();

    std::string type_name() const override { return "DialogAskPlayerGetMoreAward"; }
    DialogAskPlayerGetMoreAward() = default;

private:
    // The reward string granted to the wallet (coins, one booster or an hour of unlimited lives).
    static void grant(const std::string& reward);
    // The map's or the level scene's layer of the running scene; null elsewhere.
    static eng::Node* award_box_layer();
};
