#pragma once
// Moves the target along a cubic Bezier curve whose points are relative to its start. Moves made
// meanwhile by others carry over; without them it ends exactly on start + end point.

#include "engine/ActionInterval.h"
#include "engine/BezierConfig.h"

namespace eng {

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    using ActionInterval::initWithDuration;
    bool initWithDuration(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    std::string type_name() const override { return "BezierBy"; }

protected:
    BezierConfig config_;    // as given
    BezierConfig relative_;  // relative to the start
    Vec2 start_;
    Vec2 final_;
    Vec2 carried_;
    Vec2 previous_;
};

}  // namespace eng
