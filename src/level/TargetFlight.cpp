#include "level/TargetFlight.h"

#include "engine/Node.h"
#include "engine/Ref.h"

#include <cmath>
#include <new>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The engine's sine ease in, as its ActionEase works it out for progress t.
inline double sine_in(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return 1 - std::cos(t * kPi / 2);
}

// 1 - cos(x) for 0 < x < pi/2 from its series in y = x * x, summed to the y^10 term: the next
// term is below 2e-17 there, and each step of the sum rounds by a double's ulp of its value, so
// the sum lies within some 1e-15 of itself of the true value.
inline double one_minus_cos_series(double y) {
    double s = 1.0 / 2432902008176640000.0;  // 1 / 20!, then 1 / 18! ... 1 / 2!
    s = 1.0 / 6402373705728000.0 - y * s;
    s = 1.0 / 20922789888000.0 - y * s;
    s = 1.0 / 87178291200.0 - y * s;
    s = 1.0 / 479001600.0 - y * s;
    s = 1.0 / 3628800.0 - y * s;
    s = 1.0 / 40320.0 - y * s;
    s = 1.0 / 720.0 - y * s;
    s = 1.0 / 24.0 - y * s;
    s = 1.0 / 2.0 - y * s;
    return y * s;
}

// float(sine_in(t)), without the library's cosine for nearly every progress: a flight's progresses
// are mostly new ones (its time follows from its piece's distance), so every frame of every flying
// piece paid for one. The series gives 1 - cos(x) to far better than the slack below, which also
// holds the library's own rounding of the cosine (under an ulp) and of 1 - cos. Rounding to a
// float is monotone, so when both ends of that span round to one float, so does the library's
// value. A span astride two floats takes the long way: about one in 100000 of a flight's frame
// progresses, and most progresses below 1e-4 (the first frame of a flight that starts late in a
// frame), whose float the cosine's own rounding near 1 decides.
inline float sine_in_eased(float t) {
    const double u = t;
    if (u <= 0) return 0;
    if (u >= 1) return 1;
    const double x = u * kPi / 2;
    const double v = one_minus_cos_series(x * x);
    const double slack = 2e-15 + 1e-13 * v;
    const float low = static_cast<float>(v - slack);
    if (low == static_cast<float>(v + slack)) return low;
    return static_cast<float>(1 - std::cos(x));
}

}  // namespace

float target_flight_ease(float t) { return sine_in_eased(t); }

float target_flight_ease_long_way(float t) { return static_cast<float>(sine_in(t)); }

TargetFlight* TargetFlight::create(float lead, float seconds, const eng::BezierConfig& path,
                                   float scale, std::function<void()> arrived, float linger) {
    auto* action = new (std::nothrow) TargetFlight();
    if (action == nullptr) return nullptr;
    action->path_ = path;
    action->scale_ = scale;
    action->arrived_ = std::move(arrived);
    action->set_part_times({lead, seconds, 0, linger, 0});
    action->autorelease();
    return action;
}

TargetFlight* TargetFlight::clone() const {
    return create(times_[kLead], times_[kFlight], path_, scale_, arrived_, times_[kLinger]);
}

// What the curve to a point and the scale note when the Spawn starts them.
void TargetFlight::start_part(size_t part) {
    if (part != kFlight) return;
    flight_ended_ = false;
    start_ = target_->position();
    const eng::Vec2 end = path_.end_position - start_;
    const eng::Vec2 first = path_.control_point_1 - start_;
    const eng::Vec2 second = path_.control_point_2 - start_;
    relative_ = {first.x, second.x, end.x, first.y, second.y, end.y};
    carried_ = eng::Vec2();
    previous_ = start_;
    scale_start_x_ = target_->scale_x();
    scale_start_y_ = target_->scale_y();
    scale_delta_x_ = scale_ - scale_start_x_;
    scale_delta_y_ = scale_ - scale_start_y_;
}

void TargetFlight::end_part(size_t part) {
    if (part == kFlight) {
        if (!flight_ended_) end_flight();
    } else if (part == kCall && arrived_) {
        // The call may stop this flight and drop the last hold on it: held through the call.
        eng::Retained<TargetFlight> keep(this);
        arrived_();
    }
}

// Every frame of every flying piece comes here, so it is one short path: the walk has checked
// the target, the curve moves it and the scale scales it. The Spawn gives its parts the share
// float(double(t) * d / d) for the flight's time d > 0: the product and the quotient are each
// within a double's rounding of exact, some 2^-52 of t, far less than half a float's step at t,
// so the share rounds back to t itself. It is taken as t, without the division.
void TargetFlight::fly(float t) {
    const double d = times_[kFlight];
    if (t >= 1 || double(t) * d + kTimeTolerance >= d) {
        end_flight();
        return;
    }
    eng::Node& node = *target_;
    const float eased = sine_in_eased(t);
    carried_ += node.position() - previous_;
    eng::Vec2 at = path_.end_position;
    if (eased < 1) {
        const Curve& c = relative_;
        at = start_ + eng::Vec2(static_cast<float>(eng::bezier_at(0, c.x1, c.x2, c.x3, eased)),
                                static_cast<float>(eng::bezier_at(0, c.y1, c.y2, c.y3, eased)));
    }
    at += carried_;
    node.set_position(at);
    previous_ = at;
    node.setScale(scale_start_x_ + scale_delta_x_ * t, scale_start_y_ + scale_delta_y_ * t);
}

void TargetFlight::end_flight() {
    flight_ended_ = true;
    if (target_ == nullptr) return;
    carried_ += target_->position() - previous_;
    const eng::Vec2 at = path_.end_position + carried_;
    target_->set_position(at);
    previous_ = at;
    target_->setScale(scale_, scale_);
}
