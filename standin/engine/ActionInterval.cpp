/*
 * Sets up an interval action's duration and rewinds its clock on every start, so a finished action
 * can run again.
 */
#include "engine/ActionInterval.h"

#include <algorithm>

namespace eng {

bool ActionInterval::initWithDuration(float duration) {
    set_duration(std::max(0.0f, duration));
    elapsed_ = 0;
    done_ = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

}  // namespace eng
