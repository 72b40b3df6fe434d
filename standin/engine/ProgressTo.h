#pragma once
// Moves the percentage of a progress node (a ProgressTarget) to a value and ends exactly on it.
// On any other node it does nothing.

#include "engine/ActionInterval.h"

namespace eng {

class ProgressTarget;

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;
    // A progress to a value has no reverse: null.
    ProgressTo* reverse() const override { return nullptr; }
    std::string type_name() const override { return "ProgressTo"; }

private:
    ProgressTarget* progress_ = nullptr;
    float start_ = 0;
    float end_ = 0;
};

}  // namespace eng
