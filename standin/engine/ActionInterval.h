#pragma once
// An action that runs for a duration: each step adds the frame time to the elapsed time and
// calls update with the progress, which reaches exactly 1 on the last step. Subclasses override
// the hooks initWithDuration, startWithTarget, update, clone and reverse.

#include "engine/FiniteTimeAction.h"

namespace eng {

class ActionInterval : public FiniteTimeAction {
public:
    // Stores the duration (negative counts as 0); false never happens here but subclasses may
    // refuse their own settings.
    virtual bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;

    // Seconds since the start.
    double elapsed() const { return elapsed_; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() { done_ = false; }

    // Open to subclasses whose own step replaces this one's (the same arithmetic, no virtual
    // update).
    double elapsed_ = 0;
};

}  // namespace eng
