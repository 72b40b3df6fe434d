#pragma once
// A hidden sprite's one-off frame animation as one action: it waits, shows the sprite, plays the
// frames once and takes the sprite away. Frame by frame it does what the engine's Sequence of a
// DelayTime, a Show, an Animate and a RemoveSelf does (the same progress arithmetic and
// tolerance, so every change comes in the same frame). A clear pass plays one for nearly every
// tile it empties, each stepped for some twenty-five frames: one action in place of five.

#include "engine/ActionInterval.h"
#include "engine/Animate.h"

#include <cstddef>
#include <string>

namespace eng {
class Sprite;
}

class ShowFramesOnce : public eng::ActionInterval {
public:
    // Autoreleased, as the engine's actions.
    static ShowFramesOnce* create(float wait, const eng::Animation& animation);

    void startWithTarget(eng::Node* target) override;
    void stop() override;
    void update(float t) override;
    ShowFramesOnce* clone() const override { return create(wait_, animation_); }
    ShowFramesOnce* reverse() const override { return nullptr; }
    std::string type_name() const override { return "ShowFramesOnce"; }

private:
    ShowFramesOnce() = default;
    // The Sequence's parts in their order; the show and the removal take no time.
    enum Part : size_t { kWait, kShow, kFrames, kRemove, kParts };

    void start_part(size_t part);
    void end_part(size_t part);  // its last update and its stop (the removal's is update's)
    void update_frames(float t);

    float wait_ = 0;
    float frames_time_ = 0;  // the Animate's duration
    double starts_[kParts] = {};
    double durations_[kParts] = {};  // the wait's and the frames'; the others take no time
    eng::Animation animation_;
    size_t current_ = 0;
    bool current_started_ = false;
    // The Animate's state while its part runs.
    eng::Sprite* sprite_ = nullptr;
    std::string original_frame_;
    int shown_ = -1;
};
