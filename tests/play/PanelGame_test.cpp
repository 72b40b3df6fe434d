// The board controller's state at construction, its timing convention and its hold counters.

#include "play/PanelGame.h"

#include "board/BoardText.h"
#include "engine/Clock.h"
#include "engine/Journal.h"
#include "play/EffectGame.h"
#include "support/LevelStage.h"
#include "testkit/Stage.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace {

// A 6 by 5 board with its scene open; unequal sides let a mix-up of rows and columns show in the
// size checks.
class PanelGameTest : public tk::LevelStage {
protected:
    void SetUp() override {
        LevelStage::SetUp();
        use_board(board_text::level(6, 5, ""));
        // The start's first clear pass would lock the board: these cases see it as built.
        manager().doclear_first = false;
        // Moves the clock on before the scene is built, so that a time field left at 0 cannot pass
        // for the build time.
        eng::Clock::advance(12.5);
        // Read right before opening: the defaults are compared with it exactly, so nothing may
        // advance the clock in between.
        built_at = eng::Clock::now();
        layer = open_scene();
        ASSERT_NE(layer, nullptr);
        game = &board(layer);
    }
    double built_at = 0;
    LayerGame* layer = nullptr;
    PanelGame* game = nullptr;
};

TEST_F(PanelGameTest, StartsIdleWithItsDefaults) {
    EXPECT_FALSE(game->touch_lock);
    EXPECT_FALSE(game->succ_running);
    EXPECT_FALSE(game->time_over_done);
    EXPECT_TRUE(game->can_fail);
    EXPECT_FALSE(game->result_shown);
    EXPECT_EQ(game->gift_box_kind, -1);
    EXPECT_FLOAT_EQ(game->line_cross_delay, 1.7f);
    EXPECT_FLOAT_EQ(game->rebuild_delay, 0);
    EXPECT_FLOAT_EQ(game->touch_begin_pos.x, -1);
    EXPECT_FLOAT_EQ(game->touch_begin_pos.y, -1);
    EXPECT_TRUE(game->selected_cells.empty());
    EXPECT_EQ(game->flight_hold, 0);
    EXPECT_EQ(game->need_stop_downing, 0);
    EXPECT_EQ(game->ii_count_stop_clearing, 0);
    EXPECT_FALSE(game->can_downing);
    EXPECT_FALSE(game->auto_clear_pending);
    EXPECT_EQ(game->layer_game, layer);
    EXPECT_DOUBLE_EQ(game->last_shake_time, built_at);
    EXPECT_DOUBLE_EQ(game->downing_start_time, built_at);
    EXPECT_DOUBLE_EQ(game->auto_clear_time, built_at);
    // Whole seconds, rounded down: a build time of 12.5 would give 12.
    EXPECT_EQ(game->start_time, static_cast<int64_t>(std::floor(built_at)));
    ASSERT_EQ(game->last_clear_time.size(), 6u);
    // One entry per cell, 6 rows of 5. These start at 0, unlike the time fields above, which start
    // at the build time.
    for (const auto& row : game->last_clear_time) {
        ASSERT_EQ(row.size(), 5u);
        for (double t : row) EXPECT_EQ(t, 0.0);
    }
    // Read from "csb_ui999/symbol/node_timerbomb_pos.csb", node "sp_pos".
    EXPECT_FLOAT_EQ(game->timer_bomb_pos.x, 86);
    EXPECT_FLOAT_EQ(game->timer_bomb_pos.y, 40);
    ASSERT_NE(game->effect_game, nullptr);
    // Effects run on the board's own node and reach the controller through a pointer back to it;
    // both links are set during construction.
    EXPECT_EQ(game->effect_game->run_node, game->node_board);
    EXPECT_EQ(game->effect_game->panel, game);
}

// A counter that fell to -1 would swallow the next raise: the hold would read 0 while something
// was still on its way.
TEST_F(PanelGameTest, HoldCountersNeverGoBelowZero) {
    // The counters differ in type and in the method that lowers them, so each row wraps its access
    // in functions and reads the value as int64_t.
    struct Counter {
        const char* name;
        std::function<int64_t()> value;
        std::function<void()> raise;
        std::function<void()> lower;
    } counters[] = {
        {"flight_hold", [&] { return game->flight_hold; }, [&] { ++game->flight_hold; },
         [&] { game->do_clear_factory_create_end_one(); }},
        {"need_stop_downing", [&] { return game->need_stop_downing; },
         [&] { ++game->need_stop_downing; }, [&] { game->of_reduce_need_stop_downing(); }},
        {"ii_count_stop_clearing", [&] { return int64_t{game->ii_count_stop_clearing}; },
         [&] { ++game->ii_count_stop_clearing; },
         [&] { game->of_reduce_ii_count_stop_clearing_count(); }},
    };
    for (const Counter& c : counters) {
        // The value runs 0, 0 after the early lower, 2 after two raises, 1, then 0, and stays 0
        // after one lower too many.
        c.lower();
        EXPECT_EQ(c.value(), 0) << c.name << " lowered at 0";
        c.raise();
        c.raise();
        c.lower();
        EXPECT_EQ(c.value(), 1) << c.name << ": two flights, one landed, still held";
        c.lower();
        c.lower();
        EXPECT_EQ(c.value(), 0) << c.name;
    }
}

// A tick is 1/60 s, so a 0.5 s delay ends on tick 30 and a 0.25 s delay on tick 15. Each delay is
// checked one tick early and again on its last tick.
TEST_F(PanelGameTest, StepsRunOnTheBoardAfterTheirDelay) {
    int runs = 0;
    ASSERT_NE(game->of_run_step(0.5f, [&] { ++runs; }), nullptr);
    // The step is an action of the board node, so it depends on that node running. The count of 1
    // also shows that the opened board had no action of its own there.
    EXPECT_EQ(game->node_board->number_of_running_actions(), 1u);
    tk::tick(29);
    EXPECT_EQ(runs, 0);
    tk::tick(1);
    EXPECT_EQ(runs, 1);
    // Another full second shows that the step does not repeat.
    tk::tick(60);
    EXPECT_EQ(runs, 1);

    // Drops the sounds logged earlier, so the empty check below concerns the delayed sound alone.
    eng::Journal::clear();
    game->of_play_sound_post(0.25f, "music/sound_no_swap.mp3");
    tk::tick(14);
    EXPECT_TRUE(eng::Journal::texts("sound").empty());
    tk::tick(1);
    ASSERT_EQ(eng::Journal::texts("sound").size(), 1u);
    // rfind with position 0 tests for a prefix, so the journal entry may carry more text after the
    // file name.
    EXPECT_EQ(eng::Journal::texts("sound")[0].rfind("play music/sound_no_swap.mp3", 0), 0u);

    game->touch_lock = true;
    // The lock is set by hand above; do_unlock, run as a delayed step, has to clear it.
    game->of_run_step(0.5f, [&] { game->do_unlock(); });
    tk::tick(30);
    EXPECT_FALSE(game->touch_lock);
}

class PanelGameAloneTest : public tk::GameStage {};

// With no scene and no board the node tree is still built, but the tile matrix has no rows. Even
// cell (0, 0) is then out of range: setting it up must do nothing harmful, and looking it up gives
// null, which callers have to expect.
TEST_F(PanelGameAloneTest, AControllerWithoutSceneOrBoardStillBuildsItsTree) {
    PanelGame game(nullptr);
    ASSERT_NE(game.node_board, nullptr);
    EXPECT_TRUE(game.sp_symbol_matrix.empty());
    game.of_init_symbol_single(0, 0);
    EXPECT_EQ(game.of_cell(0, 0), nullptr);
}

}  // namespace
