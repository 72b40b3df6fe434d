#pragma once
// An event handed to listeners: a touch, a key or a named custom event. A listener may stop its
// propagation; current_target is the node the receiving listener is bound to.

#include "engine/KeyCode.h"

#include <string>

namespace eng {

class Node;

class Event {
public:
    enum class Type { kTouch, kKeyboard, kCustom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type type() const { return type_; }
    void stop_propagation() { stopped_ = true; }
    bool stopped() const { return stopped_; }
    Node* current_target() const { return current_target_; }
    void set_current_target(Node* node) { current_target_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* current_target_ = nullptr;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed)
        : Event(Type::kKeyboard), code_(code), pressed_(pressed) {}
    KeyCode key_code() const { return code_; }
    bool pressed() const { return pressed_; }

private:
    KeyCode code_;
    bool pressed_;
};

class EventCustom : public Event {
public:
    EventCustom(const std::string& name, void* user_data)
        : Event(Type::kCustom), name_(name), user_data_(user_data) {}
    const std::string& name() const { return name_; }
    void* user_data() const { return user_data_; }

private:
    std::string name_;
    void* user_data_;
};

}  // namespace eng
