#pragma once
// A keyboard listener: a key pressed and a key released.

#include "engine/EventListener.h"
#include "engine/KeyCode.h"

#include <functional>

namespace eng {

class Event;

class EventListenerKeyboard : public EventListener {
public:
    // Autoreleased.
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> on_key_pressed;
    std::function<void(KeyCode, Event*)> on_key_released;

private:
    EventListenerKeyboard() : EventListener(Kind::kKeyboard) {}
};

}  // namespace eng
