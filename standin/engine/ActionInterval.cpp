#include "engine/ActionInterval.h"

#include <algorithm>

namespace eng {

bool ActionInterval::initWithDuration(float duration) {
    set_duration(std::max(0.0f, duration));
    elapsed_ = 0;
    done_ = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += std::max(0.0f, dt);
    const double d = duration();
    if (elapsed_ + kTimeTolerance < d) {
        // Here 0 <= elapsed_ < d, so the progress lies in [0, 1] as it is: no clamping.
        const double t = elapsed_ / d;
        done_ = t >= 1;
        update(static_cast<float>(t));
        return;
    }
    done_ = true;
    update(1);
}

}  // namespace eng
