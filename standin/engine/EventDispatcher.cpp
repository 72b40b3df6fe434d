/*
 * Keeps one list of registered listeners and, for each input, builds a sorted and retained
 * snapshot of those that may hear it. The dispatch methods walk that snapshot and check each
 * listener again just before calling it, because an earlier callback may have removed, disabled or
 * paused it. A touch adds state between calls: the listeners that claim its beginning are stored
 * under the touch id, and they alone receive its moves and its end or cancellation.
 */
#include "engine/EventDispatcher.h"

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Journal.h"
#include "engine/Node.h"
#include "engine/Scene.h"

#include <algorithm>

namespace eng {
namespace {

// Drawing order of the scene graph: a node's children below z 0, the node, then its other
// children; siblings by z, then by arrival. Listeners are few and the tree is large, so two nodes
// are compared through their ancestors instead of numbering every node of the scene per event.
struct Placed {
    EventListener* listener;
    size_t depth;  // steps up to the scene
};

// Arrival settles equal z, so siblings at z 0 draw in the order they arrived.
bool sibling_draws_before(const Node* a, const Node* b) {
    if (a->local_z_order() != b->local_z_order()) return a->local_z_order() < b->local_z_order();
    return a->order_of_arrival() < b->order_of_arrival();
}

// True when node a (depth da) is drawn before node b (depth db) in the same tree.
bool draws_before(const Node* a, size_t da, const Node* b, size_t db) {
    // Two listeners on one node rank as equal, and the stable sort then keeps them in the order
    // they were added.
    if (a == b) return false;
    const Node* a_branch = nullptr;  // the child, on the way to the first a, of where a stands
    const Node* b_branch = nullptr;
    // Brings the deeper node up to the other's level; at most one of the two loops runs. With
    // depths 3 and 1, a climbs two steps and a_branch ends as its ancestor at depth 2.
    for (; da > db; --da) {
        a_branch = a;
        a = a->parent();
    }
    for (; db > da; --db) {
        b_branch = b;
        b = b->parent();
    }
    // Whichever branch is set tells which node was the deeper one. If a was, it draws first only
    // when its branch has a negative z; if b was, a is the ancestor and draws first unless b's
    // branch has a negative z.
    if (a == b)  // one lies below the other: only children below z 0 draw before their ancestor
        return a_branch ? a_branch->local_z_order() < 0 : b_branch->local_z_order() >= 0;
    // Both are now at the same depth but differ, so they climb together until they are siblings.
    // This relies on both hanging under the same scene, where the paths meet at the latest.
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return sibling_draws_before(a, b);
}

// The node's depth below the scene; false when the node does not hang under it.
bool depth_under(const Node* node, const Node* scene, size_t& depth) {
    // Climbs to the root and counts the steps: the scene itself has depth 0, its direct child 1.
    // The count is written even when the root turns out to be another node.
    depth = 0;
    for (; node->parent(); node = node->parent()) ++depth;
    return node == scene;
}

// A fixed-priority listener has no node, so being registered and enabled is enough for it.
bool hears(const EventListener* l) {
    if (!l->registered() || !l->enabled()) return false;
    const Node* node = l->node();
    return !node || (node->running() && !node->paused());
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { clear(); }

void EventDispatcher::add(EventListener* listener, Node* node, int priority) {
    // The flag sits on the listener itself, so a second add is ignored, even with another node or
    // priority, until the listener is removed.
    if (!listener || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    // Lets remove_listeners_for return at once for nodes that were never bound, without scanning
    // the list.
    if (node) node->may_have_listeners_ = true;
    listener->priority_ = priority;
    listener->order_ = ++next_order_;
    listeners_.push_back(listener);
}

void EventDispatcher::add_listener_with_scene_graph_priority(EventListener* listener, Node* node) {
    // A null node marks a fixed-priority listener, so a missing one is refused here rather than
    // changing the listener's meaning.
    if (!node) return;
    add(listener, node, 0);
}

void EventDispatcher::add_listener_with_fixed_priority(EventListener* listener, int priority) {
    add(listener, nullptr, priority == 0 ? 1 : priority);
}

EventListenerCustom* EventDispatcher::add_custom_event_listener(
    const std::string& event_name, std::function<void(EventCustom*)> callback) {
    // The caller gets a pointer without a reference of its own; the dispatcher's retain keeps the
    // listener alive. If creation fails, add ignores the null and null is returned.
    EventListenerCustom* listener = EventListenerCustom::create(event_name, std::move(callback));
    add_listener_with_fixed_priority(listener, 1);
    return listener;
}

void EventDispatcher::drop(EventListener* listener) {
    // Searched by address before anything is read through the pointer, so a listener in a caller's
    // snapshot that has meanwhile left the list is not touched.
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    listener->registered_ = false;
    listener->node_ = nullptr;
    // Last, since this may destroy the listener.
    listener->release();
}

void EventDispatcher::remove_listener(EventListener* listener) {
    if (listener && listener->registered_) drop(listener);
}

void EventDispatcher::remove_listeners_for(const Node* node) {
    if (!node || !node->may_have_listeners_) return;
    // Cleared first: a listener bound while the others go (from a destructor) sets it again.
    node->may_have_listeners_ = false;
    // Walks the copy that listeners_for returns, because drop erases from the list itself.
    for (EventListener* l : listeners_for(node)) drop(l);
}

void EventDispatcher::remove_custom_listeners(const std::string& event_name) {
    // Collected first: dropping inside the loop would invalidate its iterators.
    std::vector<EventListener*> doomed;
    for (EventListener* l : listeners_)
        if (l->kind() == EventListener::Kind::kCustom &&
            static_cast<EventListenerCustom*>(l)->event_name() == event_name)
            doomed.push_back(l);
    for (EventListener* l : doomed) drop(l);
}

// Null gives the fixed-priority listeners, as their node is null.
std::vector<EventListener*> EventDispatcher::listeners_for(const Node* node) const {
    std::vector<EventListener*> out;
    for (EventListener* l : listeners_)
        if (l->node() == node) out.push_back(l);
    return out;
}

void EventDispatcher::forget_node(const Node* node) { remove_listeners_for(node); }

void EventDispatcher::clear() {
    claims_.clear();
    touches_.clear();
    std::vector<EventListener*> all;
    // The list is emptied before the releases, so a destructor that calls back into the dispatcher
    // does not alter the vector being walked.
    all.swap(listeners_);
    for (EventListener* l : all) {
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
}

// Sorts the eligible listeners into three groups: negative priority, bound to a node, and the
// remaining fixed ones. Without a running scene, or for a node outside its tree, bound listeners
// are left out while fixed ones still hear. Priorities 5, -2 and 1 plus one bound listener give
// -2, the bound one, 1, 5.
std::vector<Retained<EventListener>> EventDispatcher::hearing(int kind) const {
    const Scene* scene = Director::instance()->running_scene();
    std::vector<EventListener*> before, after;
    std::vector<Placed> graph;
    for (EventListener* l : listeners_) {
        if (static_cast<int>(l->kind()) != kind || !hears(l)) continue;
        size_t depth = 0;
        if (!l->node()) {
            (l->fixed_priority() < 0 ? before : after).push_back(l);
        } else if (scene && depth_under(l->node(), scene, depth)) {
            graph.push_back(Placed{l, depth});
        }
    }
    auto by_priority = [](const EventListener* a, const EventListener* b) {
        return a->priority_ < b->priority_;
    };
    std::stable_sort(before.begin(), before.end(), by_priority);
    std::stable_sort(after.begin(), after.end(), by_priority);
    // Topmost first: the node drawn last hears first.
    std::stable_sort(graph.begin(), graph.end(), [](const Placed& a, const Placed& b) {
        // The arguments are swapped to reverse the drawing order: a comes first when b is drawn
        // before it.
        return draws_before(b.listener->node(), b.depth, a.listener->node(), a.depth);
    });
    // Each entry holds a reference, so a listener removed by a callback stays valid until the
    // dispatch is over.
    std::vector<Retained<EventListener>> out;
    out.reserve(before.size() + graph.size() + after.size());
    for (EventListener* l : before) out.emplace_back(l);
    for (const Placed& p : graph) out.emplace_back(p.listener);
    for (EventListener* l : after) out.emplace_back(l);
    return out;
}

void EventDispatcher::dispatch_touch_began(int id, const Vec2& at) {
    Touch& touch = touches_[id];
    touch.set_down(id, at);
    auto& claims = claims_[id];
    // An id can come back without its earlier touch having ended; the old claims must not carry
    // over.
    claims.clear();
    for (const auto& held : hearing(static_cast<int>(EventListener::Kind::kTouchOneByOne))) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(held.get());
        if (!hears(l) || !l->on_touch_began) continue;
        Event event(Event::Type::kTouch);
        event.set_current_target(l->node());
        const bool claimed = l->on_touch_began(&touch, &event);
        // A listener that removed itself during the call gets no claim, even if it returned true.
        if (claimed && l->registered()) {
            // Looked up again by id, since the callback may have erased the entry that claims
            // refers to.
            claims_[id].push_back(held);
            // Swallowing needs a claim: a listener that returns false lets the touch go on to
            // those after it.
            if (l->swallow_touches()) break;
        }
        if (event.stopped()) break;
    }
}

void EventDispatcher::dispatch_touch_moved(int id, const Vec2& at) {
    auto found = claims_.find(id);
    // A move without a beginning is ignored. A touch nobody claimed still has an entry, just an
    // empty one.
    if (found == claims_.end()) return;
    Touch& touch = touches_[id];
    touch.set_moved(at);
    // Copied, because a callback may end this touch and erase the entry.
    const auto claimers = found->second;
    for (const auto& held : claimers) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(held.get());
        if (!hears(l) || !l->on_touch_moved) continue;
        Event event(Event::Type::kTouch);
        event.set_current_target(l->node());
        l->on_touch_moved(&touch, &event);
        if (event.stopped()) break;
    }
}

void EventDispatcher::dispatch_touch_ended(int id, const Vec2& at) { finish_touch(id, at, false); }

void EventDispatcher::dispatch_touch_cancelled(int id, const Vec2& at) {
    finish_touch(id, at, true);
}

void EventDispatcher::finish_touch(int id, const Vec2& at, bool cancelled) {
    auto found = claims_.find(id);
    if (found == claims_.end()) return;
    const auto claimers = found->second;
    // The touch is forgotten before any callback runs, so a callback may begin a new one under the
    // same id without losing it afterwards. The copies serve the calls below.
    claims_.erase(found);
    Touch touch = touches_[id];
    touches_.erase(id);
    touch.set_moved(at);
    for (const auto& held : claimers) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(held.get());
        const auto& call = cancelled ? l->on_touch_cancelled : l->on_touch_ended;
        if (!hears(l) || !call) continue;
        Event event(Event::Type::kTouch);
        event.set_current_target(l->node());
        call(&touch, &event);
        if (event.stopped()) break;
    }
}

void EventDispatcher::dispatch_key(KeyCode code, bool pressed) {
    // Keys have no claims: press and release each build their own list, so a release can reach a
    // listener that never heard the press.
    for (const auto& held : hearing(static_cast<int>(EventListener::Kind::kKeyboard))) {
        auto* l = static_cast<EventListenerKeyboard*>(held.get());
        const auto& call = pressed ? l->on_key_pressed : l->on_key_released;
        if (!hears(l) || !call) continue;
        EventKeyboard event(code, pressed);
        event.set_current_target(l->node());
        call(code, &event);
        if (event.stopped()) break;
    }
}

void EventDispatcher::dispatch_custom_event(const std::string& event_name, void* user_data) {
    // Recorded before the listeners are looked up, so an event nobody hears is journaled too.
    Journal::record("event", event_name);
    for (const auto& held : hearing(static_cast<int>(EventListener::Kind::kCustom))) {
        auto* l = static_cast<EventListenerCustom*>(held.get());
        // The snapshot holds custom listeners of every name, so the name is matched here.
        if (!hears(l) || l->event_name() != event_name || !l->callback) continue;
        EventCustom event(event_name, user_data);
        event.set_current_target(l->node());
        l->callback(&event);
        if (event.stopped()) break;
    }
}

}  // namespace eng
