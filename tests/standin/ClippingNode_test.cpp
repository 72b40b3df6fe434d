/*
 * Checks that a clipping node carries its stencil on and off stage without making it a child, so
 * the stencil's actions wait, run and are dropped along with the clip, while the clip's own
 * settings outlive the clean-up.
 */
#include "engine/ClippingNode.h"

#include "engine/MoveTo.h"
#include "engine/Scene.h"
#include "testkit/Stage.h"

namespace {

using eng::ClippingNode;
using eng::Node;
using eng::Vec2;

class ClippingNodeTest : public tk::Stage {};

TEST_F(ClippingNodeTest, TheStencilFollowsTheClippingNodeOnAndOffStageAndGoesWithItsCleanUp) {
    Node* stencil = Node::create();
    eng::Retained<Node> keep(stencil);
    ClippingNode* clip = ClippingNode::create(stencil);
    ASSERT_NE(clip, nullptr);
    eng::Retained<ClippingNode> keep_clip(clip);
    clip->set_inverted(true);
    clip->set_alpha_threshold(0.6f);
    stencil->run_action(eng::MoveTo::create(0.5f, Vec2(100, 0)));

    tk::tick(10);  // off stage: the stencil's action waits
    EXPECT_EQ(stencil->position(), Vec2());
    scene()->add_child(clip);
    EXPECT_TRUE(stencil->running());
    EXPECT_EQ(stencil->parent(), nullptr);  // not a child: find and touches never reach it
    // Thirty frames of a sixtieth make up the 0.5 s of the move, so the stencil stands exactly on
    // its target.
    tk::tick(30);
    EXPECT_EQ(stencil->position(), Vec2(100, 0));

    stencil->run_action(eng::MoveTo::create(0.5f, Vec2(0, 0)));
    clip->remove_from_parent(true);
    EXPECT_FALSE(stencil->running());
    EXPECT_EQ(stencil->number_of_running_actions(), 0u);
    EXPECT_TRUE(clip->inverted());
    EXPECT_EQ(clip->alpha_threshold(), 0.6f);
}

}  // namespace
