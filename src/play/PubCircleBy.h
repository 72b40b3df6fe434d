#pragma once
// An interval action that moves its target around a circle, clockwise from near the top: one
// step per update, whatever the frame time, so a full turn takes as many updates as the
// duration has frames at the engine's frame interval. No effect uses it yet.

#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

class PubCircleBy : public eng::ActionInterval {
public:
    eng::Vec2 circle_center;
    float circle_radius = 0;
    // Radians per update.
    float angle_step = 0;
    // The number of the next update (1 at start).
    float step_count = 1;

    // Autoreleased; null when it cannot be made.
    static PubCircleBy* create(float duration, const eng::Vec2& center, float radius);
    bool init(float duration, const eng::Vec2& center, float radius);

    ~PubCircleBy() override;
    // The time argument is not used: every call is one step further round.
    void update(float t) override;
    PubCircleBy* clone() const override;
    // No reverse: null.
    PubCircleBy* reverse() const override { return nullptr; }
    std::string type_name() const override { return "PubCircleBy"; }

protected:
    PubCircleBy() = default;
};
