#pragma once
// An action with a duration in seconds: the interval actions and the instant ones (duration 0).

#include "engine/Action.h"

namespace eng {

class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    void set_duration(float seconds) { duration_ = seconds; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

    // Time tolerance of the engine: an elapsed time this close to a duration counts as the
    // whole duration, so 30 ticks of 1/60 s make exactly 0.5 s.
    static constexpr double kTimeTolerance = 1e-4;

protected:
    FiniteTimeAction() = default;

private:
    float duration_ = 0;
};

}  // namespace eng
