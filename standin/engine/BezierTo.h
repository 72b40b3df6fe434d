#pragma once
// Moves the target along a cubic Bezier curve given in its parent's space and ends exactly on the
// curve's end point.

#include "engine/BezierBy.h"

namespace eng {

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;
    // A curve to a point has no reverse: null.
    BezierTo* reverse() const override { return nullptr; }
    std::string type_name() const override { return "BezierTo"; }
};

}  // namespace eng
