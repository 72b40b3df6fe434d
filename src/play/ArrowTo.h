#pragma once
// An interval action that flies its target along a cubic Bezier curve, nose first, like an arrow:
// every step turns the target to face its direction of travel, plus an angle offset (a picture
// drawn facing up flies with an offset of 90). Moves made meanwhile by other actions carry over.
// It cannot be reversed. The fish flights use it.

#include "engine/ActionInterval.h"
#include "engine/BezierConfig.h"

class ArrowTo : public eng::ActionInterval {
public:
    // The curve as given, in the target's parent space.
    eng::BezierConfig bezier;
    // Set at start: the end point and the two control points minus the start position.
    eng::BezierConfig curve_rel;
    // Set at start to the target's position; moved along when something else moves the target.
    eng::Vec2 start_pos;
    // The position set by the previous update.
    eng::Vec2 prev_pos;
    // Degrees added to the rotation of the direction of travel.
    float angle_offset = 0;
    // The target's rotation at start, and the last rotation set.
    float start_rotation = 0;
    float cur_rotation = 0;

    // Autoreleased; null when it cannot be made.
    static ArrowTo* create(float duration, const eng::BezierConfig& curve, float offset);
    using eng::ActionInterval::initWithDuration;
    bool initWithDuration(float duration, const eng::BezierConfig& curve, float offset);

    ~ArrowTo() override;
    ArrowTo* clone() const override;
    // Not supported: no action. An arrow must not be reversed or put into an action that
    // reverses its parts.
    ArrowTo* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    std::string type_name() const override { return "ArrowTo"; }

protected:
    ArrowTo() = default;
};
