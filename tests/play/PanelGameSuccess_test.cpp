// The success run and the result hand-over: moves and seconds made into line tools at their
// pace, the run cut short by a skip, the win analytics once, the result recorded once (stage
// list, milestones, the level-35 record, a life on a loss) and the board handed to the result
// panel with its "T09" record.

#include "board/TiloTarget.h"
#include "engine/Journal.h"
#include "level/PanelFinish.h"
#include "level/PanelUp.h"
#include "manager/TiloMagic.h"
#include "manager/TiloStage.h"
#include "manager/TiloUser.h"
#include "support/BoardStage.h"

#include <string>
#include <vector>

namespace {

// Drives both endings of a level straight through PanelGame's finish methods instead of playing to
// them. A test sets the manager's counters and the targets, calls do_finish_succ or
// do_finish_dialog_show, steps time and reads back the counters, the bridge calls in the Registry
// and the sounds and layouts in the Journal. Both logs only grow until cleared, so a count holds
// from the last clear. result_shown blocks a second recording, so a test that records twice resets
// it first. The later fixture opens a real level to check what the stage list keeps.
class SuccessRunTest : public tk::BoardStage {
protected:
    // The logs are cleared after the base set-up, so whatever opening the board sent or played is
    // not counted by a test.
    void SetUp() override {
        BoardStage::SetUp();
        plat::Registry::clear_calls();
        eng::Journal::clear();
        game->touch_lock = true;
    }
    // The targets met: every listed target's progress at its goal.
    void meet_targets() {
        // The entries hold pointers, so this writes into the target's own counters. Those may
        // include the score in progress[1], which is why a test reads its starting score after
        // calling this.
        for (const auto& single : manager().target->of_get_target_list())
            *single->progress = *single->goal;
    }
    // Straight into the bonus loop, as the re-entry 2.5 s after the first entry does.
    void enter_bonus_loop() {
        // With the cheer and the banner marked as done, do_finish_succ skips its first entry and
        // places the first move tool within this same call.
        meet_targets();
        game->succ_running = true;
        game->succ_girl_done = true;
        game->succ_bonus_shown = true;
        game->do_finish_succ();
    }
    // Counts tools 1 and 2 that are activated but still on the board. A tool 4 is left out, so
    // tests that use one check its cell directly.
    int active_line_tools() {
        int count = 0;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                if ((cell(r, c).tool == 1 || cell(r, c).tool == 2) && cell(r, c).activated) ++count;
        return count;
    }
    int64_t score() { return manager().target->progress[1]; }
    // Compares the whole journal text, so a longer path that merely contains this one is not
    // counted.
    static int sounds(const std::string& path) {
        int count = 0;
        for (const std::string& text : eng::Journal::texts("sound"))
            if (text == "play " + path) ++count;
        return count;
    }
    static std::vector<std::string> records(const std::string& code) {
        std::vector<std::string> out;
        for (const eng::BridgeCall& call : plat::Registry::calls_of("of_SarvoAnalysis_more_log"))
            if (call.args.at(0).text == code) out.push_back(call.args.at(1).text);
        return out;
    }
};

// A move total above zero selects the rule by moves, where a negative remainder counts as none.
// Otherwise the seconds left are divided by three and rounded up: 10 seconds give three full
// threes and a started one, so 4 tools, while 9 give exactly 3.
TEST(SuccessRunRules, MoveToolsAreTheMovesLeftOrOnePerStartedThreeSeconds) {
    struct Case {
        int64_t moves_total, moves_left, time_total, time_left, tools;
    } cases[] = {
        {20, 7, 0, 0, 7}, {20, 0, 0, 0, 0}, {20, -1, 0, 0, 0}, {0, 0, 60, 10, 4},
        {0, 0, 60, 9, 3}, {0, 0, 60, 1, 1}, {0, 0, 60, 0, 0},  {0, 0, 0, 0, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(PanelGame::of_succ_move_tool_count(k.moves_total, k.moves_left, k.time_total,
                                                     k.time_left),
                  k.tools)
            << k.moves_total << " " << k.moves_left << " " << k.time_total << " " << k.time_left;
}

TEST_F(SuccessRunTest, MovesAndSecondsBecomeLineToolsATenthApartBeforeTheyGoOff) {
    struct Case {
        const char* name;
        int64_t moves_total, moves_left, time_total, time_left;
        // Each tool takes one move or up to three seconds. From 10 seconds the count goes 10, 7,
        // 4, 1, and the fourth tool takes the single second that remains.
        std::vector<int64_t> left_before_each;  // moves (or seconds) left before each tool
    } cases[] = {
        {"seven moves", 20, 7, 0, 0, {7, 6, 5, 4, 3, 2, 1}},
        {"ten seconds", 0, 0, 60, 10, {10, 7, 4, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one board, so it is repainted, the actions still pending from the case
        // before are stopped and result_shown is reset. Otherwise the old run would go on placing
        // tools in this one.
        paint_live();
        game->node_board->stop_all_actions();
        game->result_shown = false;
        manager().moves_total = k.moves_total;
        manager().moves_left = k.moves_left;
        manager().time_total = k.time_total;
        manager().time_left = k.time_left;
        meet_targets();
        const int64_t start_score = score();
        const bool timed = k.time_total > 0;
        enter_bonus_loop();
        // Half a step of delay puts every later check midway between two tools, so no check falls
        // on the moment a tool is placed.
        run_for(0.05);
        // Starts at 1 because entering the loop has already placed the first tool. With seven
        // moves, 6 are left at 0.05 s, 5 at 0.15 s and none at 0.65 s, with 2000 points added for
        // each tool.
        for (size_t i = 1; i < k.left_before_each.size(); ++i) {
            EXPECT_EQ(timed ? manager().time_left : manager().moves_left, k.left_before_each[i])
                << "after tool " << i;
            EXPECT_EQ(score(), start_score + 2000 * static_cast<int64_t>(i));
            run_for(0.1);
        }
        const auto n = static_cast<int64_t>(k.left_before_each.size());
        EXPECT_EQ(manager().moves_left, 0);
        EXPECT_EQ(manager().time_left, 0);
        EXPECT_EQ(score(), start_score + 2000 * n) << "every tool's points before any goes off";
        EXPECT_EQ(active_line_tools(), n);
        EXPECT_EQ(screen().color_count, 6) << "the refill deals six colours from now on";
    }
}

TEST_F(SuccessRunTest, NoCellForAMoveToolDropsTheMovesAtOnceAndRecordsTheResult) {
    // Stones everywhere leave no cell that could take a line tool. The seven moves must then be
    // dropped within the call itself, as waiting for a free cell would never end the run.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) set_stone(r, c);
    manager().moves_left = 7;
    enter_bonus_loop();
    EXPECT_EQ(manager().moves_left, 0);
    EXPECT_FALSE(game->result_shown);
    run_for(0.05);
    EXPECT_TRUE(game->result_shown) << "a quiet board records the result 0.01 s on";
}

TEST_F(SuccessRunTest, ToolsLeftOnTheBoardAreSetOff) {
    // Tools of two kinds are laid in the model and redrawn so that their sprites match. With no
    // moves left the loop adds none of its own, and the plain cell at (0, 0) shows that only tools
    // are activated.
    cell(2, 2).tool = 4;
    cell(3, 1).tool = 1;
    redraw(2, 2);
    redraw(3, 1);
    manager().moves_left = 0;
    enter_bonus_loop();
    EXPECT_TRUE(cell(2, 2).activated);
    EXPECT_TRUE(cell(3, 1).activated);
    EXPECT_FALSE(cell(0, 0).activated);
}

// Unlike enter_bonus_loop, this leaves the cheer and banner flags unset, so the call takes the
// first-entry path: it sets both, switches input off and asks for the banner advert before any
// time passes.
TEST_F(SuccessRunTest, FirstEntryCheersShowsTheBannerAndComesBackTwoAndAHalfSecondsLater) {
    manager().moves_left = 3;
    meet_targets();
    game->succ_running = true;
    game->do_finish_succ();
    EXPECT_TRUE(game->succ_girl_done);
    EXPECT_TRUE(game->succ_bonus_shown);
    EXPECT_FALSE(layer->input_enabled);
    EXPECT_EQ(plat::Registry::count("of_banner"), 1u);
    run_for(0.05);
    EXPECT_TRUE(eng::Journal::contains("layout", "csb_effect1/effect_win_complete.csb"));
    // The 2.5 s wait starts after the up panel's last target animation, so its length is added.
    // The checks fall at that length plus 2.45 s, before the re-entry, and plus 2.55 s, when one
    // tool is placed and the next is still 0.05 s away.
    const float dual = layer->panel_up->of_get_finish_last_target_dual();
    run_for(dual + 2.4);
    EXPECT_EQ(manager().moves_left, 3) << "no tool before the re-entry";
    run_for(0.1);
    EXPECT_EQ(manager().moves_left, 2);
    EXPECT_EQ(plat::Registry::count("of_banner"), 1u) << "the banner advert once";
}

TEST_F(SuccessRunTest, TapToSkipStopsTheMoveToolsAndFadesTheBoardInsteadOfTheBanner) {
    manager().moves_left = 7;
    enter_bonus_loop();
    EXPECT_EQ(manager().moves_left, 6);
    // The tap records the result within the call, and the tool steps still pending must then do
    // nothing. The panel follows 0.8 s later, so it is absent at 0.5 s and present at 0.85 s.
    layer->on_tap_continue();
    EXPECT_TRUE(game->result_shown);
    run_for(0.5);
    EXPECT_EQ(manager().moves_left, 6) << "no tool after the skip";
    EXPECT_FALSE(eng::Journal::contains("layout", "csb_effect1/effect_win_bonustime.csb"));
    EXPECT_EQ(layer->panel_finish, nullptr);
    run_for(0.35);
    ASSERT_NE(layer->panel_finish, nullptr) << "the result panel 0.8 s after the skip";
    EXPECT_TRUE(layer->panel_finish->passed);
    // The result is already recorded, so neither another finish call nor another tap may play the
    // win sound again.
    game->do_finish_dialog_show();
    layer->on_tap_continue();
    EXPECT_EQ(sounds("music/sound_succ.mp3"), 1) << "recorded once";
}

TEST_F(SuccessRunTest, ATapDuringTheWaitLeavesTheBoardAloneWhenTheBonusLoopWouldBegin) {
    cell(2, 2).tool = 4;
    redraw(2, 2);
    manager().moves_left = 5;
    meet_targets();
    game->succ_running = true;
    game->do_finish_succ();
    // Stops inside the 2.5 s wait, after the target animation. The 3 s that follow the tap run
    // past the moment of re-entry, so a loop that ignored the recorded result would set off the
    // tool at (2, 2) and turn the five moves into line tools.
    run_for(0.05 + layer->panel_up->of_get_finish_last_target_dual());
    layer->on_tap_continue();
    run_for(3.0);
    EXPECT_FALSE(cell(2, 2).activated) << "no tool goes off after the result is recorded";
    EXPECT_EQ(active_line_tools(), 0);
    EXPECT_EQ(sounds("music/sound_succ.mp3"), 1);
}

TEST_F(SuccessRunTest, WinAnalyticsOnceAndAfterAContinueOfferOnTheFailChannel) {
    struct Case {
        int continues;
        int code;
        const char* channel;
    } cases[] = {{0, 102, "of_umeng_succ"}, {1, 130, "of_umeng_fail"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.continues);
        plat::Registry::clear_calls();
        // succ_tracked is what makes the second call below do nothing. It has to be reset here, or
        // the first case would silence the next.
        game->succ_tracked = false;
        manager().continue_count = k.continues;
        game->do_finish_succ_umeng();
        game->do_finish_succ_umeng();
        EXPECT_EQ(level_codes(), std::vector<int>{k.code});
        EXPECT_EQ(plat::Registry::count(k.channel), 1u);
        EXPECT_EQ(plat::Registry::count(k.continues == 0 ? "of_umeng_fail" : "of_umeng_succ"), 0u);
    }
}

// The targets are not met, so the same do_finish_dialog_show that records wins takes the loss
// path. The level code changes at the second continue, whereas for a win one continue is enough to
// change it.
TEST_F(SuccessRunTest, ALossUsesOneLifeSavesTheWalletAndHandsOver) {
    struct Case {
        int continues;
        int code;
    } cases[] = {{0, 103}, {1, 103}, {2, 131}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.continues);
        // Dropping the old panel makes the later non-null check prove that this case created its
        // own.
        layer->panel_finish.reset();
        game->result_shown = false;
        plat::Registry::clear_calls();
        eng::Journal::clear();
        manager().continue_count = k.continues;
        const long lives = manager().magic->pub_life;
        game->do_finish_dialog_show();
        game->do_finish_dialog_show();
        EXPECT_EQ(manager().magic->pub_life, lives - 1);
        // Loading a separate TiloMagic reads the stored wallet, which proves the life was saved
        // and not just taken from the object in memory.
        TiloMagic saved;
        saved.of_load();
        EXPECT_EQ(saved.pub_life, lives - 1);
        EXPECT_EQ(sounds("music/sound_gameover.mp3"), 1);
        EXPECT_EQ(level_codes(), std::vector<int>{k.code});
        ASSERT_NE(layer->panel_finish, nullptr) << "a loss hands over at once";
        EXPECT_FALSE(layer->panel_finish->passed);
        EXPECT_EQ(records("T09").size(), 1u);
        run_for(0.15);
        EXPECT_FLOAT_EQ(game->node_board->position().x, 2 * manager().visible_size.width);
        // Refills the lives so that the losses of earlier cases do not add up and leave a later
        // one without a life to use.
        manager().magic->pub_life = 5;
    }
}

class ResultRecordTest : public tk::LevelStage {
protected:
    // Returns null on failure because the ASSERT macros work only in functions that return void.
    // Each caller has to assert the pointer before using it.
    LayerGame* open_level(int n) {
        if (!start_level(n)) return nullptr;
        LayerGame* layer = open_scene();
        if (layer == nullptr) return nullptr;
        // Stops what opening the scene started on the layer and the board, so that only the
        // result's own actions run when the test ticks.
        layer->stop_all_actions();
        layer->panel_game->node_board->stop_all_actions();
        plat::Registry::clear_calls();
        return layer;
    }
    // Puts the outcome straight into the target and records it. The goals must be met before the
    // call, because do_finish_dialog_show decides from them whether this is a win.
    void win(LayerGame* layer, int64_t score, int64_t stars) {
        for (const auto& single : g->target->of_get_target_list())
            *single->progress = *single->goal;
        g->target->score_best = score;
        g->target->stars = stars;
        layer->panel_game->do_finish_dialog_show();
    }
    // Joins the first two arguments with a bar, so one string carries both a code and its payload,
    // as in "T09|" followed by the record. A call with one argument gives just that text.
    static std::vector<std::string> texts_of(const std::string& method) {
        std::vector<std::string> out;
        for (const eng::BridgeCall& call : plat::Registry::calls_of(method))
            out.push_back(call.args.at(0).text +
                          (call.args.size() > 1 ? "|" + call.args.at(1).text : ""));
        return out;
    }
};

TEST_F(ResultRecordTest, AWinSavesStarsAndBestScoreOpensTheNextLevelAndHandsOverAfterTheBanner) {
    LayerGame* layer = open_level(1);
    ASSERT_NE(layer, nullptr);
    win(layer, 4321, 0);
    EXPECT_EQ(g->target->stars, 1) << "a win has at least one star";
    EXPECT_TRUE(eng::Journal::contains("layout", "csb_effect1/effect_win_bonustime.csb"));
    EXPECT_EQ(layer->panel_finish, nullptr);
    plat::tick(181);
    ASSERT_NE(layer->panel_finish, nullptr);
    EXPECT_EQ(texts_of("of_SarvoAnalysis_more_log").back().substr(0, 4), "T09|");

    // A lower result never lowers what the list keeps.
    layer->panel_game->result_shown = false;
    // 100 is below the stored 4321, so this second win must leave the best score as it was. Levels
    // count from 1 and points from 0, so level 1 is of_point(0).
    win(layer, 100, 1);
    EXPECT_EQ(g->stage->of_point(0)->best_score, 4321);

    // What the list saved, read back as a level start reads it.
    manager().of_init_model("001");
    ASSERT_GE(g->stage->of_count(), 2);
    EXPECT_EQ(g->stage->of_point(0)->best_score, 4321);
    EXPECT_EQ(g->stage->of_point(0)->stars, 1);
    EXPECT_TRUE(g->stage->of_point(1)->opened);
}

TEST_F(ResultRecordTest, FirstWinMilestonesAndTheLevel35RecordOnlyWhileTheBestScoreIsZero) {
    // Level 5 has both a milestone log and an achievement, 183 has the log alone, 35 has only its
    // T0A_F record, and 6 is the control that sends none of them.
    struct Case {
        int level;
        std::vector<std::string> appflyer, achievement;
        size_t t0a_f;
    } cases[] = {
        {5, {"af_level_5"}, {"5"}, 0},
        {35, {}, {}, 1},
        {183, {"af_level_183"}, {}, 0},
        {6, {}, {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        LayerGame* layer = open_level(1);
        ASSERT_NE(layer, nullptr);
        // A list long enough for the level, which is played as level 1's board.
        while (g->stage->of_count() < k.level) g->stage->points.push_back(TiloStagePoint());
        g->current_level = k.level;
        // The first pass stores 5000 as the level's best score, so the second is no longer a first
        // win and must send nothing, although it is played identically.
        for (int pass = 0; pass < 2; ++pass) {
            plat::Registry::clear_calls();
            layer->panel_game->result_shown = false;
            win(layer, 5000, 2);
            const bool first = pass == 0;
            EXPECT_EQ(texts_of("of_appflyer_level_log"),
                      first ? k.appflyer : std::vector<std::string>{});
            EXPECT_EQ(texts_of("of_firebase_achievement_log"),
                      first ? k.achievement : std::vector<std::string>{});
            size_t t0a_f = 0;
            for (const std::string& text : texts_of("of_SarvoAnalysis_more_log"))
                if (text.rfind("T0A_F|U:", 0) == 0) ++t0a_f;
            EXPECT_EQ(t0a_f, first ? k.t0a_f : 0u) << "pass " << pass;
        }
        // Closes the scene and gives it two ticks to go before the next case opens its own.
        layer->do_close(false);
        plat::tick(2);
    }
}

TEST_F(ResultRecordTest, SideModeResultFollowsTheOutcome) {
    LayerGame* layer = open_level(1);
    ASSERT_NE(layer, nullptr);
    g->mode_id = "003";
    // No target is met at this point, so the first call is a loss and gives 0. Resetting
    // result_shown lets the same board record a win next, which must overwrite it with 1.
    layer->panel_game->do_finish_dialog_show();
    EXPECT_EQ(g->third_model_result, 0);
    layer->panel_game->result_shown = false;
    win(layer, 10, 1);
    EXPECT_EQ(g->third_model_result, 1);
}

}  // namespace
