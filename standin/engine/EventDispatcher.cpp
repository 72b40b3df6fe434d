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
#include <unordered_map>

namespace eng {
namespace {

// Drawing order of the running scene: children below z 0, the node, then the other children.
void visit(const Node* node, std::unordered_map<const Node*, size_t>& order) {
    const std::vector<Node*> kids = node->children_in_draw_order();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->local_z_order() < 0; ++i) visit(kids[i], order);
    order.emplace(node, order.size());
    for (; i < kids.size(); ++i) visit(kids[i], order);
}

bool hears(const EventListener* l) {
    if (!l->registered() || !l->enabled()) return false;
    const Node* node = l->node();
    return !node || (node->running() && !node->paused());
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { clear(); }

void EventDispatcher::add(EventListener* listener, Node* node, int priority) {
    if (!listener || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    listener->priority_ = priority;
    listener->order_ = ++next_order_;
    listeners_.push_back(listener);
}

void EventDispatcher::add_listener_with_scene_graph_priority(EventListener* listener, Node* node) {
    if (!node) return;
    add(listener, node, 0);
}

void EventDispatcher::add_listener_with_fixed_priority(EventListener* listener, int priority) {
    add(listener, nullptr, priority == 0 ? 1 : priority);
}

EventListenerCustom* EventDispatcher::add_custom_event_listener(
    const std::string& event_name, std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(event_name, std::move(callback));
    add_listener_with_fixed_priority(listener, 1);
    return listener;
}

void EventDispatcher::drop(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    listener->registered_ = false;
    listener->node_ = nullptr;
    listener->release();
}

void EventDispatcher::remove_listener(EventListener* listener) {
    if (listener && listener->registered_) drop(listener);
}

void EventDispatcher::remove_listeners_for(const Node* node) {
    if (!node) return;
    for (EventListener* l : listeners_for(node)) drop(l);
}

void EventDispatcher::remove_custom_listeners(const std::string& event_name) {
    std::vector<EventListener*> doomed;
    for (EventListener* l : listeners_)
        if (l->kind() == EventListener::Kind::kCustom &&
            static_cast<EventListenerCustom*>(l)->event_name() == event_name)
            doomed.push_back(l);
    for (EventListener* l : doomed) drop(l);
}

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
    all.swap(listeners_);
    for (EventListener* l : all) {
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
}

std::vector<Retained<EventListener>> EventDispatcher::hearing(int kind) const {
    std::unordered_map<const Node*, size_t> order;
    if (const Scene* scene = Director::instance()->running_scene()) visit(scene, order);
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : listeners_) {
        if (static_cast<int>(l->kind()) != kind || !hears(l)) continue;
        if (!l->node()) {
            (l->fixed_priority() < 0 ? before : after).push_back(l);
        } else if (order.count(l->node())) {
            graph.push_back(l);
        }
    }
    auto by_priority = [](const EventListener* a, const EventListener* b) {
        return a->priority_ < b->priority_;
    };
    std::stable_sort(before.begin(), before.end(), by_priority);
    std::stable_sort(after.begin(), after.end(), by_priority);
    std::stable_sort(graph.begin(), graph.end(),
                     [&order](const EventListener* a, const EventListener* b) {
                         return order.at(a->node()) > order.at(b->node());
                     });
    std::vector<Retained<EventListener>> out;
    for (auto* list : {&before, &graph, &after})
        for (EventListener* l : *list) out.emplace_back(l);
    return out;
}

void EventDispatcher::dispatch_touch_began(int id, const Vec2& at) {
    Touch& touch = touches_[id];
    touch.set_down(id, at);
    auto& claims = claims_[id];
    claims.clear();
    for (const auto& held : hearing(static_cast<int>(EventListener::Kind::kTouchOneByOne))) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(held.get());
        if (!hears(l) || !l->on_touch_began) continue;
        Event event(Event::Type::kTouch);
        event.set_current_target(l->node());
        const bool claimed = l->on_touch_began(&touch, &event);
        if (claimed && l->registered()) {
            claims_[id].push_back(held);
            if (l->swallow_touches()) break;
        }
        if (event.stopped()) break;
    }
}

void EventDispatcher::dispatch_touch_moved(int id, const Vec2& at) {
    auto found = claims_.find(id);
    if (found == claims_.end()) return;
    Touch& touch = touches_[id];
    touch.set_moved(at);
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
    Journal::record("event", event_name);
    for (const auto& held : hearing(static_cast<int>(EventListener::Kind::kCustom))) {
        auto* l = static_cast<EventListenerCustom*>(held.get());
        if (!hears(l) || l->event_name() != event_name || !l->callback) continue;
        EventCustom event(event_name, user_data);
        event.set_current_target(l->node());
        l->callback(&event);
        if (event.stopped()) break;
    }
}

}  // namespace eng
