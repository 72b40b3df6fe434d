#pragma once
// An action that runs for a duration: each step adds the frame time to the elapsed time and
// calls update with the progress, which reaches exactly 1 on the last step. Subclasses override
// the hooks initWithDuration, startWithTarget, update, clone and reverse.

#include "engine/FiniteTimeAction.h"

#include <algorithm>

namespace eng {

class ActionInterval : public FiniteTimeAction {
public:
    // Stores the duration (negative counts as 0); false never happens here but subclasses may
    // refuse their own settings.
    virtual bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    // Final, and inline: the action walk and a repeat step interval actions by the hundred
    // each tick, and reach this step without a virtual call (Action::steps_as_interval).
    void step(float dt) final { advance(std::max(0.0f, dt)); }
    // The step with a frame time already clamped at 0 (the walk clamps it once a tick).
    void advance(double dt) {
        if (done_) return;
        elapsed_ += dt;
        const double d = duration();
        if (elapsed_ + kTimeTolerance < d) {
            // Here 0 <= elapsed_ < d, so the progress lies in [0, 1) as it is: no clamping, and
            // the action has not ended (elapsed_ / d rounds at most to the double below 1, so
            // done_ stays false).
            const double t = elapsed_ / d;
            update(static_cast<float>(t));
            return;
        }
        done_ = true;
        update(1);
    }

    // Seconds since the start.
    double elapsed() const { return elapsed_; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() {
        done_ = false;
        steps_as_interval_ = true;
    }

private:
    double elapsed_ = 0;
};

}  // namespace eng
