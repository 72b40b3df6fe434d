/*
 * Plays one retained inner action several times within a single interval. Each update turns the
 * overall fraction into elapsed time, finishes the rounds that time has passed and then places the
 * current round; completed_ and inner_started_ carry the position between updates.
 */
#include "engine/Repeat.h"

#include <algorithm>
#include <new>

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* repeat = new (std::nothrow) Repeat();
    if (!repeat) return nullptr;
    action->retain();
    repeat->inner_ = action;
    repeat->times_ = times;
    repeat->initWithDuration(action->duration() * static_cast<float>(times));
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_started_ = false;
}

void Repeat::stop() {
    if (inner_started_) {
        inner_started_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::begin_inner() {
    if (inner_started_) return;
    inner_started_ = true;
    inner_->startWithTarget(target_);
}

// With rounds of 2 seconds, 3 times, t = 0.5 is 3 seconds in: round one is finished and round two
// is set to 0.5.
void Repeat::update(float t) {
    const double d = inner_->duration();
    const double now = double(t) * duration();
    while (completed_ < times_ && target_ &&
           (t >= 1 || now + kTimeTolerance >= (completed_ + 1) * d)) {
        begin_inner();
        inner_->update(1);
        inner_->stop();
        inner_started_ = false;
        ++completed_;
    }
    if (completed_ < times_ && target_) {
        begin_inner();
        // The tolerance may finish a round slightly early, making the difference negative, hence
        // the clamp. A zero d does not get here, as the loop above finishes those rounds.
        inner_->update(static_cast<float>(std::max(0.0, (now - completed_ * d) / d)));
    }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

}  // namespace eng
