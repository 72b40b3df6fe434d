/*
 * Wraps an interval action so that the outer action keeps the time and the inner one is driven
 * through update alone. The inherited step turns elapsed time into linear progress, ease bends it,
 * and the inner action applies the result; its own step and clock are not used here. Starting and
 * stopping reach both actions, and the wrapper holds one reference to the inner action from create
 * to its destructor.
 */
#include "engine/ActionEase.h"

#include <cmath>
#include <new>

namespace eng {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

ActionEase* ActionEase::create(ActionInterval* action, Curve curve, float rate) {
    if (!action) return nullptr;
    auto* ease = new (std::nothrow) ActionEase();
    if (!ease) return nullptr;
    // Retained only once the allocation has succeeded, so the early return leaves no reference
    // behind.
    action->retain();
    ease->inner_ = action;
    ease->curve_ = curve;
    // Zero, negative and NaN rates become 1, so rate_ stays positive and reverse can divide by it.
    ease->rate_ = rate > 0 ? rate : 1;
    ease->initWithDuration(action->duration());
    ease->autorelease();
    return ease;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

double ActionEase::ease(Curve curve, float rate, double t) {
    // The ends are pinned because some formulas miss them: at t = 1 kExponentialIn would give
    // 0.999 and kExponentialOut about 0.99902.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double r = rate > 0 ? rate : 1;
    switch (curve) {
        case Curve::kSineIn:
            return 1 - std::cos(t * kPi / 2);
        case Curve::kSineOut:
            return std::sin(t * kPi / 2);
        case Curve::kSineInOut:
            return -0.5 * (std::cos(kPi * t) - 1);
        case Curve::kQuadraticIn:
            return t * t;
        case Curve::kQuadraticOut:
            return -t * (t - 2);
        case Curve::kCubicIn:
            return t * t * t;
        case Curve::kCubicOut: {
            const double u = t - 1;
            return u * u * u + 1;
        }
        case Curve::kExponentialIn:
            return std::pow(2.0, 10 * (t - 1)) - 0.001;
        case Curve::kExponentialOut:
            return 1 - std::pow(2.0, -10 * t);
        case Curve::kRateIn:
            return std::pow(t, r);
        case Curve::kRateOut:
            return std::pow(t, 1 / r);
        // Two halves that meet at 0.5. With rate 2, t = 0.25 gives u = 0.5 and 0.125, and t = 0.75
        // gives u = 1.5 and 0.875.
        case Curve::kRateInOut: {
            const double u = t * 2;
            if (u < 1) return 0.5 * std::pow(u, r);
            return 1 - 0.5 * std::pow(2 - u, r);
        }
    }
    return t;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(static_cast<float>(ease(curve_, rate_, t))); }

ActionEase* ActionEase::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()), curve_, rate_);
}

ActionEase* ActionEase::reverse() const {
    ActionInterval* r = inner_->reverse();
    if (!r) return nullptr;
    Curve mirrored = curve_;
    float rate = rate_;
    // The reversed action needs the curve turned around in time as well, to pass the same points
    // on the way back. A quarter into the reverse of kQuadraticIn, kQuadraticOut gives 0.4375,
    // which leaves 0.5625, the forward value at t = 0.75.
    switch (curve_) {
        case Curve::kSineIn:
            mirrored = Curve::kSineOut;
            break;
        case Curve::kSineOut:
            mirrored = Curve::kSineIn;
            break;
        case Curve::kQuadraticIn:
            mirrored = Curve::kQuadraticOut;
            break;
        case Curve::kQuadraticOut:
            mirrored = Curve::kQuadraticIn;
            break;
        case Curve::kCubicIn:
            mirrored = Curve::kCubicOut;
            break;
        case Curve::kCubicOut:
            mirrored = Curve::kCubicIn;
            break;
        case Curve::kExponentialIn:
            mirrored = Curve::kExponentialOut;
            break;
        case Curve::kExponentialOut:
            mirrored = Curve::kExponentialIn;
            break;
        // The curve stays and its exponent is inverted: kRateIn at rate 2 squares t, and its
        // reverse at rate 0.5 takes the square root.
        case Curve::kRateIn:
        case Curve::kRateOut:
            rate = 1 / rate_;
            break;
        // Symmetric about the midpoint, so these curves are their own mirror and keep their rate.
        case Curve::kSineInOut:
        case Curve::kRateInOut:
            break;
    }
    return create(r, mirrored, rate);
}

// The name follows the curve: a reversed kSineIn ease reports EaseSineOut, while a reversed
// kRateIn ease still reports EaseIn.
std::string ActionEase::type_name() const {
    switch (curve_) {
        case Curve::kSineIn:
            return "EaseSineIn";
        case Curve::kSineOut:
            return "EaseSineOut";
        case Curve::kSineInOut:
            return "EaseSineInOut";
        case Curve::kQuadraticIn:
            return "EaseQuadraticIn";
        case Curve::kQuadraticOut:
            return "EaseQuadraticOut";
        case Curve::kCubicIn:
            return "EaseCubicIn";
        case Curve::kCubicOut:
            return "EaseCubicOut";
        case Curve::kExponentialIn:
            return "EaseExponentialIn";
        case Curve::kExponentialOut:
            return "EaseExponentialOut";
        case Curve::kRateIn:
            return "EaseIn";
        case Curve::kRateOut:
            return "EaseOut";
        case Curve::kRateInOut:
            return "EaseInOut";
    }
    return "ActionEase";
}

}  // namespace eng
