#include "engine/JumpBy.h"

#include "engine/Node.h"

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
    if (!ActionInterval::initWithDuration(duration)) return false;
    delta_ = delta;
    height_ = height;
    jumps_ = std::max(1, jumps);
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
    final_ = start_ + delta_;
    carried_ = Vec2();
    previous_ = start_;
}

void JumpBy::update(float t) {
    if (!target_) return;
    carried_ += target_->position() - previous_;
    Vec2 at;
    if (t >= 1) {
        at = final_ + carried_;
    } else {
        const double hops = double(t) * jumps_;
        const double frac = hops - std::floor(hops);
        const double lift = 4.0 * height_ * frac * (1 - frac);
        at =
            start_ + carried_ + Vec2(delta_.x * t, static_cast<float>(delta_.y * double(t) + lift));
    }
    target_->set_position(at);
    previous_ = at;
}

JumpBy* JumpBy::clone() const { return create(duration(), delta_, height_, jumps_); }

JumpBy* JumpBy::reverse() const { return create(duration(), -delta_, height_, jumps_); }

}  // namespace eng
