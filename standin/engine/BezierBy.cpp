/*
 * Gives the relative move a curved path: the base class gets the end point as its distance, and
 * path_at supplies the offset from the start at each t.
 */
#include "engine/BezierBy.h"

#include <new>

namespace eng {

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new (std::nothrow) BezierBy();
    if (!action) return nullptr;
    action->initWithDuration(duration, config);
    action->autorelease();
    return action;
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    if (!MoveBy::initWithDuration(duration, config.end_position)) return false;
    config_ = config;
    // The two are equal here; path_at reads relative_, while clone and reverse work from config_.
    relative_ = config;
    return true;
}

Vec2 BezierBy::path_at(float t) const {
    const BezierConfig& c = relative_;
    return Vec2(static_cast<float>(
                    bezier_at(0, c.control_point_1.x, c.control_point_2.x, c.end_position.x, t)),
                static_cast<float>(
                    bezier_at(0, c.control_point_1.y, c.control_point_2.y, c.end_position.y, t)));
}

BezierBy* BezierBy::clone() const { return create(duration(), config_); }

BezierBy* BezierBy::reverse() const {
    // The same curve run backwards, relative to where the forward curve ends.
    BezierConfig r;
    r.end_position = -config_.end_position;
    // The control points swap places, since the backward curve meets the second one first. End
    // (10,0) with controls (2,5) and (8,5) becomes end (-10,0) with controls (-2,5) and (-8,5).
    r.control_point_1 = config_.control_point_2 - config_.end_position;
    r.control_point_2 = config_.control_point_1 - config_.end_position;
    return create(duration(), r);
}

}  // namespace eng
