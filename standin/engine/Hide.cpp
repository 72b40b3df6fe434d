/*
 * Hides the target whatever progress value it is given; without a target, update does nothing. The
 * reverse is a new Show.
 */
#include "engine/Hide.h"

#include "engine/Node.h"
#include "engine/Show.h"

#include <new>

namespace eng {

Hide* Hide::create() {
    auto* action = new (std::nothrow) Hide();
    if (action) action->autorelease();
    return action;
}

void Hide::update(float) {
    if (target_) target_->set_visible(false);
}

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

}  // namespace eng
