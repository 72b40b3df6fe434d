/*
 * Pairs an event name, fixed at creation, with a callback that stays public and can be replaced
 * later.
 */
#pragma once
// A listener of one named custom event.

#include "engine/EventListener.h"

#include <functional>
#include <string>

namespace eng {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    // Autoreleased.
    static EventListenerCustom* create(const std::string& event_name,
                                       std::function<void(EventCustom*)> callback);

    const std::string& event_name() const { return name_; }
    std::function<void(EventCustom*)> callback;

private:
    // Private, so create is the way in; the kind set here is what the dispatcher checks before
    // casting to this class.
    EventListenerCustom() : EventListener(Kind::kCustom) {}
    std::string name_;
};

}  // namespace eng
