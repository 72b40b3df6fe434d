#include "engine/FadeTo.h"

#include "engine/Node.h"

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
    target_->set_opacity(opacity_at(start_, end_, t));
}

FadeTo* FadeTo::clone() const { return create(duration(), end_); }

}  // namespace eng
