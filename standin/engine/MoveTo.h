#pragma once
// Moves the target to a point (in its parent's space) and ends exactly on it.

#include "engine/MoveBy.h"

namespace eng {

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    using MoveBy::initWithDuration;
    bool initWithDuration(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    // A move to a point has no reverse: null.
    MoveTo* reverse() const override { return nullptr; }
    std::string type_name() const override { return "MoveTo"; }

private:
    Vec2 end_;
};

}  // namespace eng
