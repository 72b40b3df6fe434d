/*
 * Runs a menu entry's callback on activation and tests whether a world point lies on the entry.
 */
#include "engine/MenuItem.h"

#include <new>

namespace eng {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new (std::nothrow) MenuItem();
    if (item && item->init()) {
        item->callback_ = std::move(callback);
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init() {
    if (!Node::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    return true;
}

void MenuItem::activate() {
    if (!enabled_) return;
    // Counted even when there is no callback to run.
    ++activations_;
    if (!callback_) return;
    Retained<MenuItem> keep(this);  // the callback may remove the menu
    // A copy, so the callback may replace itself through set_callback while it runs.
    const Callback call = callback_;
    call(this);
}

bool MenuItem::hit(const Vec2& world) const {
    // Testing in the item's own space accounts for its rotation and scale.
    return Rect(Vec2(), content_size()).contains(convert_to_node_space(world));
}

std::string MenuItem::describe() const { return enabled_ ? "" : " disabled"; }

}  // namespace eng
