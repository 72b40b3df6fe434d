#pragma once
// Moves the target along a cubic Bezier curve whose points are relative to its start. Like the
// relative move, moves made meanwhile by others carry over; without them it ends exactly on
// start + end point.

#include "engine/BezierConfig.h"
#include "engine/MoveBy.h"

namespace eng {

class BezierBy : public MoveBy {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    using MoveBy::initWithDuration;
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    std::string type_name() const override { return "BezierBy"; }

protected:
    Vec2 path_at(float t) const override;

    BezierConfig config_;    // as given
    BezierConfig relative_;  // relative to the start
};

}  // namespace eng
