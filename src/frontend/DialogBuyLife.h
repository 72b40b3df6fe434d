#pragma once
// The lives dialog: refills the lives for 900 coins, or gives one life for a rewarded video
// (offer page "lifeReward"), and shows the lives and the time to the next one, refreshed every
// 0.2 s. Short of coins, the refill opens the coin shop on top ("buy_life"). It reports nothing:
// its openers (the top bar's lives button, the pre-level dialog) give it no listener, and it
// closes itself.

#include "foundation/DialogPub.h"

#include <cstdint>
#include <string>

namespace eng {
class Node;
}

// The rules of the lives dialog, apart from any scene.
namespace buy_life_rules {

constexpr int64_t kRefillPrice = 900;

// Which buying buttons show.
struct Buttons {
    bool buy = false;    // "button_buy": refill, no video ready
    bool buy1 = false;   // "button_buy1": refill beside the video button
    bool video = false;  // "button_video": one life for a video
};
// A life is needed: lives below the cap and no unlimited period.
bool life_needed(int64_t lives, int64_t cap, bool unlimited);
Buttons buttons(int64_t lives, int64_t cap, bool unlimited, bool video_ready);

}  // namespace buy_life_rules

class DialogBuyLife : public DialogPub {
public:
    static const char* const kLayout;  // "csb_ui999/dialog_buy_life.csb"
    static const char* const kPage;    // "lifeReward"
    static constexpr int kOpeningEndFrame = 80;
    static constexpr int kClosingStartFrame = 100;
    static constexpr float kRefreshSeconds = 0.2f;

    // Built, parent set (and listener, always none from the game's openers), added at z.
    static DialogBuyLife* make(eng::Node* parent, int z, DialogListener* listener);
    // Only built (autoreleased): the opener sets the parent and adds it at z 999.
    static DialogBuyLife* create();
    // The top bar's lives button: the dialog on the owner of the top bar at z 999, the click
    // sound and the record "T06" (";I:1"). Returns the dialog (null when it cannot be built).
    static DialogBuyLife* of_open_from_top_bar(eng::Node* owner);

    void of_init_ui() override;

    void of_refresh_button();
    // Arms itself again after 0.2 s, then refreshes the buttons, the lives and the timer.
    void of_timing();
    void on_close();
    void on_buy();
    void on_video();
    // The video for a life has ended (the video poll has set the state back to 0): one life when
    // it was watched to its reward and a life is still missing; the buttons follow either way.
    void on_video_waiting(bool rewarded);

    std::string type_name() const override { return "DialogBuyLife"; }

    DialogBuyLife() = default;

private:
    eng::Node* find(const std::string& name) const;
};
