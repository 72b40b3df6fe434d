/*
 * Checks how a level is continued, left, retried, skipped or followed by the next, first as pure
 * rules on plain numbers and then on a running level scene. The scene tests set up the shared game
 * state, hand the layer an action as a dialog would, and read the result from that state, the
 * layer and the calls logged by the fake platform. Lives, streak and records must be settled as
 * soon as the action returns; frames are run where a panel or a scene change comes later. A test
 * that starts another level has to fetch the new layer before sending to it.
 */
#include "level/LayerGame.h"

#include "board/TiloTarget.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "events/TiloTreasure.h"
#include "foundation/DialogPub.h"
#include "foundation/TiloApplication.h"
#include "frontend/DialogRate.h"
#include "level/LevelEndRules.h"
#include "level/PanelFinish.h"
#include "manager/TiloMagic.h"
#include "manager/TiloStage.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "play/PanelGame.h"
#include "support/GameLibrary.h"
#include "support/LevelStage.h"
#include "testkit/Stage.h"

#include <string>

namespace {

eng::Director& director() { return *eng::Director::instance(); }

// ---- pure rules ------------------------------------------------------------------------------

TEST(LevelEndRules, ContinueRaisesFewMovesToFive) {
    // Pairs of moves left and the result. Five is a floor and not a bonus: 4 becomes 5, while 5
    // and 7 stay as they are.
    const int64_t cases[][2] = {{0, 5}, {2, 5}, {4, 5}, {5, 5}, {7, 7}, {30, 30}};
    for (const auto& c : cases) EXPECT_EQ(goon_moves_left(c[0]), c[1]) << c[0];
}

TEST(LevelEndRules, ContinueGivesAtLeastTwentyOneSecondsWithinTheTotal) {
    // Time left, total and result. The time is raised to 21 first and then cut to the total: 0 of
    // 60 gives 21, 0 of 15 gives 15, and 40 of 30 comes down to 30.
    const int64_t cases[][3] = {{0, 60, 21}, {0, 15, 15}, {40, 30, 30}, {25, 60, 25}, {21, 21, 21}};
    for (const auto& c : cases) EXPECT_EQ(goon_time_left(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST(LevelEndRules, LevelEndRecordClampsTheScoreIntoItsField) {
    LevelEndRecord record;
    record.player = "p";
    record.level = 12;
    record.seconds = 95;
    record.moves_used = 14;
    record.passed = true;
    record.first_play = true;
    struct Case {
        int64_t score;
        const char* field;
    };
    // The field holds a signed 32-bit value, so larger scores stop at 2147483647. The last two
    // cases tell clamping from cutting off bits: 2^31 + 5 would turn negative and 2^40 would
    // become 0.
    const Case cases[] = {{31500, "S:31500"},
                          {(int64_t{1} << 31) + 5, "S:2147483647"},
                          {int64_t{1} << 40, "S:2147483647"}};
    for (const Case& c : cases) {
        record.score = c.score;
        EXPECT_EQ(level_end_record_payload(record),
                  std::string("U:p;M:0;G:12;D:95;T:14;P:1;") + c.field + ";F:1")
            << c.score;
    }
    // The same record is reused, so M, P and S change while the other fields, F:1 among them, must
    // stay as before.
    record.side_mode = true;
    record.passed = false;
    record.score = 0;
    EXPECT_EQ(level_end_record_payload(record), "U:p;M:1;G:12;D:95;T:14;P:0;S:0;F:1");
}

// ---- the hub on a running level scene ----------------------------------------------------------

class LayerGameHubTest : public tk::LevelStage {
protected:
    void SetUp() override {
        LevelStage::SetUp();
        // The fake platform goes in before the level starts, so the scene is built and run against
        // it.
        platform.install();
        ASSERT_TRUE(start_level(2));
        layer = run_scene();
        ASSERT_NE(layer, nullptr);
    }
    LayerGame* run_scene() {
        eng::Scene* scene = LayerGame::createScene();
        // Returns null when no scene could be made, and also when the scene has no LayerGame under
        // the expected name; callers check for it.
        if (scene == nullptr) return nullptr;
        director().replace_scene(scene);
        tk::tick(1);
        return dynamic_cast<LayerGame*>(scene->child_by_name(LayerGame::kLayerName));
    }
    // Sends with no sender, so there is no dialog to close. The numbers used in the tests are the
    // values of DialogAction and have to follow any renumbering there.
    void send(int value) { layer->doDialogAction(nullptr, static_cast<DialogAction>(value)); }
    static std::string last_record(const std::string& code) { return tk::last_record(code); }
    static plat::NativeLibrary game_library() { return tk::game_library(); }
    // Video results come back through the game's native entry points, as on the phone.
    plat::Host host{game_library()};
    // Refers to an object reached through host, so host has to stay declared above it: members are
    // initialised in the order of their declaration.
    plat::FakeOrvelPub& platform = host.platform();
    LayerGame* layer = nullptr;
};

TEST_F(LayerGameHubTest, FirstStepsRunForEveryValueAndCloseTheSender) {
    for (int value : {2, 3, 7, 15, 17, 19, 24, 28, 30}) {
        SCOPED_TRACE(value);
        // One kind of dialog serves as the sender for all these values, since the closing of the
        // sender must not depend on its type.
        DialogRate* sender = DialogRate::make(layer, 999, layer);
        ASSERT_NE(sender, nullptr);
        // Cleared after the dialog is made, so the counts of 1 below belong to the action alone.
        plat::Registry::clear_calls();
        layer->doDialogAction(sender, static_cast<DialogAction>(value));
        EXPECT_TRUE(sender->closing());
        EXPECT_EQ(plat::Registry::count("of_oriad_hide"), 1u);
        EXPECT_EQ(plat::Registry::count("of_resume_game"), 1u);
        EXPECT_FALSE(layer->closing());
    }
}

TEST_F(LayerGameHubTest, ContinueOnAMoveLevelRaisesOnlyFewMoves) {
    const int64_t cases[][2] = {{2, 5}, {7, 7}};
    for (const auto& c : cases) {
        g->moves_left = c[0];
        // The three flags are put in the held state, so the checks fail unless continuing releases
        // the input, the touch lock and the fail check together.
        layer->input_enabled = false;
        layer->panel_game->touch_lock = true;
        layer->panel_game->can_fail = false;
        send(13);
        EXPECT_EQ(g->moves_left, c[1]) << c[0];
        EXPECT_TRUE(layer->input_enabled);
        EXPECT_FALSE(layer->panel_game->touch_lock);
        EXPECT_TRUE(layer->panel_game->can_fail);
    }
}

TEST_F(LayerGameHubTest, ContinueOnATimeLevelGivesTwentyOneSecondsWithinTheTotal) {
    const int64_t cases[][3] = {{0, 60, 21}, {0, 15, 15}, {40, 30, 30}};
    for (const auto& c : cases) {
        // With no move total the level counts as a time level, and continuing then changes the
        // seconds in place of the moves.
        g->moves_total = 0;
        g->time_left = c[0];
        g->time_total = c[1];
        layer->panel_game->time_over_done = true;
        send(13);
        EXPECT_EQ(g->time_left, c[2]) << c[0] << "/" << c[1];
        EXPECT_FALSE(layer->panel_game->time_over_done);
    }
}

TEST_F(LayerGameHubTest, BoosterBoughtKeepsInputOffUntilThePurchaseDialogCloses) {
    layer->input_enabled = false;
    // A bought booster alone must not open the board, as the purchase dialog is still up; action
    // 11 reports that it has closed.
    send(18);
    EXPECT_FALSE(layer->input_enabled);
    send(11);
    EXPECT_TRUE(layer->input_enabled);
}

TEST_F(LayerGameHubTest, PauseRetryRecordsTheAbandonedAttemptBeforeTheRestart) {
    // Serves as a marker for the order of steps. The record must carry T:3 while the state reads 0
    // afterwards, which works out only if the record is written before the restart resets the
    // moves.
    g->moves_used = 3;
    const long lives = g->magic->pub_life;
    g->treasure->level_succ_continue_count = 4;
    plat::Registry::clear_calls();
    send(10);
    const std::string record = last_record("T09");
    EXPECT_NE(record.find(";G:2;"), std::string::npos) << record;
    EXPECT_NE(record.find(";T:3;"), std::string::npos) << record;
    EXPECT_EQ(g->magic->pub_life, lives - 1);
    EXPECT_EQ(g->treasure->level_succ_continue_count, 0);
    EXPECT_EQ(plat::Registry::count("of_umeng_fail"), 1u);
    EXPECT_EQ(g->moves_used, 0);  // the level restarted after its records
    EXPECT_TRUE(layer->closing());
    // Lets the scene change run, after which the same level must still be the current one.
    tk::tick(3);
    EXPECT_EQ(g->current_level, 2);
}

TEST_F(LayerGameHubTest, PauseQuitUsesALifeAndBreaksTheStreakBeforeLeaving) {
    const long lives = g->magic->pub_life;
    g->treasure->level_succ_continue_count = 2;
    send(9);
    EXPECT_EQ(g->magic->pub_life, lives - 1);
    EXPECT_EQ(g->treasure->level_succ_continue_count, 0);
    EXPECT_TRUE(layer->closing());
    EXPECT_FALSE(last_record("T09").empty());
}

TEST_F(LayerGameHubTest, NextOnTheLastLevelRestartsIt) {
    const int last = g->stage->of_count();
    ASSERT_TRUE(start_level(last));
    // The stage now plays another level, so the layer from SetUp is replaced; the action has to go
    // to the new scene.
    layer = run_scene();
    ASSERT_NE(layer, nullptr);
    send(20);
    EXPECT_EQ(g->current_level, last);
    EXPECT_TRUE(layer->closing());
}

TEST_F(LayerGameHubTest, NextMovesOnWhenTheStageListLetsTheNextLevelOpen) {
    // Level 3 must be open for the move to happen, so this is checked first to keep a changed
    // stage list from looking like a broken action.
    ASSERT_TRUE(g->stage->of_can_open_next(2));
    send(20);
    EXPECT_EQ(g->current_level, 3);
}

TEST_F(LayerGameHubTest, DeclineShowsTheLossAfterATenthAndSkipRecordsAWinAtOnce) {
    send(12);
    EXPECT_EQ(layer->panel_finish, nullptr);
    // The loss panel is due after 0.1 s, which is 6 frames; two more leave a margin.
    tk::tick(8);
    ASSERT_NE(layer->panel_finish, nullptr);
    EXPECT_FALSE(layer->panel_finish->passed);

    // The first scene already shows its loss, so the skip is tried on a fresh one.
    ASSERT_TRUE(start_level(2));
    layer = run_scene();
    send(14);
    EXPECT_TRUE(layer->panel_game->result_shown) << "the win is recorded at once";
    EXPECT_EQ(layer->panel_finish, nullptr) << "the win-complete banner plays first";
    // Three seconds of banner at 60 frames a second, and one frame more.
    tk::tick(181);
    ASSERT_NE(layer->panel_finish, nullptr);
    EXPECT_TRUE(layer->panel_finish->passed);
    EXPECT_TRUE(g->target->is_passed());
}

TEST_F(LayerGameHubTest, NothingStartsOnceTheSceneIsClosing) {
    send(6);
    ASSERT_TRUE(layer->closing());
    // Read after the closing action. On an open scene, action 20 would move from level 2 to 3, so
    // an unchanged number shows that it was turned away.
    const int64_t level = g->current_level;
    send(20);
    send(5);
    EXPECT_EQ(g->current_level, level);
}

}  // namespace
