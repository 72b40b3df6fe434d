/*
 * Places a node on a circle by counting updates: init turns the duration into a fixed angle per
 * update, and update multiplies it by the running count, so nothing depends on the node's previous
 * position.
 */
#include "play/PubCircleBy.h"

#include "engine/Director.h"
#include "engine/Node.h"

#include <cmath>
#include <new>

namespace {
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

PubCircleBy* PubCircleBy::create(float duration, const eng::Vec2& center, float radius) {
    auto* action = new (std::nothrow) PubCircleBy();
    if (!action) return nullptr;
    if (!action->init(duration, center, radius)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool PubCircleBy::init(float duration, const eng::Vec2& center, float radius) {
    if (!initWithDuration(duration)) return false;
    circle_center = center;
    circle_radius = radius;
    step_count = 1;
    // One turn over the frames of the duration; a duration of 0 turns in one step rather than
    // dividing by zero.
    const double frames = this->duration() / eng::Director::instance()->animation_interval();
    // At an interval of 1/60 s, 2 s gives 120 frames and about 0.052 radians each.
    angle_step = static_cast<float>(frames > 0 ? kTwoPi / frames : kTwoPi);
    return true;
}

PubCircleBy::~PubCircleBy() = default;

void PubCircleBy::update(float) {
    eng::Node* node = target();
    if (!node) return;
    const float angle = angle_step * step_count;
    // Sine drives x and cosine y, so angle 0 lies along +y from the centre.
    node->set_position(circle_center + eng::Vec2(std::sin(angle), std::cos(angle)) * circle_radius);
    step_count += 1;
}

// Going through init, the copy restarts at step 1 and recomputes its angle from the current frame
// interval.
PubCircleBy* PubCircleBy::clone() const { return create(duration(), circle_center, circle_radius); }
