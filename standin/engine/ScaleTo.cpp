/*
 * Reads the target's scale on both axes when started, then blends each axis linearly to its own
 * end value on every update.
 */
#include "engine/ScaleTo.h"

#include "engine/Node.h"

#include <new>

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scale_x, float scale_y) {
    auto* action = new (std::nothrow) ScaleTo();
    if (!action) return nullptr;
    action->initWithDuration(duration, scale_x, scale_y);
    action->autorelease();
    return action;
}

bool ScaleTo::initWithDuration(float duration, float scale_x, float scale_y) {
    // When the base refuses the duration, the end scale keeps its default of 1 on both axes.
    if (!ActionInterval::initWithDuration(duration)) return false;
    end_x_ = scale_x;
    end_y_ = scale_y;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_x_ = target->scale_x();
    start_y_ = target->scale_y();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Sets the end values themselves, free of blend rounding. Before that, going from 1 to 3 at t
    // = 0.25 gives 1.5.
    if (t >= 1) {
        target_->setScale(end_x_, end_y_);
        return;
    }
    target_->setScale(start_x_ + (end_x_ - start_x_) * t, start_y_ + (end_y_ - start_y_) * t);
}

ScaleTo* ScaleTo::clone() const { return create(duration(), end_x_, end_y_); }

}  // namespace eng
