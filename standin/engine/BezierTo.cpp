/*
 * Turns a curve of absolute points into offsets from the start position at each start, so the
 * inherited relative path can follow it.
 */
#include "engine/BezierTo.h"

#include <new>

namespace eng {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new (std::nothrow) BezierTo();
    if (!action) return nullptr;
    action->initWithDuration(duration, config);
    action->autorelease();
    return action;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    relative_.end_position = config_.end_position - start_;
    relative_.control_point_1 = config_.control_point_1 - start_;
    relative_.control_point_2 = config_.control_point_2 - start_;
    delta_ = relative_.end_position;
    // Taken from the given point, not from start plus offset, which could differ by float
    // rounding.
    final_ = config_.end_position;
}

BezierTo* BezierTo::clone() const { return create(duration(), config_); }

}  // namespace eng
