#include "engine/FadeTo.h"

#include "engine/Node.h"

#include <cmath>
#include <new>

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new (std::nothrow) FadeTo();
    if (!action) return nullptr;
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    end_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->set_opacity(end_);
        return;
    }
    const double v = start_ + (double(end_) - start_) * t;
    target_->set_opacity(static_cast<uint8_t>(std::lround(v)));
}

FadeTo* FadeTo::clone() const { return create(duration(), end_); }

}  // namespace eng
