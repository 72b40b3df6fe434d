#pragma once
// The prize wheel: eight segments of one reward each, spun for free once a day by watching a
// rewarded video (offer page "spinReward") or, while the free spin waits, for 300 coins. Each
// spin lands on a segment drawn by weight beforehand; the gift display then grants and shows
// its reward. Opened by the top bar's wheel button, with the top bar as parent and listener; it
// tells its listener 28 (no sender) after every spin and when the player leaves. Its layout is
// not handed to the dialog base, so it closes at once.

#include "foundation/DialogPub.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Node;
}

// The rules of the wheel, apart from any scene.
namespace tiger_rules {

// One segment: its reward and its share in the draw; the angles (degrees, clockwise from the
// pointer at rotation 0) follow from its place on the wheel.
struct Segment {
    std::string award;
    int64_t weight = 0;
    float from_angle = 0;
    float to_angle = 0;
};
// The eight segments in wheel order, angles computed.
std::vector<Segment> segments();
// The segment a draw lands on: a bag holds each index as often as its weight, in index order;
// the draw picks bag[draw % bag size]. 0 for an empty bag.
int64_t target_of(const std::vector<Segment>& segments, int draw);
// The wheel's rotation reduced to a remainder of one turn: truncated to whole degrees, the sign
// kept (as the C remainder keeps it).
float start_rotation(float rotation);
// The turn of one spin from that start: (360 - start - 45 x target) + 4320 degrees, so the wheel
// rests at 4680 - 45 x target with the target's centre under the pointer.
float spin_degrees(float start, int64_t target);
// The paid-spin counter's next text: "0" after a video spin, else one more than the text read
// (1 from an empty text).
std::string next_paid_spins(const std::string& saved, bool video_spin);

}  // namespace tiger_rules

class DialogTiger : public DialogPub {
public:
    using TigerOne = tiger_rules::Segment;

    static const char* const kLayout;        // "csb_ui999/dialog_spin.csb"
    static const char* const kRootName;      // "DialogTiger_current"
    static const char* const kPage;          // "spinReward"
    static const char* const kPaidSpinsKey;  // "TIGER_BUY_TIMES"
    static const char* const kSpinSound;     // "music/sound_spin.mp3"
    static constexpr int kOpeningEndFrame = 80;
    static constexpr int64_t kCoinPrice = 300;
    static constexpr float kSpinSeconds = 6;

    // Built, listener and parent set, added at z (the top bar: itself, 999, itself).
    static DialogTiger* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;

    // The segment table, target 0, then the first draw.
    void of_init_data();
    // A new target from the bag of weights.
    void of_reset_target();
    // Free spin shown while the wallet's 24-hour wait is over, else the coin spin.
    void of_refresh_button();
    // "button_coin": 300 coins, or the coin shop ("on_tiger") when they are short.
    void on_spin_buy();
    // "button_free": the video; its reward is a spin on the target drawn before.
    void on_video();
    void on_video_waiting(bool rewarded);
    // Turns the wheel to the target in 6 s, buttons off meanwhile.
    void of_do_spin();
    // The gift display of the target's reward, buttons back, 28 to the listener.
    void on_spin_end();
    // "button_close": 28 to the listener, then the dialog closes.
    void on_exit();
    // The paid-spin counter: reset after a video spin, else one more.
    static void of_add_times_state(bool video_spin);

    // ---- Kept, though nothing calls them -------------------------------------------------------
    void of_init_symbol() {}
    // A spin at once that starts the 24-hour wait, as a video spin without the video.
    void on_spin();
    // The gift particles at the centre of the visible area.
    void of_play_par();

    std::vector<TigerOne> segments;
    int64_t target = 0;
    eng::Node* wheel = nullptr;  // "sp_pie", a descendant of the dialog
    int64_t price = kCoinPrice;
    eng::Node* layout_root = nullptr;

    std::string type_name() const override { return "DialogTiger"; }

    DialogTiger() = default;

private:
    eng::Node* find(const std::string& name) const;
    void tell_listener();
};
