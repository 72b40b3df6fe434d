#include "engine/BezierBy.h"

#include "engine/Node.h"

#include <new>

namespace eng {

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new (std::nothrow) BezierBy();
    if (!action) return nullptr;
    action->initWithDuration(duration, config);
    action->autorelease();
    return action;
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    config_ = config;
    relative_ = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
    final_ = start_ + relative_.end_position;
    carried_ = Vec2();
    previous_ = start_;
}

void BezierBy::update(float t) {
    if (!target_) return;
    carried_ += target_->position() - previous_;
    Vec2 at;
    if (t >= 1) {
        at = final_ + carried_;
    } else {
        const auto& c = relative_;
        const float x = static_cast<float>(
            bezier_at(0, c.control_point_1.x, c.control_point_2.x, c.end_position.x, t));
        const float y = static_cast<float>(
            bezier_at(0, c.control_point_1.y, c.control_point_2.y, c.end_position.y, t));
        at = start_ + carried_ + Vec2(x, y);
    }
    target_->set_position(at);
    previous_ = at;
}

BezierBy* BezierBy::clone() const { return create(duration(), config_); }

BezierBy* BezierBy::reverse() const {
    // The same curve run backwards, relative to where the forward curve ends.
    BezierConfig r;
    r.end_position = -config_.end_position;
    r.control_point_1 = config_.control_point_2 - config_.end_position;
    r.control_point_2 = config_.control_point_1 - config_.end_position;
    return create(duration(), r);
}

}  // namespace eng
