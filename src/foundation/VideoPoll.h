#pragma once
// The one way every rewarded-video offer starts its video and waits for the outcome. The platform
// reports the outcome through the native entry point, which sets the wallet's video state; the
// poll looks at that state every 0.1 s while it is 1 (playing), then sets it back to 0 and tells
// the offer whether the reward is due (state 2). Polls are never given a time limit: an
// unanswered video keeps its poll going.
//
// Only one video is pending at a time: while a poll runs, of_start starts nothing, so a second tap
// on an offer neither plays a second video nor doubles the reward. The poll keeps the offer's
// node (a dialog, a panel, a screen) alive until it has answered, so an offer that closes or goes
// away meanwhile is still there, off screen, when its answer comes. The poll runs on the engine's
// own clock, not on the node, so it answers even then.
//
// An offer's tap, as most offers do it:
//     PFJava::of_set_page("freeCoins");
//     if (VideoPoll::is_pending() || !PFJava::of_vedio_can_play()) return;
//     VideoPoll::of_track_started("freeCoins");
//     VideoPoll::of_start(this, [this](bool rewarded) { ... });
//
// Static operations only; main thread only.

#include <functional>
#include <string>

namespace eng {
class Node;
}

class VideoPoll {
public:
    // What the offer does when the video has ended: rewarded is true when the reward is due.
    using Done = std::function<void(bool rewarded)>;

    // Seconds between two looks at the wallet's video state.
    static constexpr float kInterval = 0.1f;

    // A video is playing for some offer: its poll has not answered yet.
    static bool is_pending();
    // Starts a video for the offer on `owner`: the poll is armed (first look after 0.1 s), then
    // PFJava::of_vedio_play marks the wallet's video state as playing and asks the platform. False
    // (nothing started) while another video is pending or without an owner. `done` runs once,
    // after the video state has gone back to 0.
    static bool of_start(eng::Node* owner, Done done);

    // The records of a rewarded-video offer: "T0R" when it is shown (payload "I:" + page +
    // ";R:1;E:1;S:1") and "T0O" when its video starts ("I:" + page + ";R:1;S:1").
    static void of_track_shown(const std::string& page);
    static void of_track_started(const std::string& page);
};
