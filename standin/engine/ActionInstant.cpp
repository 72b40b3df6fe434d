/*
 * Delivers update(1) on the first step after a start; further steps return until the next start.
 */
#include "engine/ActionInstant.h"

namespace eng {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1);
}

}  // namespace eng
