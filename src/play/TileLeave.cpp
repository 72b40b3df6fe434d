#include "play/TileLeave.h"

#include "engine/Node.h"
#include "engine/Ref.h"

#include <algorithm>
#include <new>

TileLeave* TileLeave::create(float wait, float swell_time, float swell_scale, float shrink_time) {
    auto* action = new (std::nothrow) TileLeave();
    if (action == nullptr) return nullptr;
    // Each part keeps its duration as its own interval would; the removal takes no time.
    const float times[kParts] = {wait, swell_time, shrink_time, 0};
    double total = 0;
    for (size_t i = 0; i < kParts; ++i) {
        action->times_[i] = std::max(0.0f, times[i]);
        action->starts_[i] = total;
        total += action->times_[i];
    }
    action->swell_scale_ = swell_scale;
    action->initWithDuration(static_cast<float>(total));
    action->autorelease();
    return action;
}

void TileLeave::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    current_started_ = false;
}

void TileLeave::start_scale() {
    start_x_ = target_->scale_x();
    start_y_ = target_->scale_y();
}

void TileLeave::update_scale(size_t part, float t) {
    if (part == kShrink) {
        // The engine's cubic-in ease (ActionEase::ease), worked out here: it runs every frame.
        const double x = t;
        t = static_cast<float>(x <= 0 ? 0 : x >= 1 ? 1 : x * x * x);
    }
    const float end = part == kSwell ? swell_scale_ : 0;
    if (t >= 1) {
        target_->setScale(end, end);
        return;
    }
    target_->setScale(start_x_ + (end - start_x_) * t, start_y_ + (end - start_y_) * t);
}

// The Sequence's walk: a part that ends in this frame gets its last update, and the next one
// starts from the scale it left, at the same moment.
void TileLeave::update(float t) {
    if (target_ == nullptr) return;
    const double now = double(t) * duration();
    while (current_ < kParts) {
        if (target_ == nullptr) return;  // stopped by one of its parts
        const size_t part = current_;
        if (!current_started_) {
            current_started_ = true;
            if (part == kSwell || part == kShrink) start_scale();
        }
        const double d = times_[part];
        if (t >= 1 || now + kTimeTolerance >= starts_[part] + d) {
            current_ = part + 1;
            current_started_ = false;
            if (part == kRemove) {
                // The last part: the removal stops this action and may drop it.
                eng::Retained<TileLeave> keep(this);
                target_->remove_from_parent(true);
                return;
            }
            if (part != kWait) update_scale(part, 1);
            continue;
        }
        if (part != kWait)
            update_scale(part, static_cast<float>(std::max(0.0, (now - starts_[part]) / d)));
        return;
    }
}
