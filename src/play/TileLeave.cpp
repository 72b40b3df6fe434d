#include "play/TileLeave.h"

#include "engine/Node.h"
#include "engine/Ref.h"

#include <algorithm>
#include <new>

TileLeave* TileLeave::create(float wait, float swell_time, float swell_scale, float shrink_time) {
    auto* action = new (std::nothrow) TileLeave();
    if (action == nullptr) return nullptr;
    action->set_part_times({wait, swell_time, shrink_time, 0});  // the removal takes no time
    action->swell_scale_ = swell_scale;
    action->autorelease();
    return action;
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
