/*
 * Moves a target along a cubic Bezier curve and turns it to face each step it makes. The curve
 * arrives in parent coordinates; startWithTarget rebases it on the target's position, and update
 * evaluates it from there, so startWithTarget must run before the first update.
 */
#include "play/ArrowTo.h"

#include "engine/Node.h"

#include <cmath>
#include <new>

namespace {
// Radians to the engine's degrees.
constexpr float kDegreesPerRadian = 57.29578f;
}  // namespace

ArrowTo* ArrowTo::create(float duration, const eng::BezierConfig& curve, float offset) {
    auto* action = new (std::nothrow) ArrowTo();
    if (!action) return nullptr;
    if (!action->initWithDuration(duration, curve, offset)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool ArrowTo::initWithDuration(float duration, const eng::BezierConfig& curve, float offset) {
    if (!eng::ActionInterval::initWithDuration(duration)) return false;
    bezier = curve;
    angle_offset = offset;
    return true;
}

ArrowTo::~ArrowTo() = default;

ArrowTo* ArrowTo::clone() const { return create(duration(), bezier, angle_offset); }

// Callers get null rather than an action, so the result must be tested before it is used.
ArrowTo* ArrowTo::reverse() const { return nullptr; }

void ArrowTo::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (!target) return;
    start_pos = target->position();
    prev_pos = start_pos;
    start_rotation = target->rotation();
    cur_rotation = start_rotation;
    curve_rel.end_position = bezier.end_position - start_pos;
    curve_rel.control_point_1 = bezier.control_point_1 - start_pos;
    curve_rel.control_point_2 = bezier.control_point_2 - start_pos;
}

void ArrowTo::update(float t) {
    eng::Node* node = target();
    if (!node) return;
    const float u = 1 - t;
    // The start point's term of the cubic is absent because the curve is relative to it and that
    // term is zero. At t = 1 only end_position remains.
    const eng::Vec2 offset = curve_rel.control_point_1 * (3 * t * u * u) +
                             curve_rel.control_point_2 * (3 * t * t * u) +
                             curve_rel.end_position * (t * t * t);
    // Any gap between the node's position and the one set last time is another action's move.
    // Adding it to start_pos shifts the rest of the flight by the same amount.
    start_pos += node->position() - prev_pos;
    const eng::Vec2 now = start_pos + offset;
    node->set_position(now);
    if (now == prev_pos) return;  // standing still keeps the heading
    const float heading = std::atan2(now.y - prev_pos.y, now.x - prev_pos.x);
    // atan2 counts anticlockwise and the node's rotation clockwise, hence the minus. With an
    // offset of 90, flying up (heading 90) gives rotation 0 and flying right (heading 0) gives 90.
    cur_rotation = angle_offset - heading * kDegreesPerRadian;
    node->set_rotation(cur_rotation);
    prev_pos = now;
}
