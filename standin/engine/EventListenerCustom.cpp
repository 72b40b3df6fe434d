/*
 * Builds a listener from a name and a callback and hands it over autoreleased, so a caller that
 * wants to keep it must retain it or register it.
 */
#include "engine/EventListenerCustom.h"

#include <new>

namespace eng {

EventListenerCustom* EventListenerCustom::create(const std::string& event_name,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new (std::nothrow) EventListenerCustom();
    if (!listener) return nullptr;
    listener->name_ = event_name;
    listener->callback = std::move(callback);
    listener->autorelease();
    return listener;
}

}  // namespace eng
