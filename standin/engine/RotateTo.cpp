/*
 * Reads the target's angle when started, then blends linearly from it to the end angle on each
 * update.
 */
#include "engine/RotateTo.h"

#include "engine/Node.h"

#include <new>

namespace eng {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new (std::nothrow) RotateTo();
    if (!action) return nullptr;
    action->initWithDuration(duration, degrees);
    action->autorelease();
    return action;
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    end_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The last step sets end_ itself, so rounding in the blend cannot leave the target beside it.
    // From 350 to 10, t = 0.5 gives 180.
    target_->set_rotation(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

RotateTo* RotateTo::clone() const { return create(duration(), end_); }

}  // namespace eng
