#pragma once
// Multiplies the target's scale by a factor (uniform or per axis); ends exactly on start x factor.

#include "engine/ScaleTo.h"

namespace eng {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factor_x, float factor_y);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // The inverse factors; null when a factor is 0.
    ScaleBy* reverse() const override;
    std::string type_name() const override { return "ScaleBy"; }

private:
    float factor_x_ = 1, factor_y_ = 1;
};

}  // namespace eng
