#include "level/TargetFlight.h"

#include "engine/Node.h"
#include "engine/Ref.h"
#include "play/RememberedEases.h"

#include <cmath>
#include <cstdint>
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

// The eased progresses of the flights, remembered by progress. A flight's time follows from its
// piece's distance to the target, so the pieces that fly from one cell to one target, turn after
// turn, ask for the same progresses again, while the pieces of one pass mostly ask for new ones.
// The key is the progress's bits alone: the zeroed table's key 0 is progress +0, which eases to
// +0. Actions run on the main thread; each thread keeps its own answers.
class EasedProgresses {
    using Table = RememberedEases<uint32_t, 10>;

public:
    float ease(float t) {
        const uint32_t bits = Table::bits_of(t);
        return table_.get(bits, bits, t, [](float u) { return static_cast<float>(sine_in(u)); });
    }

private:
    Table table_;
};

thread_local EasedProgresses eased_progresses;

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
    const float eased = eased_progresses.ease(t);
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
