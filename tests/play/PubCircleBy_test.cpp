/*
 * Runs circle actions on nodes of a test stage and compares the positions with sine and cosine
 * worked out here, which ties progress to the count of updates and not to elapsed time.
 */
#include "play/PubCircleBy.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "testkit/Stage.h"

#include <cmath>

namespace {

class PubCircleByTest : public tk::Stage {};

TEST_F(PubCircleByTest, OneSecondAtSixtyFramesTurnsSixDegreesPerUpdateAndATurnInSixty) {
    eng::Node* node = eng::Node::create();
    scene()->add_child(node);
    PubCircleBy* circle = PubCircleBy::create(1, eng::Vec2(100, 200), 50);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->angle_step * 180 / M_PI, 6, 1e-4);
    node->run_action(circle);
    for (int update = 1; update <= 60; ++update) {
        tk::tick(1);
        // Sine for x and cosine for y put angle 0 at the top: update 15 gives 90 degrees and the
        // point (150, 200).
        const double angle = update * 6 * M_PI / 180;
        ASSERT_NEAR(node->position_x(), 100 + 50 * std::sin(angle), 1e-3) << "update " << update;
        ASSERT_NEAR(node->position_y(), 200 + 50 * std::cos(angle), 1e-3) << "update " << update;
    }
    // Clockwise from the top: the first step goes right of the top.
    EXPECT_NEAR(node->position_x(), 100, 1e-3);
    EXPECT_NEAR(node->position_y(), 250, 1e-3);
    // The sixtieth update must also finish the action, so a full turn leaves nothing running on
    // the node.
    EXPECT_EQ(node->number_of_running_actions(), 0u);
}

TEST_F(PubCircleByTest, EveryUpdateIsOneStepWhateverTheFrameTime) {
    eng::Node* node = eng::Node::create();
    scene()->add_child(node);
    node->run_action(PubCircleBy::create(2, eng::Vec2(0, 0), 10));  // 3 degrees a step
    // Scaled by time, this tick would turn 18 degrees; the checks below accept only 3.
    eng::Director::instance()->tick(0.1);                           // six frames' time
    const double three = 3 * M_PI / 180;
    EXPECT_NEAR(node->position_x(), 10 * std::sin(three), 1e-4);
    EXPECT_NEAR(node->position_y(), 10 * std::cos(three), 1e-4);
    // A duration of 0 turns in one step rather than dividing by zero.
    PubCircleBy* instant = PubCircleBy::create(0, eng::Vec2(0, 0), 10);
    EXPECT_TRUE(std::isfinite(instant->angle_step));
    EXPECT_EQ(instant->clone()->circle_radius, 10);
}

}  // namespace
