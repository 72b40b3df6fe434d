/*
 * Shows the target whenever update runs, whatever the time passed; without a target it does
 * nothing, and Hide serves as its reverse.
 */
#include "engine/Show.h"

#include "engine/Hide.h"
#include "engine/Node.h"

#include <new>

namespace eng {

Show* Show::create() {
    auto* action = new (std::nothrow) Show();
    if (action) action->autorelease();
    return action;
}

void Show::update(float) {
    if (target_) target_->set_visible(true);
}

Show* Show::clone() const { return create(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

}  // namespace eng
