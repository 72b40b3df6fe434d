#pragma once
// An action without duration: it does its work once, at its first step (or when a sequence
// reaches it).

#include "engine/FiniteTimeAction.h"

namespace eng {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() { done_ = false; }
};

}  // namespace eng
