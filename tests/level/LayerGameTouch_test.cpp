// Touch routing, clock and pause of the level scene: the double tap and what cancels it, the one
// move a drag sends, the guided booster's refusal, the clock's countdown and sounds, the refused
// pauses and the coins of tap-to-continue.

#include "level/LayerGame.h"

#include "board/TiloScreen.h"
#include "engine/Clock.h"
#include "engine/Journal.h"
#include "level/PanelUp.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"
#include "platform/Drive.h"
#include "platform/Registry.h"
#include "play/PanelGame.h"
#include "support/PlayBoard.h"

#include <functional>
#include <string>

namespace {

// No board index is negative, so this value can't equal a tapped cell. The tests read it from
// last_tap_cell as "no first tap is remembered".
const CellPoint kNoCell(-100, -100);

class LayerGameTouchTest : public tk::PlayBoard {
protected:
    // Row 0 becomes 1 1 0 2 0 with a 1 above its third cell: swapping (0, 2) up makes three 1s.
    void open_matchable() {
        open_board(5, 5, [&] {
            cell(0, 0).symbol = 1;
            cell(0, 1).symbol = 1;
            cell(0, 2).symbol = 0;
            cell(1, 2).symbol = 1;
        });
    }
    // World distance of the scene's drag threshold (0.1 cell in view points over the UI scale).
    float drag_threshold() const { return 0.1f * game->cell_height * g->ui_scale; }
};

TEST_F(LayerGameTouchTest, TwoTapsWithinTwentyEightHundredthsMakeADoubleTap) {
    // The limit is exclusive: 0.27 s apart still pairs the taps, exactly 0.28 s does not.
    struct Case {
        double apart;
        bool double_tap;
    } cases[] = {{0.27, true}, {0.28, false}, {0.5, false}};
    for (const Case& c : cases) {
        open_board();
        tap_cell(2, 2);
        eng::Clock::advance(c.apart);
        tap_cell(2, 2);
        // A double tap on a plain tile is a refused move: the board bounces and locks.
        EXPECT_EQ(game->touch_lock, c.double_tap) << c.apart;
        // A completed pair forgets its cell. A tap that came too late is remembered itself, so (2,
        // 2) stays as the possible first half of another pair.
        EXPECT_EQ(layer->last_tap_cell == kNoCell, c.double_tap) << c.apart;
        layer->remove_from_parent(true);
    }
}

TEST_F(LayerGameTouchTest, AThirdQuickTapIsNoSecondDoubleTap) {
    open_board();
    tap_cell(2, 2);
    eng::Clock::advance(0.1);
    tap_cell(2, 2);
    EXPECT_EQ(layer->last_tap_cell, kNoCell);
    // The double tap left the board locked. Unlocking it here lets the third tap through, and
    // makes the lock checked at the end speak for that tap alone.
    game->touch_lock = false;
    eng::Clock::advance(0.1);
    tap_cell(2, 2);
    // Only 0.1 s has passed, but the pair before cleared the remembered cell, so this tap counts
    // as a new first tap.
    EXPECT_EQ(layer->last_tap_cell, CellPoint(2, 2));
    EXPECT_FALSE(game->touch_lock);
}

TEST_F(LayerGameTouchTest, AFingerThatWanderedIsNeverHalfOfADoubleTap) {
    // Dragging the right-hand column off the board is refused quietly, without a lock.
    open_board();
    down(at(2, 4));
    move(at(2, 4, 0, 0.2f));
    up(at(2, 4, 0, 0.2f));
    EXPECT_EQ(layer->last_tap_cell, kNoCell);
    EXPECT_FALSE(game->touch_lock);
    // 0.1 s is well inside the 0.28 s limit and the cell is the same, so time and place would both
    // allow a pair. What prevents it is that the dragged touch left no remembered cell.
    eng::Clock::advance(0.1);
    tap_cell(2, 4);
    EXPECT_FALSE(game->touch_lock) << "no double tap";
    EXPECT_EQ(layer->last_tap_cell, CellPoint(2, 4));
}

TEST_F(LayerGameTouchTest, ADragSendsOneMoveWhenItReachesATenthOfACell) {
    open_matchable();
    const eng::Vec2 start = at(0, 2);
    down(start);
    // 0.95 and 1.05 of the threshold bracket it closely: the first move leaves the touch waiting
    // with its one cell selected, the second sends the swap up to (1, 2).
    move(start + eng::Vec2(0, 0.95f * drag_threshold()));
    EXPECT_EQ(game->selected_cells.size(), 1u) << "not far enough yet";
    EXPECT_TRUE(layer->drag_pending);
    move(start + eng::Vec2(0, 1.05f * drag_threshold()));
    EXPECT_FALSE(layer->drag_pending);
    EXPECT_EQ(g->moves_left, 19) << "the swap goes at once";
    // Without the lock, the rest of the drag could be refused only because drag_pending is already
    // spent. A second swap would bring moves_left to 18.
    game->touch_lock = false;
    move(at(1, 2));
    up(at(1, 2));
    EXPECT_EQ(g->moves_left, 19) << "one move per touch";
}

TEST_F(LayerGameTouchTest, ALiftBeforeTheThresholdSendsTheMoveAtTheLift) {
    open_matchable();
    down(at(0, 2));
    EXPECT_TRUE(layer->drag_pending);
    // No move event comes between the touch and the lift, so the direction, from (0, 2) up to (1,
    // 2), has to be worked out from the lift's own position.
    up(at(1, 2));
    EXPECT_EQ(g->moves_left, 19);
    EXPECT_FALSE(layer->drag_pending);
}

TEST_F(LayerGameTouchTest, AGuidedBoosterInStockButNotSelectedRefusesBoardTouches) {
    open_board();
    g->screen->helping_magic_gaming = "hammer";
    TiloMagicOneCsb* hammer = g->magic->of_get_magic("hammer");
    // In stock but not selected is the state that blocks the board: the player has to pick the
    // guided booster first. The refusal must leave no pending drag behind.
    hammer->own_count = 2;
    hammer->free_count = 0;
    hammer->selected = false;
    down(at(2, 2));
    up(at(2, 2));
    EXPECT_FALSE(layer->drag_pending);
    EXPECT_EQ(sounds("music/sound_switch.mp3"), 0) << "the board never heard the touch";

    // With both counts at 0 the guide can't be followed. The same touch then clears the guide's
    // name and goes on to the board, where it selects its cell.
    hammer->own_count = 0;
    eng::Clock::advance(1);  // no double tap
    down(at(2, 2));
    EXPECT_TRUE(g->screen->helping_magic_gaming.empty()) << "none in stock: the guide ends";
    EXPECT_EQ(game->selected_cells.size(), 1u);
}

TEST_F(LayerGameTouchTest, TheClockCountsDownWithItsWarningsAndDecidesAtZero) {
    open_board(5, 5, [&] {
        // No moves and a time_total above zero make this a level played against the clock.
        g->moves_total = 0;
        g->moves_left = 0;
        g->time_total = 60;
        g->time_left = 11;
    });
    const int64_t tracked = g->ravik_track->track_time_used;
    // At 60 frames a second, 59 frames stop one short of the first countdown step, and the next
    // single frame completes it.
    tk::tick(59);  // the start ran right after the scene's first frame
    EXPECT_EQ(g->time_left, 11) << "the first tick comes 1 s after the start";
    tk::tick(1);
    EXPECT_EQ(g->time_left, 10);
    EXPECT_EQ(g->time_used, 1);
    EXPECT_EQ(sounds("music/sound_time_out.mp3"), 1);
    EXPECT_EQ(sounds("music/sound_warning.mp3"), 0);
    // Nine seconds take the clock from 10 to 1. The time-out sound came once at 10, the warning
    // comes at each value from 9 down to 1, which makes nine, and zero adds none.
    tk::tick(9 * 60);
    EXPECT_EQ(g->time_left, 1);
    EXPECT_EQ(sounds("music/sound_warning.mp3"), 9);
    EXPECT_TRUE(layer->input_enabled);
    tk::tick(60);
    EXPECT_EQ(g->time_left, 0);
    EXPECT_FALSE(layer->input_enabled) << "the time-out is decided";
    tk::tick(120);
    EXPECT_EQ(g->time_left, 0) << "no counting without input";
    EXPECT_EQ(sounds("music/sound_warning.mp3"), 9);
    // The frames add up to 59 + 1 + 540 + 60 + 120 = 780, or 13 s. Two of those seconds come after
    // the time-out, so the tracked time runs on while the countdown stands.
    EXPECT_EQ(g->ravik_track->track_time_used, tracked + 13) << "the seconds played always count";
}

TEST_F(LayerGameTouchTest, PauseIsRefusedWhileTheBoardIsBusyOrTheLevelIsOver) {
    struct Case {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"input off", [&] { layer->input_enabled = false; }},
        {"board locked", [&] { game->touch_lock = true; }},
        {"success run", [&] { game->succ_running = true; }},
        {"time over", [&] { game->time_over_done = true; }},
        {"last move used", [&] { g->moves_left = 0; }},
        {"no time left",
         [&] {
             // time_left is 0 on a level without a clock too, so time_total has to be above zero
             // for this to mean that time ran out.
             g->time_total = 30;
             g->time_left = 0;
         }},
        {"tutorial", [&] { g->screen->has_help = true; }},
    };
    for (const Case& c : cases) {
        open_board();
        c.set();
        // The first case turns input off itself, so the check is that the refused pause leaves the
        // flag as it was, not that it is true.
        const bool input = layer->input_enabled;
        EXPECT_FALSE(layer->of_can_touch_button()) << c.name;
        layer->do_pause();
        plat::key_release(eng::KeyCode::kBack);
        EXPECT_EQ(layer->input_enabled, input) << c.name;
        EXPECT_TRUE(plat::Registry::calls_of("of_pause_game").empty()) << c.name;
        layer->remove_from_parent(true);
    }
}

TEST_F(LayerGameTouchTest, TheBackKeyPausesAnIdleBoard) {
    open_board();
    g->moves_left = 7;
    EXPECT_TRUE(layer->of_can_touch_button());
    plat::key_release(eng::KeyCode::kMenu);
    EXPECT_TRUE(layer->input_enabled) << "other keys do nothing";
    plat::key_release(eng::KeyCode::kBack);
    EXPECT_FALSE(layer->input_enabled);
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), 1);
    EXPECT_EQ(plat::Registry::calls_of("of_pause_game").size(), 1u);
    // Pausing copies the moves left into remaining_count; the 7 set above makes the copied value
    // recognisable.
    EXPECT_EQ(g->remaining_count, 7);
    const int64_t left = g->moves_left;
    tk::tick(120);
    EXPECT_EQ(g->moves_left, left);
}

TEST_F(LayerGameTouchTest, TapToContinuePaysWhatTheBonusRunWouldHave) {
    struct Case {
        const char* name;
        // With a time_total the seconds decide and the moves are ignored: 7 s and 5 moves pay 3
        // for the time, not 5. Nine seconds also give 9 / 3 = 3. The bomb and the colour bomb add
        // 2 each.
        int64_t time_total, time_left, moves_left;
        bool never_passed;
        int64_t coins;
    } cases[] = {
        {"moves: 5 left, a bomb and a colour bomb", 0, 0, 5, true, 5 + 2 + 2},
        // Seven seconds become ceil(7 / 3) = 3 line tools of one coin each.
        {"time: 7 s left, a bomb and a colour bomb", 60, 7, 5, true, 3 + 2 + 2},
        {"time: 9 s left", 60, 9, 0, true, 3 + 2 + 2},
        {"passed before", 0, 0, 5, false, 0},
    };
    for (const Case& c : cases) {
        open_board(5, 5, [&] {
            cell(1, 1).tool = 4;
            cell(2, 2).symbol = 8;
            cell(2, 2).tool = 5;
        });
        g->time_total = c.time_total;
        g->time_left = c.time_left;
        g->moves_left = c.moves_left;
        g->level_never_passed = c.never_passed;
        // The counter starts at 10 on a level never passed (the top panel's own rule).
        const int64_t before = layer->panel_up->coin_counter;
        layer->on_tap_continue();
        EXPECT_TRUE(layer->skip_to_result) << c.name;
        EXPECT_EQ(layer->panel_up->coin_counter - before, c.coins) << c.name;
        // The mark gives the clearing pass a tile to work on, so the symbol checked below shows
        // that the pass was skipped once skip_to_result was set.
        g->screen->cell_clears[0][0].of_add_reason(1);
        game->do_clear(1);
        EXPECT_EQ(cell(0, 0).symbol, 0) << c.name << ": the passes stop";
        layer->remove_from_parent(true);
    }
}

}  // namespace
