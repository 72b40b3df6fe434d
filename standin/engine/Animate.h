#pragma once
// Frame animation: shows a list of sprite frames on a sprite, one after the other, a fixed delay
// each. On a node that is not a sprite it does nothing.

#include "engine/ActionInterval.h"

#include <string>
#include <vector>

namespace eng {

class Sprite;

// The frames of an animation, the time per frame and how many rounds it plays.
struct Animation {
    std::vector<std::string> frames;
    float delay_per_frame = 0.1f;
    unsigned loops = 1;
    // Show the sprite's frame from before the animation again when it ends.
    bool restore_original_frame = false;

    float duration() const { return delay_per_frame * frames.size() * loops; }
};

class Animate : public ActionInterval {
public:
    static Animate* create(const Animation& animation);
    static Animate* create(const std::vector<std::string>& frames, float delay_per_frame,
                           unsigned loops = 1);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    std::string type_name() const override { return "Animate"; }

    const Animation& animation() const { return animation_; }
    // Index of the frame shown last (-1 before the first).
    int current_frame() const { return current_; }

private:
    Animation animation_;
    Sprite* sprite_ = nullptr;
    std::string original_frame_;
    int current_ = -1;
};

}  // namespace eng
