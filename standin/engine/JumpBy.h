#pragma once
// Moves the target by a distance in a number of hops of a given height. Like the relative move,
// moves made meanwhile by others carry over; without them it lands exactly on start + delta.

#include "engine/MoveBy.h"

namespace eng {

class JumpBy : public MoveBy {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    using MoveBy::initWithDuration;
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    std::string type_name() const override { return "JumpBy"; }

protected:
    // The straight line with a lift of 4 h f (1 - f) at the fraction f of each hop.
    Vec2 path_at(float t) const override;

    float height_ = 0;
    int jumps_ = 1;
};

}  // namespace eng
