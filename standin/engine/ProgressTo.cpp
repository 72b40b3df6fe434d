/*
 * Reads the target's percentage once at the start, then sets a linear blend from it towards the
 * end value on each update.
 */
#include "engine/ProgressTo.h"

#include "engine/Node.h"
#include "engine/ProgressTarget.h"

#include <new>

namespace eng {

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* action = new (std::nothrow) ProgressTo();
    if (!action) return nullptr;
    action->initWithDuration(duration);
    action->end_ = percent;
    action->autorelease();
    return action;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    progress_ = dynamic_cast<ProgressTarget*>(target);
    start_ = progress_ ? progress_->percentage() : 0;
}

void ProgressTo::update(float t) {
    if (!target_ || !progress_) return;
    // From 20 to 80, t = 0.5 sets 50. At the end end_ itself is set, so float rounding cannot
    // leave a near miss.
    progress_->set_percentage(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

ProgressTo* ProgressTo::clone() const { return create(duration(), end_); }

}  // namespace eng
