/*
 * Starting a fade reads the target's current opacity and works out the span to the end value;
 * update then scales that span by the progress, so startWithTarget must run first.
 */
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
    from_ = start_;
    // Signed, so a fade down works: 200 to 100 gives -100, and t = 0.25 sets 175.
    span_ = double(end_) - start_;
}

void FadeTo::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->set_opacity(end_);
        return;
    }
    // Negated so that a NaN, which fails both comparisons, goes this way too.
    if (!(t >= 0)) return update_off_run(t);
    // 0 <= t < 1: opacity_at's short way, on the doubles worked out at the start.
    target_->set_opacity(in_run(from_ + span_ * t));
}

void FadeTo::update_off_run(float t) { target_->set_opacity(opacity_at(start_, end_, t)); }

FadeTo* FadeTo::clone() const { return create(duration(), end_); }

}  // namespace eng
