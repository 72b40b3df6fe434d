#pragma once
// Scales the target to a scale (uniform or per axis) and ends exactly on it. It sets the scale
// through the node's setScale(x, y) hook, so a sprite class that keeps its own base scale sees it.

#include "engine/ActionInterval.h"

namespace eng {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scale_x, float scale_y);
    using ActionInterval::initWithDuration;
    bool initWithDuration(float duration, float scale_x, float scale_y);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    // A scale to a value has no reverse: null.
    ScaleTo* reverse() const override { return nullptr; }
    std::string type_name() const override { return "ScaleTo"; }

protected:
    float start_x_ = 1, start_y_ = 1;
    float end_x_ = 1, end_y_ = 1;
};

}  // namespace eng
