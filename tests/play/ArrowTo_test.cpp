/*
 * Checks the action that carries a node along a Bezier curve and turns it to face its travel. The
 * tests place nodes in the scene, run the action and step frames with tk::tick, then compare
 * position and rotation. Sixty frames make a second, so 59 ticks stay just inside a one-second
 * flight and 30 complete one of half a second. Curve points are positions, not offsets from the
 * start.
 */
#include "play/ArrowTo.h"

#include "engine/MoveBy.h"
#include "engine/Scene.h"
#include "engine/Spawn.h"
#include "testkit/Stage.h"

#include <cmath>
#include <string>

namespace {

using eng::BezierConfig;
using eng::Vec2;

class ArrowToTest : public tk::Stage {
protected:
    eng::Node* fish(const Vec2& at, float rotation = 0) {
        eng::Node* node = eng::Node::create();
        node->set_position(at);
        node->set_rotation(rotation);
        scene()->add_child(node);
        return node;
    }
    // A straight line from `from` to `to`, the control points a third and two thirds along.
    static BezierConfig line(const Vec2& from, const Vec2& to) {
        // With control points at exactly one and two thirds the cubic reduces to from + d * t, so
        // the direction is the same in every frame.
        const Vec2 d = to - from;
        // The end point comes first in the list, ahead of the two control points.
        return BezierConfig{to, from + d * (1.0f / 3), from + d * (2.0f / 3)};
    }
};

TEST_F(ArrowToTest, ThePictureFacesItsDirectionOfTravelPlusTheOffset) {
    struct Case {
        const char* what;
        Vec2 to;
        float offset, rotation;
    };
    // Rotation grows clockwise from facing right, and the offset is added: up is -90, which
    // becomes 0 with an offset of 90, and down is 90, which becomes 180.
    const Case cases[] = {
        {"right, offset 90", Vec2(120, 0), 90, 90},  {"up, offset 90", Vec2(0, 120), 90, 0},
        {"left, offset 90", Vec2(-120, 0), 90, -90}, {"down, offset 90", Vec2(0, -120), 90, 180},
        {"right, no offset", Vec2(120, 0), 0, 0},    {"up, no offset", Vec2(0, 120), 0, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Node* node = fish(Vec2(0, 0));
        node->run_action(ArrowTo::create(1, line(Vec2(0, 0), c.to), c.offset));
        // One frame short of the end, so each check falls in a running flight, the first frame
        // included.
        for (int frame = 0; frame < 59; ++frame) {
            tk::tick(1);
            ASSERT_NEAR(node->rotation(), c.rotation, 1e-3) << "frame " << frame;
        }
    }
}

TEST_F(ArrowToTest, TheFlightEndsOnTheEndPointPlusWhatOthersMovedMeanwhile) {
    const BezierConfig curve{Vec2(200, 100), Vec2(10, 150), Vec2(180, -40)};
    eng::Node* alone = fish(Vec2(20, 30));
    alone->run_action(ArrowTo::create(0.5f, curve, 90));
    eng::Node* pushed = fish(Vec2(20, 30));
    // The action adds its own movement to wherever the node is, so the 60 moved down alongside it
    // survives: 100 - 60 = 40.
    pushed->run_action(eng::Spawn::create(
        {ArrowTo::create(0.5f, curve, 90), eng::MoveBy::create(0.5f, Vec2(0, -60))}));
    tk::tick(29);
    EXPECT_NE(alone->position(), Vec2(200, 100));
    tk::tick(1);
    EXPECT_FLOAT_EQ(alone->position().x, 200);
    EXPECT_FLOAT_EQ(alone->position().y, 100);
    EXPECT_FLOAT_EQ(pushed->position().x, 200);
    EXPECT_FLOAT_EQ(pushed->position().y, 40);
    EXPECT_EQ(alone->number_of_running_actions(), 0u);
}

TEST_F(ArrowToTest, AFrameWithoutMovementKeepsTheLastRotation) {
    // Every point of the curve on the start: the target never moves and keeps its rotation.
    eng::Node* still = fish(Vec2(50, 50), 33);
    // No movement gives no direction; computing one anyway would yield 0 plus the offset, 90, in
    // place of 33. The flight lasts 15 frames, so the second ten ticks run past its end.
    auto* arrow =
        ArrowTo::create(0.25f, BezierConfig{Vec2(50, 50), Vec2(50, 50), Vec2(50, 50)}, 90);
    still->run_action(arrow);
    tk::tick(10);
    EXPECT_FLOAT_EQ(arrow->start_rotation, 33);
    tk::tick(10);  // to its end
    EXPECT_FLOAT_EQ(still->rotation(), 33);

    // Out and back along one line: the turn-around frame faces back, no frame stands still.
    eng::Node* back = fish(Vec2(0, 0));
    // x follows 270 * t * (1 - t): out to 67.5 at half time, then back to 0.
    back->run_action(ArrowTo::create(1, BezierConfig{Vec2(0, 0), Vec2(90, 0), Vec2(90, 0)}, 0));
    tk::tick(10);
    EXPECT_NEAR(back->rotation(), 0, 1e-3);
    tk::tick(49);
    // Facing left may come out as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::abs(back->rotation()), 180, 1e-3);
}

TEST_F(ArrowToTest, ACloneFliesTheSameCurveAndThereIsNoReverse) {
    const BezierConfig curve{Vec2(60, 0), Vec2(0, 60), Vec2(60, 60)};
    ArrowTo* arrow = ArrowTo::create(0.5f, curve, 45);
    ArrowTo* copy = arrow->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->duration(), 0.5f);
    EXPECT_EQ(copy->bezier.end_position, curve.end_position);
    EXPECT_EQ(copy->bezier.control_point_1, curve.control_point_1);
    EXPECT_EQ(copy->angle_offset, 45);
    // There is no way back along the curve, so a caller must not run or chain the result of
    // reverse().
    EXPECT_EQ(arrow->reverse(), nullptr);
    eng::Node* a = fish(Vec2(0, 0));
    eng::Node* b = fish(Vec2(0, 0));
    a->run_action(arrow);
    b->run_action(copy);
    tk::tick(15);
    EXPECT_EQ(a->position(), b->position());
    EXPECT_EQ(a->rotation(), b->rotation());
}

}  // namespace
