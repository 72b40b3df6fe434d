/*
 * Adds hops to the straight path of MoveBy by overriding path_at, which maps progress t to an
 * offset.
 */
#include "engine/JumpBy.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace eng {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new (std::nothrow) JumpBy();
    if (!action) return nullptr;
    action->initWithDuration(duration, delta, height, jumps);
    action->autorelease();
    return action;
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    if (!MoveBy::initWithDuration(duration, delta)) return false;
    height_ = height;
    // Zero or negative counts become one hop.
    jumps_ = std::max(1, jumps);
    return true;
}

Vec2 JumpBy::path_at(float t) const {
    const double hops = double(t) * jumps_;
    const double frac = hops - std::floor(hops);
    // With 2 jumps of height 50, t = 0.25 is half a hop: 4 * 50 * 0.5 * 0.5 = 50. At t = 1 the
    // fraction is 0, so no lift remains.
    const double lift = 4.0 * height_ * frac * (1 - frac);
    return Vec2(delta_.x * t, static_cast<float>(delta_.y * double(t) + lift));
}

JumpBy* JumpBy::clone() const { return create(duration(), delta_, height_, jumps_); }

JumpBy* JumpBy::reverse() const { return create(duration(), -delta_, height_, jumps_); }

}  // namespace eng
