/*
 * Keeps a clamped percentage beside a retained sprite, whose size it copies once, at creation;
 * nothing here draws.
 */
#include "engine/ProgressTimer.h"

#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->init()) {
        // Paired with the release in the destructor. It comes after init succeeds, so the failure
        // path deletes a timer whose sprite_ is still null.
        sprite->retain();
        timer->sprite_ = sprite;
        timer->set_anchor_point(Vec2(0.5f, 0.5f));
        timer->set_content_size(sprite->content_size());
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

void ProgressTimer::set_percentage(float percent) {
    // Not a number counts as 0; 130 is stored as 100 and -5 as 0.
    if (std::isnan(percent)) percent = 0;
    percent_ = std::min(100.0f, std::max(0.0f, percent));
}

std::string ProgressTimer::describe() const {
    return std::string(type_ == Type::kRadial ? " radial" : " bar") +
           " percent=" + number_text(percent_);
}

}  // namespace eng
