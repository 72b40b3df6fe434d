/*
 * Creates the touch listener on the heap and autoreleases it, or returns null when allocation
 * fails.
 */
#include "engine/EventListenerTouchOneByOne.h"

#include <new>

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    if (listener) listener->autorelease();
    return listener;
}

}  // namespace eng
