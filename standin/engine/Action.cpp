/*
 * Remembers the node an action runs on and forgets it on stop, leaving original_target_ set.
 */
#include "engine/Action.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    original_target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

}  // namespace eng
