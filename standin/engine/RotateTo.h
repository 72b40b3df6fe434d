#pragma once
// Turns the target to an angle (degrees, clockwise) straight from where it stands, and ends
// exactly on that angle (no wrapping to the nearer way round).

#include "engine/ActionInterval.h"

namespace eng {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    using ActionInterval::initWithDuration;
    bool initWithDuration(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    // A turn to an angle has no reverse: null.
    RotateTo* reverse() const override { return nullptr; }
    std::string type_name() const override { return "RotateTo"; }

protected:
    float start_ = 0;
    float end_ = 0;
};

}  // namespace eng
