/*
 * Keeps the angle as a relative amount and turns it into an absolute end angle at each start,
 * leaving the stepping to RotateTo.
 */
#include "engine/RotateBy.h"

#include <new>

namespace eng {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new (std::nothrow) RotateBy();
    if (!action) return nullptr;
    action->initWithDuration(duration, degrees);
    action->by_ = degrees;
    action->autorelease();
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    RotateTo::startWithTarget(target);
    // Needs the start_ the base call has just read: from 30 with by_ 90 the end is 120.
    end_ = start_ + by_;
}

RotateBy* RotateBy::clone() const { return create(duration(), by_); }

RotateBy* RotateBy::reverse() const { return create(duration(), -by_); }

}  // namespace eng
