/*
 * Restarts a retained inner action each time it is done. The header's advance steps the inner
 * action and calls next_rounds once a round has ended, which carries the spare time over.
 */
#include "engine/RepeatForever.h"

#include <new>

namespace eng {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* repeat = new (std::nothrow) RepeatForever();
    if (!repeat) return nullptr;
    action->retain();
    repeat->inner_ = action;
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::next_rounds() {
    // A round that ended hands its overshoot to the next; a round of no duration runs once a tick.
    for (int rounds = 0; target_ && inner_->is_done() && rounds < 1000; ++rounds) {
        // Taken before the restart, while elapsed still belongs to the old round. A 1 second round
        // ending at 1.25 gives the next one a first step of 0.25; a long frame may finish several
        // rounds, up to 1000 in one call.
        const double over = inner_->elapsed() - inner_->duration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->duration() <= FiniteTimeAction::kTimeTolerance ||
            over <= FiniteTimeAction::kTimeTolerance)
            break;
        inner_->step(static_cast<float>(over));
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()));
}

RepeatForever* RepeatForever::reverse() const {
    // An inner action without a reverse makes this null as well.
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

}  // namespace eng
