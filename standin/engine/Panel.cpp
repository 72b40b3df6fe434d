/*
 * Builds panels in two steps, allocation then init, and lets the modal flag override the hit test.
 */
#include "engine/Panel.h"

#include <new>

namespace eng {

Panel* Panel::create() {
    auto* panel = new (std::nothrow) Panel();
    if (panel && panel->init()) {
        panel->autorelease();
        return panel;
    }
    // Reached with null after a failed allocation, which delete accepts, or with a panel not yet
    // autoreleased.
    delete panel;
    return nullptr;
}

bool Panel::init() { return Widget::init(); }

bool Panel::set_background_image(const Picture& picture) {
    return load_picture(background_image_, picture, false);
}

void Panel::set_modal(bool on) {
    modal_ = on;
    // One way only: set_modal(false) leaves touch as it is.
    if (on) set_touch_enabled(true);
}

bool Panel::hit_test(const Vec2& world) const { return modal_ || Widget::hit_test(world); }

std::string Panel::describe() const {
    std::string out = Widget::describe();
    if (touch_enabled()) out += " touch";
    if (modal_) out += " modal";
    if (clipping_) out += " clip";
    if (!background_image_.empty()) out += " image=\"" + background_image_.name + "\"";
    return out;
}

}  // namespace eng
