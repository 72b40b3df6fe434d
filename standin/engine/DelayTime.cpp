/*
 * Lets time pass without effect: update does nothing, and clone and reverse both create a new
 * autoreleased action of equal duration.
 */
#include "engine/DelayTime.h"

#include <new>

namespace eng {

DelayTime* DelayTime::create(float duration) {
    auto* action = new (std::nothrow) DelayTime();
    if (!action) return nullptr;
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() const { return create(duration()); }

DelayTime* DelayTime::reverse() const { return create(duration()); }

}  // namespace eng
