#include "foundation/DelayedCall.h"

#include "engine/Ref.h"

#include <algorithm>
#include <new>
#include <utility>

DelayedCall* DelayedCall::create(float delay, std::function<void()> call) {
    auto* action = new (std::nothrow) DelayedCall();
    if (action == nullptr) return nullptr;
    action->call_ = std::move(call);
    action->initWithDuration(delay);
    action->autorelease();
    return action;
}

void DelayedCall::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    called_ = false;
}

// ActionInterval::step to the letter (the same progress, the same frame for the end), with the
// update below reached without a virtual call.
void DelayedCall::step(float dt) {
    if (done_) return;
    elapsed_ += std::max(0.0f, dt);
    const double d = duration();
    if (elapsed_ + kTimeTolerance < d) {
        const double t = elapsed_ / d;
        done_ = t >= 1;
        DelayedCall::update(static_cast<float>(t));
        return;
    }
    done_ = true;
    DelayedCall::update(1);
}

// The Sequence's test for the end of its delay, at the moment the whole has reached.
void DelayedCall::update(float t) {
    if (called_ || target_ == nullptr) return;
    const double delay = duration();
    if (t < 1 && double(t) * delay + kTimeTolerance < delay) return;
    call();
}

// Apart from the waiting frames' test, so that they leave without setting up for the call.
void DelayedCall::call() {
    called_ = true;
    if (!call_) return;
    eng::Retained<DelayedCall> keep(this);  // the call may stop this action and drop it
    call_();
}
