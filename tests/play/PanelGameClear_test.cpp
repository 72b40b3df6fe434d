// The clear pass driver: the hold that stops a pass, the batches of pending activations and the
// wait after each, the activations a cleared tool queues, the pass sound by cascade count, the
// bonus items and the hand-over to falling.

#include "play/PanelGame.h"

#include "board/TiloRadio.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/BitmapText.h"
#include "engine/Clock.h"
#include "engine/Journal.h"
#include "level/LayerGame.h"
#include "level/PanelUp.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "play/EffectGame.h"
#include "support/PlayBoard.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// Tests set up pending work straight on the screen: mark gives a cell a reason to be cleared, and
// pend queues a tool activation. Then they either run a whole pass with do_clear or call one of
// its steps, which leaves what that step queued in the lists to be looked at.
class PanelGameClearTest : public tk::PlayBoard {
protected:
    TiloScreen& screen() { return *g->screen; }
    void mark(int r, int c, ClearReason reason) {
        screen().cell_clears[r][c].of_add_reason(reason);
    }
    // Takes the colour from the cell, so the board must be open. The reference points at the entry
    // just added; use it to fill in the remaining fields before queuing another.
    ToolNeeding& pend(ToolDoingType kind, int r, int c) {
        ToolNeeding need(kind);
        need.point = CellPoint(r, c);
        need.color = cell(r, c).symbol;
        screen().tool_needs.push_back(need);
        return screen().tool_needs.back();
    }
    // Frames until the next pass of the chain starts (-1: none within 5 s).
    int frames_to_next_pass() {
        // The target's step counter goes up with each pass that really runs, so a change in it
        // shows the frame in which the next pass began.
        const auto steps = g->target->move_clear_steps;
        for (int frames = 1; frames <= 300; ++frames) {
            tk::tick(1);
            if (g->target->move_clear_steps != steps) return frames;
        }
        return -1;
    }
};

// While the hold count is above zero do_clear returns before it locks touch, empties a cell,
// counts a step or schedules another pass. The mark survives the hold, and the first pass after it
// clears the cell.
TEST_F(PanelGameClearTest, APassDuringThePieHoldDoesNothingAtAll) {
    open_board(6, 6);
    game->ii_count_stop_clearing = 1;
    mark(0, 0, 1);
    // An unchanged number of running actions shows that no later pass was put on the board node.
    const size_t steps = game->node_board->number_of_running_actions();
    game->do_clear(1);
    EXPECT_FALSE(game->touch_lock);
    EXPECT_EQ(cell(0, 0).symbol, 0);
    EXPECT_EQ(g->target->move_clear_steps, 0);
    EXPECT_EQ(game->node_board->number_of_running_actions(), steps);

    game->of_reduce_ii_count_stop_clearing_count();
    game->do_clear(1);
    EXPECT_TRUE(game->touch_lock);
    EXPECT_EQ(cell(0, 0).symbol, -1);
}

// At 60 frames a second the waits are 0.2 s for a line or bomb, 1.7 s for a colour bomb, 1.2 s for
// fish and 0.4 s for the pair. Each case queues a single kind, so the wait measured is that kind's
// own.
TEST_F(PanelGameClearTest, EachBatchWaitsItsOwnDelayBeforeTheNextPass) {
    struct Case {
        const char* name;
        // Queued through a function because the activation must go onto the board that open_board
        // makes for this case, not the one before.
        std::function<void()> queue;
        int frames;
    } cases[] = {
        {"row line", [&] { pend(1, 2, 2); }, 12},
        {"bomb", [&] { pend(4, 2, 2); }, 12},
        {"colour bomb", [&] { pend(9, 2, 2).same_color = 1; }, 102},
        {"fish",
         [&] {
             ToolNeeding& fish = pend(13, 2, 2);
             fish.fish_color = 1;
             // A fish flies to cells chosen beforehand, so an entry made by hand needs its aim
             // filled in.
             fish.fish_aims = {CellPoint(5, 5)};
         },
         72},
        {"colour-bomb pair",
         [&] {
             // The pair has a place of its own beside tool_needs and holds one entry at most, with
             // the aims of both bombs already chosen.
             screen().tool_need_same_same = std::make_unique<ToolNeeding>(12);
             screen().tool_need_same_same->point = CellPoint(2, 2);
             screen().tool_need_same_same->point2 = CellPoint(2, 2);
             screen().tool_need_same_same->point3 = CellPoint(2, 3);
             screen().tool_need_same_same->pair_aims = {CellPoint(4, 4), CellPoint(5, 5)};
         },
         24},
    };
    for (const Case& c : cases) {
        open_board(6, 6);
        c.queue();
        game->do_clear(1);
        EXPECT_EQ(frames_to_next_pass(), c.frames) << c.name;
        layer->remove_from_parent(true);
    }
}

// The first blast does not remove the entry but turns it from kind 7 into kind 8 at stage 2, so
// the next pass finds it again. After 12 frames (0.2 s) that pass blasts a second time, drops the
// entry and waits 45 frames (0.75 s).
TEST_F(PanelGameClearTest, ABombWithLineBlastsTwiceAndTheSecondBlastWaitsLonger) {
    open_board(6, 6);
    pend(7, 2, 2).stage = 1;
    game->do_clear(1);
    ASSERT_EQ(screen().tool_needs.size(), 1u) << "kept for its second blast";
    EXPECT_EQ(screen().tool_needs[0].doing, 8);
    EXPECT_EQ(screen().tool_needs[0].stage, 2);
    EXPECT_EQ(frames_to_next_pass(), 12);
    EXPECT_TRUE(screen().tool_needs.empty()) << "the second blast removes it";
    EXPECT_EQ(frames_to_next_pass(), 45);
}

TEST_F(PanelGameClearTest, ABatchRunsLastQueuedFirstAndBombsShakeTheBoardOnceInTwoSeconds) {
    open_board(6, 6);
    pend(1, 0, 0);
    pend(4, 3, 3);
    pend(9, 5, 5).same_color = 2;
    const double before = game->last_shake_time;
    // Moves the clock past the 2 s limit, so that the first bomb is free to shake the board.
    eng::Clock::advance(3);
    // Batch 1 takes lines and bombs and returns how many it started. The colour bomb belongs to
    // batch 3, so it stays queued.
    EXPECT_EQ(game->do_tool_need_doing_new(1), 2);
    ASSERT_EQ(screen().tool_needs.size(), 1u) << "the colour bomb waits for its own batch";
    EXPECT_EQ(screen().tool_needs[0].doing, 9);
    EXPECT_GT(game->last_shake_time, before);
    const double shook = game->last_shake_time;
    pend(4, 1, 1);
    EXPECT_EQ(game->do_tool_need_doing_new(1), 1);
    EXPECT_EQ(game->last_shake_time, shook) << "no second shake within 2 s";
    // Batch 2 has nothing of its own to run and leaves the colour bomb in the list.
    EXPECT_EQ(game->do_tool_need_doing_new(2), 0);
    EXPECT_EQ(game->do_tool_need_doing_new(3), 1);
    EXPECT_EQ(game->do_tool_need_doing_new(3), 0) << "an empty list starts nothing";
}

// Calls do_clear_symbol alone, because a whole pass would go on to run the queue it fills. Most
// tools end up in tool_needs, a wheel in a list of its own, and a fresh bomb stays on the board in
// its second state.
TEST_F(PanelGameClearTest, AClearedToolQueuesItsActivation) {
    struct Case {
        const char* name;
        int tool, symbol, bomb_state, wheel;
        ClearReason reason;
        // Kinds expected in tool_needs, in queue order. A bomb is checked in a branch of its own,
        // which does not read this list.
        std::vector<ToolDoingType> pending;  // last queued last
        int fish, wheels;
    } cases[] = {
        {"row line", 1, 2, 0, 0, 1, {1}, 0, 0},
        {"column line", 2, 2, 0, 0, 1, {2}, 0, 0},
        {"fresh bomb", 4, 2, 1, 0, 1, {}, 0, 0},  // survives its first blast: see below
        {"colour bomb", 5, 8, 0, 0, 1, {9}, 0, 0},
        {"single fish", 6, 2, 0, 0, 1, {13, 5}, 1, 0},
        {"fish of a fish pair", 6, 2, 0, 0, 7, {13, 4}, 3, 0},
        {"wheel", 7, 8, 0, 2, 1, {}, 0, 1},
    };
    for (const Case& c : cases) {
        // The cell is set in the callback, so the tool is already in place when the board is
        // shown.
        open_board(6, 6, [&] {
            cell(2, 2).symbol = c.symbol;
            cell(2, 2).tool = c.tool;
            cell(2, 2).bomb_state = c.bomb_state;
            cell(2, 2).wheel_tool = c.wheel;
        });
        mark(2, 2, c.reason);
        std::vector<CellPoint> eggs, lucks;
        game->do_clear_symbol(eggs, lucks);
        std::vector<ToolDoingType> kinds;
        for (const ToolNeeding& n : screen().tool_needs) kinds.push_back(n.doing);
        if (c.tool == 4) {
            // A fresh bomb goes to its second state and is queued as a bomb.
            EXPECT_EQ(cell(2, 2).bomb_state, 2) << c.name;
            EXPECT_EQ(kinds, std::vector<ToolDoingType>{4}) << c.name;
        } else {
            EXPECT_EQ(kinds, c.pending) << c.name;
        }
        if (c.fish > 0) {
            ASSERT_FALSE(screen().tool_needs.empty());
            // The fish entry is queued ahead of the other one, so it is at index 0. Reason 7, a
            // fish from a pair, sends three fish where a plain one sends a single fish, each with
            // its own aim and sprite.
            EXPECT_EQ(screen().tool_needs[0].fish_count, c.fish) << c.name;
            EXPECT_EQ(screen().tool_needs[0].fish_aims.size(), static_cast<size_t>(c.fish));
            EXPECT_EQ(screen().tool_needs[0].sprites.size(), static_cast<size_t>(c.fish))
                << c.name << ": the fish wait on the cell";
        }
        EXPECT_EQ(screen().tool_needs_wheel.size(), static_cast<size_t>(c.wheels)) << c.name;
        if (c.wheels > 0) {
            // The kind depends on the tool the wheel carries; tool 2 gives 21.
            EXPECT_EQ(screen().tool_needs_wheel[0].doing, 21) << "wheel carrying tool 2";
            EXPECT_NE(screen().tool_needs_wheel[0].wheel_node, nullptr);
        }
        layer->remove_from_parent(true);
    }
}

// A sound plays when the cascade count differs from the one last sounded: 2 after 0 plays combo 2,
// 6 plays combo 5, and 2 after 2 is silent. With no cascade the clear-box sound needs a plain
// match, reason 1, and a line blast does not count as one. The count is stored after the pass
// whether or not anything sounded.
TEST_F(PanelGameClearTest, ThePassSoundFollowsTheCascadeCount) {
    struct Case {
        const char* name;
        int cascades, last_level;
        ClearReason reason;
        const char* sound;  // "" none
    } cases[] = {
        {"plain match, no cascade", 0, 0, 1, "music/sound_clear_box.mp3"},
        {"second cascade", 2, 0, 1, "music/sound_combo2.mp3"},
        {"sixth cascade", 6, 1, 1, "music/sound_combo5.mp3"},
        {"same cascade again", 2, 2, 1, ""},
        {"a line blast is no plain match", 0, 0, 3, ""},
    };
    for (const Case& c : cases) {
        open_board(6, 6);
        g->target->move_combo_count = c.cascades;
        game->combo_sound_level = c.last_level;
        for (int col = 0; col < 3; ++col) mark(0, col, c.reason);
        game->do_clear(1);
        int played = 0;
        std::string heard;
        // A pass may journal other sounds as well, so only the two kinds under test are counted.
        for (const std::string& text : eng::Journal::texts("sound"))
            if (text.find("sound_clear_box") != std::string::npos ||
                text.find("sound_combo") != std::string::npos) {
                ++played;
                heard = text;
            }
        if (*c.sound == '\0') {
            EXPECT_EQ(played, 0) << c.name << ": " << heard;
        } else {
            EXPECT_EQ(played, 1) << c.name;
            EXPECT_EQ(heard, std::string("play ") + c.sound) << c.name;
        }
        EXPECT_EQ(game->combo_sound_level, c.cascades) << c.name;
        EXPECT_EQ(g->target->move_cells_cleared, 3) << c.name;
        layer->remove_from_parent(true);
    }
}

TEST_F(PanelGameClearTest, BonusItemsAddTimeOrMovesAndClearedChocolateResetsItsCounters) {
    // Tool 9 is worth five moves and tool 8 five seconds. Both pay out when their cell is cleared.
    open_board(6, 6, [&] {
        cell(1, 1).tool = 9;
        cell(1, 2).tool = 8;
        cell(3, 3).symbol = 10;
        cell(3, 3).chocolate = 1;
    });
    // The counters start above zero so that the reset by the cleared chocolate can be seen.
    game->chocolate_idle_moves = 2;
    game->chocolate_hit_moves = 3;
    g->time_left = 0;
    mark(1, 1, 1);
    mark(1, 2, 1);
    mark(3, 3, 1);
    std::vector<CellPoint> eggs, lucks;
    game->do_clear_symbol(eggs, lucks);
    EXPECT_EQ(g->moves_left, 25);
    EXPECT_EQ(g->moves_added, 5);
    EXPECT_EQ(g->time_left, 5);
    EXPECT_EQ(sounds("music/sound_starshow.mp3"), 1)
        << "the same sound twice in one instant plays once";
    EXPECT_EQ(cell(3, 3).symbol, -1);
    EXPECT_EQ(game->chocolate_idle_moves, 0);
    EXPECT_EQ(game->chocolate_hit_moves, 0);
    // Each cleared cell is stamped with the time of its clear; a cell not cleared keeps zero.
    EXPECT_DOUBLE_EQ(game->last_clear_time[1][1], eng::Clock::now());
    EXPECT_EQ(game->last_clear_time[0][0], 0.0);
}

// Three tiles of colour 1 are cleared. A stone of that colour goes from 10 hits to 7 and a
// covering from a need of 5 to 2, and with both on the board each gets the full three. Colour 2
// changes neither.
TEST_F(PanelGameClearTest, APassFeedsChargeStonesAndCoveringsFromEachTileOfTheirColourItClears) {
    struct Case {
        const char* name;
        bool stone;
        bool covering;
        int colour;  // of the stone and the covering
        int hits_after;
        int need_after;
    } cases[] = {
        {"a charge stone alone", true, false, 1, 7, 5},
        {"a covering alone", false, true, 1, 10, 2},
        {"both", true, true, 1, 7, 2},
        {"both of another colour", true, true, 2, 10, 5},
    };
    for (const Case& c : cases) {
        open_board(6, 6, [&] {
            for (int col = 0; col < 3; ++col) cell(0, col).symbol = 1;
            if (c.stone) {
                TiloCell& k = cell(5, 5);
                k.symbol = 9;
                k.subtype = 40;
                k.stone_color = c.colour;
                k.hits = 10;
            }
            if (c.covering) {
                TiloCell& k = cell(4, 0);
                k.covering = 1;
                // The covering is one cell in size, so this cell is its anchor, the one whose need
                // is counted down.
                k.covering_anchor = 1;
                k.covering_row = 4;
                k.covering_col = 0;
                k.covering_height = 1;
                k.covering_width = 1;
                k.covering_kind = c.colour;
                k.covering_need = 5;
            }
        });
        for (int col = 0; col < 3; ++col) mark(0, col, 1);
        std::vector<CellPoint> eggs, lucks;
        game->do_clear_symbol(eggs, lucks);
        // Without a stone the cell keeps its default of no hits.
        EXPECT_EQ(cell(5, 5).hits, c.stone ? c.hits_after : 0) << c.name;
        EXPECT_EQ(cell(4, 0).covering_need, c.covering ? c.need_after : 0) << c.name;
        layer->remove_from_parent(true);
    }
}

TEST_F(PanelGameClearTest, AfterAPassTheTopPanelShowsTheScoreMovesAndTimeItLeaves) {
    open_board(6, 6, [&] {
        cell(1, 1).tool = 9;  // five more moves
        cell(1, 2).tool = 8;  // five more seconds
    });
    g->time_left = 30;
    // Written after the board opened, so the label can show this score only if the pass refreshes
    // it.
    g->target->progress[1] = 1234;  // the score so far, not shown yet
    for (int col = 0; col < 4; ++col) mark(1, col, 1);
    std::vector<CellPoint> eggs, lucks;
    game->do_clear_symbol(eggs, lucks);
    PanelUp& up = *layer->panel_up;
    ASSERT_NE(up.label_score, nullptr);
    // The cleared tiles may add points, so the label is compared with the score as it stands after
    // the pass.
    EXPECT_GE(g->target->progress[1], 1234);
    EXPECT_EQ(up.label_score->string(), std::to_string(g->target->progress[1]));
    EXPECT_EQ(up.label_moves->string(), std::to_string(g->moves_left));
    EXPECT_EQ(up.label_moves_left_added->string(), "5");
    // The clock started at 30 s and the item added 5.
    EXPECT_EQ(up.label_time->string(), panel_up_clock_text(35));
}

// The score goal's mark is ticked once at the pass's end: ticked when the pass took the score to
// the goal or beyond, as a tick after every cell would have, and left off when it fell short.
TEST_F(PanelGameClearTest, APassThatTakesTheScoreToItsGoalTicksTheScoreTarget) {
    const struct {
        const char* name;
        int64_t goal_above_start;  // the goal over the score before the pass
        bool ticked;
    } cases[] = {{"reached by the first cell", 1, true},
                 {"far beyond the pass", 1000000, false},
                 {"reached before the pass", 0, true}};
    for (const auto& c : cases) {
        // The target entry keeps a pointer to this value, so it lives outside the callback and
        // until the layer is removed at the end of the case.
        int64_t goal = 0;
        open_board(6, 6, [&] {
            // The target list is laid in the callback because the top panel builds its target
            // items from it while the board opens.
            g->target->progress[1] = 500;
            goal = 500 + c.goal_above_start;
            TiloTargetList& list = g->target->target_list;
            list.clear();
            auto score = std::make_unique<TiloTargetSingle>();
            score->icon = "target_score.png";
            score->goal = &goal;
            score->progress = &g->target->progress[1];
            list.push_back(std::move(score));
        });
        PanelUp& up = *layer->panel_up;
        ASSERT_EQ(up.target_items.size(), 1u) << c.name;
        TargetItem& item = up.target_items[0];
        ASSERT_NE(item.sp_right, nullptr) << c.name;
        ASSERT_NE(item.label_count, nullptr) << c.name;
        // Blanks the tick and the number first, so that what is seen afterwards was set by the
        // pass and not when the panel was built.
        item.sp_right->set_visible(false);
        item.label_count->set_string("");
        g->target->move_clear_steps = 1;  // each emptied tile scores 20 in the first step
        for (int col = 0; col < 4; ++col) mark(2, col, 1);
        std::vector<CellPoint> eggs, lucks;
        game->do_clear_symbol(eggs, lucks);
        // Four tiles at 20 points each: 500 + 80. A goal of 501 is passed by the first tile, and
        // one of 1000500 stays out of reach.
        EXPECT_EQ(g->target->progress[1], 580) << c.name;
        EXPECT_EQ(item.sp_right->visible(), c.ticked) << c.name;
        EXPECT_EQ(item.label_count->string(), std::to_string(goal)) << c.name;
        layer->remove_from_parent(true);
    }
}

// Clearing and hatching are two steps: do_clear_symbol empties the cells and collects where eggs
// and luck tools stood, and do_clear_break_eggs then works through those lists. Tool 11 is an egg
// and tool 12 a luck tool.
TEST_F(PanelGameClearTest, ClearedEggsHatchAndALuckToolWithCoinsPaysThemAndLeavesItsCellEmpty) {
    open_board(6, 6, [&] {
        cell(1, 1).tool = 11;
        cell(1, 3).tool = 12;
        cell(3, 3).tool = 12;
    });
    g->radio_egg = std::make_unique<TiloRadio>("", 5);
    g->radio_egg_good = std::make_unique<TiloRadio>("", 5);
    g->radio_egg_good->radio_coin_2 = 1;  // one in one: every luck tool carries two coins
    const long coins = g->magic->pub_money1;
    mark(1, 1, 1);
    mark(1, 3, 1);
    mark(3, 3, 12);  // a luck tool blown off by wind hatches nothing
    std::vector<CellPoint> eggs, lucks;
    game->do_clear_symbol(eggs, lucks);
    // These stop the test on a wrong count, since the next lines read the first entry.
    ASSERT_EQ(eggs.size(), 1u);
    ASSERT_EQ(lucks.size(), 1u);
    EXPECT_EQ(lucks[0], CellPoint(1, 3));
    game->do_clear_break_eggs(eggs, lucks);
    EXPECT_GE(cell(1, 1).symbol, 0) << "the egg hatched a tile";
    // A hatched tile takes one of the symbols 0 to 5.
    EXPECT_LE(cell(1, 1).symbol, 5);
    EXPECT_EQ(cell(1, 3).symbol, -1);
    EXPECT_EQ(g->magic->pub_money1, coins + 2);
}

// A finished pass hands over to falling by setting can_downing, but waits while a tile is pushed
// or a piece is in the air. Every new pass clears the flag at once, even with no cell marked.
TEST_F(PanelGameClearTest, TheHandOverWaitsForPushedTilesAndFlyingPieces) {
    open_board(6, 6);
    mark(0, 0, 1);
    tile(5, 5)->pushing = true;
    game->do_clear(1);
    tk::tick(29);
    EXPECT_FALSE(game->can_downing) << "a pushed tile holds the hand-over to 0.5 s";
    tk::tick(1);
    EXPECT_TRUE(game->can_downing);
    EXPECT_DOUBLE_EQ(game->downing_start_time, eng::Clock::now());

    tile(5, 5)->pushing = false;
    // Two pieces are in the air; each landing call below takes one off, and the fall may start
    // only at zero.
    game->flight_hold = 2;
    game->do_clear(1);
    EXPECT_FALSE(game->can_downing) << "every pass stops the fall";
    tk::tick(60);
    EXPECT_FALSE(game->can_downing);
    game->do_clear_factory_create_end_one();
    // Six frames are 0.1 s, time for more than one re-test, so a hand-over with one piece still
    // flying would show.
    tk::tick(6);
    EXPECT_FALSE(game->can_downing) << "one flight still on its way";
    game->do_clear_factory_create_end_one();
    tk::tick(3);
    EXPECT_TRUE(game->can_downing) << "re-tested every 0.05 s";
}

}  // namespace
