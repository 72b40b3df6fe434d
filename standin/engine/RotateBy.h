#pragma once
// Turns the target by an angle (degrees, clockwise); ends exactly on start + angle.

#include "engine/RotateTo.h"

namespace eng {

class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    std::string type_name() const override { return "RotateBy"; }

private:
    float by_ = 0;
};

}  // namespace eng
