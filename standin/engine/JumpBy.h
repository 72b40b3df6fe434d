#pragma once
// Moves the target by a distance in a number of hops of a given height. Like the relative move,
// moves made meanwhile by others carry over; without them it lands exactly on start + delta.

#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

namespace eng {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    using ActionInterval::initWithDuration;
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    std::string type_name() const override { return "JumpBy"; }

protected:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 final_;
    Vec2 carried_;
    Vec2 previous_;
};

}  // namespace eng
