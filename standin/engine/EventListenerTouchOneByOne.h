#pragma once
// A touch listener that takes touches one by one: began returns true to claim the touch, and
// only the claimer then hears moved, ended and cancelled. A swallowing listener that claims a
// touch keeps it from every listener below it.

#include "engine/EventListener.h"

#include <functional>

namespace eng {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    // Autoreleased.
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> on_touch_began;
    std::function<void(Touch*, Event*)> on_touch_moved;
    std::function<void(Touch*, Event*)> on_touch_ended;
    std::function<void(Touch*, Event*)> on_touch_cancelled;

    bool swallow_touches() const { return swallow_; }
    void set_swallow_touches(bool on) { swallow_ = on; }

private:
    EventListenerTouchOneByOne() : EventListener(Kind::kTouchOneByOne) {}
    bool swallow_ = false;
};

}  // namespace eng
