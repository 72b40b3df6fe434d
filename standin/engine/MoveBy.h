#pragma once
// Moves the target by a distance. Moves made meanwhile by other actions (or the game) carry over,
// so two relative moves side by side add up; without them the move ends exactly on start + delta.
// The jumps and the Bezier curves are moves of this kind along another path: they say where the
// path runs (path_at) and keep the carrying and the exact landing of this class.

#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

namespace eng {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    using ActionInterval::initWithDuration;
    bool initWithDuration(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    std::string type_name() const override { return "MoveBy"; }

protected:
    // Where the path stands at progress t (0 <= t < 1), measured from the start; at 1 the move
    // lands on start + delta. A straight line here.
    virtual Vec2 path_at(float t) const { return delta_ * t; }

    Vec2 delta_;
    Vec2 start_;
    Vec2 final_;
    // Set by the makers of the straight moves (MoveBy::create, MoveTo::create), which know the
    // class they make: the step of such a move takes the straight line without asking the class
    // for its path. A class of its own (a jump, a curve, any other) keeps it false and so is
    // always asked.
    bool straight_ = false;

private:
    Vec2 carried_;   // moves made by others since the start
    Vec2 previous_;  // position this action set last
};

}  // namespace eng
