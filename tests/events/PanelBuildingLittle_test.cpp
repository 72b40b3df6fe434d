// The building task's progress panel: its bar frames per count of wins, the boxes it keeps, the
// messages a tap toggles, and its place on the owner.

#include "events/PanelBuildingLittle.h"

#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonNode.h"
#include "engine/Timeline.h"
#include "events/TiloBuildingLittle.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"
#include "support/DialogOwner.h"
#include "testkit/Stage.h"

#include <memory>
#include <string>

namespace {

// The tests make the panel themselves, not SetUp, so they can give the manager a skeleton or an
// open task first, and delete the panel while its layout is still on the layer. The helpers look
// nodes up by name below panel->root, so they need a panel that has been made.
class PanelBuildingLittleTest : public tk::DialogStage {
protected:
    eng::Node* box(int i) {
        return PUI::of_find_by_name(panel->root, "button_box" + std::to_string(i));
    }
    bool message_shown(int i) { return PUI::of_find_by_name(box(i), "sp_gift_msg")->visible(); }
    // Reads the bar from the Timeline running on node_progress, not from a member of the panel;
    // null when no timeline runs there.
    eng::Timeline* bar() {
        eng::Node* holder = PUI::of_find_by_name(panel->root, "node_progress");
        for (eng::Action* action : holder->running_actions())
            if (auto* t = dynamic_cast<eng::Timeline*>(action)) return t;
        return nullptr;
    }
    // The panel with the snowman's skeleton loaded as the home screen loads it.
    void build_with_snowman() {
        // The skeleton has to be with the manager before the panel is made, because building is
        // expected to exist as soon as the constructor returns.
        manager().snowman_skeleton =
            eng::SkeletonData::shared("spine/snowman.json", "spine/snowman.atlas");
        panel = std::make_unique<PanelBuildingLittle>(layer());
        ASSERT_NE(panel->building, nullptr);
    }
    std::string look() const { return panel->building->current_animation(); }
    std::unique_ptr<PanelBuildingLittle> panel;
};

// Each win takes 21 frames of the bar: n wins rest at 21 * n - 1, so 2 wins give 41 and 12 give
// 251. The snowman's stage is wins / 2. With grow the bar waits at 21 * (n - 1) and the snowman
// shows the stage of n - 1 wins: 12 gives frame 231 and 11 / 2 = stage 5.
TEST_F(PanelBuildingLittleTest, TheSnowmansStageFollowsTheSteps) {
    build_with_snowman();
    struct Case {
        int wins;
        bool grow;
        int frame;
        const char* look;
    } cases[] = {{0, false, 0, "normal_stage0"},
                 {1, false, 20, "normal_stage0"},
                 {2, false, 41, "normal_stage1"},
                 {12, false, 251, "normal_stage6"},
                 // with grow the step before shows first
                 {2, true, 21, "normal_stage0"},
                 {12, true, 231, "normal_stage5"},
                 {1, true, 0, "normal_stage0"}};
    for (const Case& c : cases) {
        panel->of_set_stage(c.wins, c.grow);
        tk::tick(1);
        EXPECT_EQ(bar()->current_frame(), c.frame) << c.wins << (c.grow ? " grow" : "");
        EXPECT_EQ(look(), c.look) << c.wins << (c.grow ? " grow" : "");
        EXPECT_TRUE(panel->building->visible());
        // The cases are one tick apart, so a growth still waiting from this one must not run into
        // the next.
        panel->root->stop_all_actions();
    }
}

TEST_F(PanelBuildingLittleTest, TheSecondStepGrowsIntoStageOneAfterOnePointSixSeconds) {
    build_with_snowman();
    panel->of_set_stage(2, true);
    tk::tick(1);
    EXPECT_EQ(bar()->current_frame(), 21);
    EXPECT_EQ(look(), "normal_stage0");
    // With the tick above this makes 95 ticks of 1/60 s, just short of 1.6 s; the three after it
    // make 98, about 1.63 s, and cross the border.
    tk::tick(94);  // 1.58 s
    EXPECT_EQ(look(), "normal_stage0");
    tk::tick(3);
    EXPECT_EQ(look(), "grew_stage1");
    EXPECT_FALSE(panel->building->current_loop());
    // The growing animation plays once and the resting one is queued behind it, so the snowman
    // ends in the look that a stage set without grow shows.
    EXPECT_EQ(panel->building->queued_animations(), (std::vector<std::string>{"normal_stage1"}));
    EXPECT_EQ(PUI::of_find_by_name(panel->root, "node_grew_effect")->child_count(), 1u);
    // From 21 to 41 the bar needs 20 frames, so 25 ticks leave a little room.
    tk::tick(25);
    EXPECT_EQ(bar()->current_frame(), 41);
    // An odd step grows the bar only.
    panel->of_play_grew(3, 42, 62);
    // 42 to 62 are the frames of step 3, 21 * 2 to 21 * 3 - 1, and 3 / 2 is still stage 1.
    EXPECT_EQ(look(), "normal_stage1");
}

TEST_F(PanelBuildingLittleTest, TheTimeLabelShowsTheTasksTimeLeftEverySecond) {
    manager().of_init_app_data();
    TiloBuildingLittle& task = *manager().building_little;
    task.of_open_new_task(30);
    eng::Clock::set(static_cast<double>(task.time_end - 3600));
    panel = std::make_unique<PanelBuildingLittle>(layer());
    EXPECT_EQ(PUI::of_get_string(panel->time_label), "1:00:00");
    eng::Clock::set(static_cast<double>(task.time_end - 3599));
    // Ticking moves the clock too: 3599 s left, less the second that passes in 61 ticks, gives
    // 3598 s, or 59:58.
    tk::tick(61);
    EXPECT_EQ(PUI::of_get_string(panel->time_label), "59:58");
}

TEST_F(PanelBuildingLittleTest, APanelDeletedWhileItsStepsAreArmedIsNotCalledAgain) {
    build_with_snowman();
    panel->of_set_stage(2, true);
    panel->of_play_hide();
    eng::Node* layout = panel->root;
    // Deleted with the growth still waiting. The 200 ticks, about 3.3 s, run past its 1.6 s delay,
    // so a step that still used the panel would do so within them.
    panel.reset();
    // The layout stays on its owner with its hide timeline; the grow and the timer do not run.
    tk::tick(200);
    EXPECT_EQ(layout->parent(), layer());
}

TEST_F(PanelBuildingLittleTest, BarFramesAndBoxesFollowTheWins) {
    struct Case {
        int wins;
        int start, end;
    } frames[] = {{0, 0, 0}, {1, 0, 20}, {2, 21, 41}, {12, 231, 251}};
    for (const Case& c : frames) {
        EXPECT_EQ(PanelBuildingLittle::of_bar_start(c.wins), c.start) << c.wins;
        EXPECT_EQ(PanelBuildingLittle::of_bar_end(c.wins), c.end) << c.wins;
    }
    // Boxes 0, 1 and 2 belong to wins 2, 6 and 12. A box shows while the wins are below its
    // number, and at exactly that number only with grow; at 3 wins box 0 is gone even with grow.
    // Index 3 has no box and is not shown.
    struct Box {
        int box, wins;
        bool grow, shown;
    } boxes[] = {{0, 1, false, true}, {0, 2, false, false}, {0, 2, true, true},
                 {0, 3, true, false}, {1, 5, false, true},  {1, 6, false, false},
                 {1, 6, true, true},  {2, 11, false, true}, {2, 12, false, false},
                 {2, 12, true, true}, {3, 0, false, false}};
    for (const Box& b : boxes)
        EXPECT_EQ(PanelBuildingLittle::of_box_shown(b.box, b.wins, b.grow), b.shown)
            << "box " << b.box << " wins " << b.wins << (b.grow ? " grow" : "");
}

TEST_F(PanelBuildingLittleTest, ShowsOnItsOwnerAndGrowsIntoTheNewStep) {
    panel = std::make_unique<PanelBuildingLittle>(layer());
    ASSERT_NE(panel->root, nullptr);
    EXPECT_EQ(panel->root->parent(), layer());
    EXPECT_EQ(panel->root->local_z_order(), 960);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(message_shown(i));

    panel->of_set_stage(4, false);
    tk::tick(1);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->current_frame(), PanelBuildingLittle::of_bar_end(4));
    EXPECT_FALSE(box(0)->visible());
    EXPECT_TRUE(box(1)->visible());

    panel->of_set_stage(6, true);
    tk::tick(1);
    EXPECT_EQ(bar()->current_frame(), PanelBuildingLittle::of_bar_start(6));
    EXPECT_TRUE(box(1)->visible()) << "the box just reached stays";
    // 96 ticks cover the 1.6 s wait and 21 the bar's run from frame 105 to 125.
    tk::tick(96 + 21);
    EXPECT_EQ(bar()->current_frame(), PanelBuildingLittle::of_bar_end(6));

    panel->on_box(1);
    EXPECT_TRUE(message_shown(1));
    // A tap on another box replaces the message, so two are not open at once.
    panel->on_box(2);
    EXPECT_FALSE(message_shown(1));
    EXPECT_TRUE(message_shown(2));
    panel->on_box(2);
    EXPECT_FALSE(message_shown(2)) << "a second tap hides it";
    panel->of_play_hide();
}

// Has no expectations: it passes when nothing crashes. The layer drops the layout while a growth
// is armed, 120 ticks (2 s) pass its delay, and then a stage change and the panel's own deletion
// must cope with the layout being gone.
TEST_F(PanelBuildingLittleTest, OutlivesItsLayoutWhenTheOwnerRemovesIt) {
    panel = std::make_unique<PanelBuildingLittle>(layer());
    panel->of_set_stage(2, true);
    layer()->remove_all_children();
    tk::tick(120);
    panel->of_set_stage(3, false);
    panel.reset();
}

}  // namespace
