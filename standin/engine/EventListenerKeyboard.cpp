/*
 * Makes an autoreleased keyboard listener with no handlers set, or null when allocation fails.
 */
#include "engine/EventListenerKeyboard.h"

#include <new>

namespace eng {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    if (listener) listener->autorelease();
    return listener;
}

}  // namespace eng
