#include "level/TargetFlight.h"

#include "engine/Node.h"
#include "engine/Ref.h"

#include <cmath>
#include <new>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The engine's sine ease in, worked out as its ActionEase works it out for progress t: here, in
// place of a call through the ease's choice of curves, as every flying piece needs it every frame.
inline double sine_in(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return 1 - std::cos(t * kPi / 2);
}

}  // namespace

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
    relative_.end_position = path_.end_position - start_;
    relative_.control_point_1 = path_.control_point_1 - start_;
    relative_.control_point_2 = path_.control_point_2 - start_;
    carried_ = eng::Vec2();
    previous_ = start_;
    scale_start_x_ = target_->scale_x();
    scale_start_y_ = target_->scale_y();
}

void TargetFlight::end_part(size_t part) {
    if (part == kFlight) {
        update_flight(1);
    } else if (part == kCall && arrived_) {
        // The call may stop this flight and drop the last hold on it: held through the call.
        eng::Retained<TargetFlight> keep(this);
        arrived_();
    }
}

void TargetFlight::update_flight(float t) {
    if (flight_ended_) return;
    const double d = times_[kFlight];
    const double now = double(t) * d;
    if (t >= 1 || now + kTimeTolerance >= d) {
        flight_ended_ = true;
        update_curve(1);
        if (target_ != nullptr) update_scale(1);
        return;
    }
    const float u = static_cast<float>(now / d);
    update_curve(static_cast<float>(sine_in(u)));
    if (target_ != nullptr) update_scale(u);
}

void TargetFlight::update_curve(float t) {
    if (target_ == nullptr) return;
    carried_ += target_->position() - previous_;
    const eng::BezierConfig& c = relative_;
    const eng::Vec2 along =
        t >= 1
            ? path_.end_position
            : start_ +
                  eng::Vec2(static_cast<float>(eng::bezier_at(
                                0, c.control_point_1.x, c.control_point_2.x, c.end_position.x, t)),
                            static_cast<float>(eng::bezier_at(
                                0, c.control_point_1.y, c.control_point_2.y, c.end_position.y, t)));
    const eng::Vec2 at = along + carried_;
    target_->set_position(at);
    previous_ = at;
}

void TargetFlight::update_scale(float t) {
    if (target_ == nullptr) return;
    if (t >= 1) {
        target_->setScale(scale_, scale_);
        return;
    }
    target_->setScale(scale_start_x_ + (scale_ - scale_start_x_) * t,
                      scale_start_y_ + (scale_ - scale_start_y_) * t);
}
