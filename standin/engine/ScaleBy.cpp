/*
 * Keeps the factors and multiplies them into the scale ScaleTo reads at each start, so ScaleTo's
 * update can blend towards an absolute end.
 */
#include "engine/ScaleBy.h"

#include "engine/Node.h"

#include <new>

namespace eng {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factor_x, float factor_y) {
    auto* action = new (std::nothrow) ScaleBy();
    if (!action) return nullptr;
    action->initWithDuration(duration, factor_x, factor_y);
    action->factor_x_ = factor_x;
    action->factor_y_ = factor_y;
    action->autorelease();
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base call, which reads the current scale: 2 with factor 1.5 ends at 3, and a
    // second run ends at 4.5.
    end_x_ = start_x_ * factor_x_;
    end_y_ = start_y_ * factor_y_;
}

ScaleBy* ScaleBy::clone() const { return create(duration(), factor_x_, factor_y_); }

ScaleBy* ScaleBy::reverse() const {
    // No factor brings a scale back from 0, so one zero axis rules out the whole reverse; a factor
    // of 4 gives 0.25.
    if (factor_x_ == 0 || factor_y_ == 0) return nullptr;
    return create(duration(), 1 / factor_x_, 1 / factor_y_);
}

}  // namespace eng
