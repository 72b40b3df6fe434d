#pragma once
// The base of the listeners: bound to a node (scene-graph priority: the node drawn on top hears
// first; it hears only while the node is on stage and goes with the node's clean-up) or given a
// fixed priority (below 0 before the scene graph, above 0 after it).

#include "engine/Ref.h"

namespace eng {

class Node;

class EventListener : public Ref {
public:
    enum class Kind { kTouchOneByOne, kKeyboard, kCustom };

    Kind kind() const { return kind_; }
    bool enabled() const { return enabled_; }
    void set_enabled(bool on) { enabled_ = on; }
    // The node it is bound to (null for a fixed-priority listener).
    Node* node() const { return node_; }
    int fixed_priority() const { return priority_; }
    bool registered() const { return registered_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int priority_ = 0;
    unsigned long long order_ = 0;
};

}  // namespace eng
