#pragma once
// A picture that fades out and leaves its parent, as one action. Frame by frame it does what the
// engine's Sequence of a FadeOut and a RemoveSelf does: the fade starts from the opacity the node
// has at its first step, and its progress and end are worked out with the same arithmetic and
// tolerance. A tool's sweep lights every cell it crosses so, each light stepped for some thirty
// frames: one action in place of three.

#include "engine/ActionInterval.h"

#include <cstdint>
#include <string>

class FadeAway : public eng::ActionInterval {
public:
    // Autoreleased, as the engine's actions.
    static FadeAway* create(float fade_time);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    FadeAway* clone() const override { return create(duration()); }
    FadeAway* reverse() const override { return nullptr; }
    std::string type_name() const override { return "FadeAway"; }

private:
    FadeAway() = default;
    [[gnu::noinline]] void walk(float t);
    [[gnu::always_inline]] inline void update_fade(float t);

    bool fade_started_ = false;
    bool fade_ended_ = false;
    uint8_t start_ = 255;
};
