/*
 * Reuses the relative move by working out its distance when the action starts, from wherever the
 * target then stands.
 */
#include "engine/MoveTo.h"

#include "engine/Node.h"

#include <new>

namespace eng {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new (std::nothrow) MoveTo();
    if (!action) return nullptr;
    action->initWithDuration(duration, position);
    action->straight_ = true;
    action->autorelease();
    return action;
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
    // Replaces the value the base derived from the previous delta_, and avoids rounding in start
    // plus delta.
    final_ = end_;
}

MoveTo* MoveTo::clone() const { return create(duration(), end_); }

}  // namespace eng
