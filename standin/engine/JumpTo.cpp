/*
 * Jumps to a fixed point: the distance is left zero at creation and worked out when the action
 * starts on a target.
 */
#include "engine/JumpTo.h"

#include <new>

namespace eng {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new (std::nothrow) JumpTo();
    if (!action) return nullptr;
    action->initWithDuration(duration, Vec2(), height, jumps);
    action->end_ = position;
    action->autorelease();
    return action;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
    // Set from the end point itself, as start_ + (end_ - start_) may round differently.
    final_ = end_;
}

JumpTo* JumpTo::clone() const { return create(duration(), end_, height_, jumps_); }

}  // namespace eng
