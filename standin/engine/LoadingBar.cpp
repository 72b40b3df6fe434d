/*
 * Holds a bar's picture and fill percentage; create hands out a bar only after both init and the
 * picture load succeed, and deletes it otherwise.
 */
#include "engine/LoadingBar.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace eng {

LoadingBar* LoadingBar::create(const Picture& picture, float percent) {
    auto* bar = new (std::nothrow) LoadingBar();
    if (bar && bar->init() && bar->load_texture(picture)) {
        bar->set_percent(percent);
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    return true;
}

void LoadingBar::set_percent(float percent) {
    if (std::isnan(percent)) percent = 0;
    // Values outside the range go to the nearer end: 130 is stored as 100 and -5 as 0, so describe
    // prints the clamped number.
    percent_ = std::min(100.0f, std::max(0.0f, percent));
}

bool LoadingBar::load_texture(const Picture& picture) {
    return load_picture(picture_, picture, true);
}

std::string LoadingBar::describe() const {
    std::string out = Widget::describe() + " percent=" + number_text(percent_);
    if (direction_ == Direction::kRight) out += " from-right";
    return out;
}

}  // namespace eng
