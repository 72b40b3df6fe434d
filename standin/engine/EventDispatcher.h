#pragma once
// Delivers touches, keys and named custom events to listeners. Listeners bound to a node hear in
// scene-graph order, topmost first: the reverse of drawing order (by z, then arrival, a child
// above its parent); fixed-priority listeners hear before (priority < 0) or after (> 0) them.
// A listener bound to a node hears only while the node is on stage and not paused. The host and
// the test kit feed the input; touch points are world points (origin lower left, y up).

#include "engine/Geometry.h"
#include "engine/KeyCode.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class EventCustom;
class EventListener;
class EventListenerCustom;
class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener. A listener can be added once.
    void add_listener_with_scene_graph_priority(EventListener* listener, Node* node);
    // Priority 0 belongs to the scene graph and is taken as 1.
    void add_listener_with_fixed_priority(EventListener* listener, int priority);
    // A fixed-priority (1) listener of a named event; returns it.
    EventListenerCustom* add_custom_event_listener(const std::string& event_name,
                                                   std::function<void(EventCustom*)> callback);
    void remove_listener(EventListener* listener);
    void remove_listeners_for(const Node* node);
    void remove_custom_listeners(const std::string& event_name);
    std::vector<EventListener*> listeners_for(const Node* node) const;
    size_t listener_count() const { return listeners_.size(); }

    // --- input ----------------------------------------------------------------------------
    void dispatch_touch_began(int id, const Vec2& at);
    void dispatch_touch_moved(int id, const Vec2& at);
    void dispatch_touch_ended(int id, const Vec2& at);
    void dispatch_touch_cancelled(int id, const Vec2& at);
    void dispatch_key(KeyCode code, bool pressed);
    // Journals the event ("event": name), then hands it to its listeners.
    void dispatch_custom_event(const std::string& event_name, void* user_data = nullptr);

    // A node being destroyed: its listeners go without a call.
    void forget_node(const Node* node);
    void clear();

private:
    void add(EventListener* listener, Node* node, int priority);
    void drop(EventListener* listener);
    // Listeners of a kind that may hear now, in hearing order, retained by the result.
    std::vector<Retained<EventListener>> hearing(int kind) const;
    void finish_touch(int id, const Vec2& at, bool cancelled);

    std::vector<EventListener*> listeners_;  // retained, in the order they were added
    unsigned long long next_order_ = 0;
    std::map<int, Touch> touches_;
    std::map<int, std::vector<Retained<EventListener>>> claims_;
};

}  // namespace eng
