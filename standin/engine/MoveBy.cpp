/*
 * Places the target along a path measured from its starting position, adding whatever others moved
 * it between steps.
 */
#include "engine/MoveBy.h"

#include "engine/Node.h"

#include <new>

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new (std::nothrow) MoveBy();
    if (!action) return nullptr;
    action->initWithDuration(duration, delta);
    action->straight_ = true;
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
    final_ = start_ + delta_;
    carried_ = Vec2();
    previous_ = start_;
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Say x starts at 0 with delta 10: this sets 5 at t = 0.5, another action pushes it to 8, so
    // carried_ becomes 3 and t = 0.6 gives 9.
    carried_ += target_->position() - previous_;
    const Vec2 at = (t >= 1 ? final_ : start_ + (straight_ ? delta_ * t : path_at(t))) + carried_;
    target_->set_position(at);
    previous_ = at;
}

MoveBy* MoveBy::clone() const { return create(duration(), delta_); }

MoveBy* MoveBy::reverse() const { return create(duration(), -delta_); }

}  // namespace eng
