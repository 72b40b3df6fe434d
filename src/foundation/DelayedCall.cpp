#include "foundation/DelayedCall.h"

#include "engine/Ref.h"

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
