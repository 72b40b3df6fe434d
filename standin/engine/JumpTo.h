#pragma once
// Jumps the target to a point in a number of hops and lands exactly on it.

#include "engine/JumpBy.h"

namespace eng {

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    // A jump to a point has no reverse: null.
    JumpTo* reverse() const override { return nullptr; }
    std::string type_name() const override { return "JumpTo"; }

private:
    Vec2 end_;
};

}  // namespace eng
