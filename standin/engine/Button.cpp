/*
 * Builds buttons and picks the picture that matches their state. Both create overloads hand back
 * an autoreleased object, or null once any step fails. Loading goes through load_picture for each
 * state, and shown_picture chooses among the results on each call, so a state change needs no
 * reload.
 */
#include "engine/Button.h"

#include <new>

namespace eng {

Button* Button::create() {
    auto* button = new (std::nothrow) Button();
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    // Reached with null when the allocation failed, which delete accepts, or with a button that
    // never entered the autorelease pool.
    delete button;
    return nullptr;
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, PictureType type) {
    auto* button = new (std::nothrow) Button();
    if (button && button->init() && button->load_textures(normal, pressed, disabled, type)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool Button::init() {
    if (!Widget::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    set_touch_enabled(true);
    return true;
}

bool Button::load_textures(const std::string& normal, const std::string& pressed,
                           const std::string& disabled, PictureType type) {
    // Stops at the first failure, and pictures loaded before it stay: if pressed fails, normal is
    // already replaced and disabled is untouched.
    return load_texture_normal(Picture(normal, type)) &&
           load_texture_pressed(Picture(pressed, type)) &&
           load_texture_disabled(Picture(disabled, type));
}

bool Button::load_texture_normal(const Picture& picture) {
    return load_picture(normal_, picture, true);
}

bool Button::load_texture_pressed(const Picture& picture) {
    return load_picture(pressed_, picture, false);
}

bool Button::load_texture_disabled(const Picture& picture) {
    return load_picture(disabled_, picture, false);
}

const Picture& Button::shown_picture() const {
    // Disabled wins over highlighted; a disabled button without its own picture can still show the
    // pressed one.
    if (!enabled() && !disabled_.empty()) return disabled_;
    if (highlighted() && !pressed_.empty()) return pressed_;
    return normal_;
}

std::string Button::describe() const {
    std::string out = Widget::describe();
    if (!normal_.empty()) out += " normal=\"" + normal_.name + "\"";
    if (!title_.empty()) out += " title=\"" + title_ + "\"";
    return out;
}

}  // namespace eng
