#pragma once
// Runs an interval action along an easing curve: the inner action gets the eased progress. Every
// curve starts at 0 and ends exactly at 1, so an eased action still ends on its final value.

#include "engine/ActionInterval.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    enum class Curve {
        kSineIn,
        kSineOut,
        kSineInOut,
        kQuadraticIn,
        kQuadraticOut,
        kCubicIn,
        kCubicOut,
        kExponentialIn,
        kExponentialOut,
        kRateIn,     // t to the power rate
        kRateOut,    // t to the power 1 / rate
        kRateInOut,  // rate in for the first half, mirrored for the second
    };

    // Null when the action is null. The rate matters only for the rate curves.
    static ActionEase* create(ActionInterval* action, Curve curve, float rate = 1);
    static ActionEase* sine_in(ActionInterval* action) { return create(action, Curve::kSineIn); }
    static ActionEase* sine_out(ActionInterval* action) { return create(action, Curve::kSineOut); }
    static ActionEase* sine_in_out(ActionInterval* action) {
        return create(action, Curve::kSineInOut);
    }
    static ActionEase* quadratic_in(ActionInterval* action) {
        return create(action, Curve::kQuadraticIn);
    }
    static ActionEase* quadratic_out(ActionInterval* action) {
        return create(action, Curve::kQuadraticOut);
    }
    static ActionEase* cubic_in(ActionInterval* action) { return create(action, Curve::kCubicIn); }
    static ActionEase* exponential_out(ActionInterval* action) {
        return create(action, Curve::kExponentialOut);
    }
    static ActionEase* ease_in(ActionInterval* action, float rate) {
        return create(action, Curve::kRateIn, rate);
    }
    static ActionEase* ease_out(ActionInterval* action, float rate) {
        return create(action, Curve::kRateOut, rate);
    }
    static ActionEase* ease_in_out(ActionInterval* action, float rate) {
        return create(action, Curve::kRateInOut, rate);
    }

    // The curve's value at t (0..1).
    static double ease(Curve curve, float rate, double t);

    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool is_endless() const override { return inner_->is_endless(); }
    ActionEase* clone() const override;
    // The reversed inner action on the mirrored curve; null when the inner cannot be reversed.
    ActionEase* reverse() const override;
    std::string type_name() const override;

    ActionInterval* inner_action() const { return inner_; }
    Curve curve() const { return curve_; }
    float rate() const { return rate_; }

private:
    ActionInterval* inner_ = nullptr;
    Curve curve_ = Curve::kSineIn;
    float rate_ = 1;
};

}  // namespace eng
