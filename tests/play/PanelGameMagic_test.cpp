// Boosters on the board: what each booster refuses (and keeps waiting for), what it marks, the
// carpet along the bomb booster's arms, the pair swap anywhere on the board, the delay before
// the booster's clear pass, and the bookkeeping of a booster that acted.

#include "play/PanelGame.h"

#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/Journal.h"
#include "level/LayerGame.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloTask.h"
#include "manager/TiloUser.h"
#include "support/PlayBoard.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Touches a small board with one booster selected and reads back the answer, the booster and the
// cells. A test opens the board, changing cells in the callback, then calls select and passes a
// cell to do_touch_apptype_1_magic. False means that the booster did not act and stays selected;
// true means that it acted. Where a clear follows, touch_lock is set at once, and the cells are
// emptied only after tk::tick has run through the delay. Two tests leave this path: one sends
// touch events, the other calls do_kill_bug directly.
class PanelGameMagicTest : public tk::PlayBoard {
protected:
    // Selects one booster with `own` pieces; "exchange" joins the wallet's map for the test, as
    // no button of the level selects it.
    TiloMagicOneCsb& select(const std::string& name, long own = 2) {
        // Adds an entry only when the name is absent, so an existing one keeps its other values;
        // the lines below overwrite just the count and the selection.
        if (g->magic->magic_map.count(name) == 0)
            g->magic->magic_map[name] = TiloMagicOneCsb(name, 100, 3, "");
        TiloMagicOneCsb& booster = g->magic->magic_map[name];
        booster.own_count = own;
        booster.selected = true;
        // Returns a reference into the map, not a copy, so that a test can read what the touch did
        // to the count and the selection.
        return booster;
    }
    const TiloCellClear& record(int r, int c) { return g->screen->cell_clears[r][c]; }
};

TEST_F(PanelGameMagicTest, ARefusedTouchUsesNothingAndKeepsTheBoosterWaiting) {
    struct Case {
        const char* booster;
        const char* what;
        std::function<void(TiloCell&)> set;  // changes cell (2, 2)
        int row, col;
        bool is_move;
    } cases[] = {
        {"hammer", "an empty cell without jelly", [](TiloCell& k) { k.symbol = -1; }, 2, 2, false},
        {"hammer", "a charge stone",
         [](TiloCell& k) {
             k.symbol = 9;
             k.subtype = 40;
         },
         2, 2, false},
        {"same", "a cell without colour", [](TiloCell& k) { k.symbol = -1; }, 2, 2, false},
        {"bomb", "a drag", nullptr, 2, 2, true},
        {"hammer", "a cell off the board", nullptr, 7, 1, false},
    };
    // Each case opens a board and selects again, which puts the count back to 2, so no case
    // depends on the one before.
    for (const Case& c : cases) {
        open_board(5, 5, [&] {
            // A nullptr in the table makes an empty std::function, and calling that would throw,
            // so cases that leave the cell alone skip the call.
            if (c.set) c.set(cell(2, 2));
        });
        TiloMagicOneCsb& booster = select(c.booster);
        EXPECT_FALSE(game->do_touch_apptype_1_magic(c.row, c.col, c.is_move)) << c.what;
        EXPECT_TRUE(booster.selected) << c.what;
        EXPECT_EQ(booster.own_count, 2) << c.what;
        EXPECT_FALSE(game->touch_lock) << c.what;
    }
}

TEST_F(PanelGameMagicTest, TheHammerOnJellyBreaksItAfterEightTenthsAndIsCounted) {
    open_board(5, 5, [&] {
        cell(1, 1).symbol = -1;
        cell(1, 1).jelly = 1;
    });
    TiloMagicOneCsb& hammer = select("hammer");
    // The counter is compared with its value before the touch, so the test does not depend on
    // where it starts.
    const int64_t task_before = g->task->today_real_use_magic;
    ASSERT_TRUE(game->do_touch_apptype_1_magic(1, 1, false));
    EXPECT_FALSE(hammer.selected);
    EXPECT_EQ(hammer.own_count, 1);
    EXPECT_EQ(g->task->today_real_use_magic, task_before + 1);
    EXPECT_EQ(g->user->current_record.boosters_used, 1);
    EXPECT_TRUE(game->touch_lock);
    EXPECT_EQ(g->moves_left, 20) << "a booster uses no move";
    // The pair swap test counts 18 ticks as 0.3 s, so 0.8 s is 48 ticks: at 47 the jelly must
    // still be there, and at 49 it must be gone.
    tk::tick(47);
    EXPECT_EQ(cell(1, 1).jelly, 1);
    tk::tick(2);  // 0.8 s
    EXPECT_EQ(cell(1, 1).jelly, 0);
}

// Each arm is followed outward from the touched cell. With carpet at (1, 2) and (2, 4), the arm
// toward row 0 flags (1, 2) and (0, 2), the arm toward column 4 flags only its last cell, and (2,
// 3), which lies before the carpet, stays unflagged.
TEST_F(PanelGameMagicTest, TheBombCarpetsItsArmsFromTheFirstCarpetedCell) {
    struct Case {
        const char* what;
        std::vector<CellPoint> carpeted;  // before the touch at (2, 2)
        std::vector<CellPoint> expected;  // records with the carpet flag
    } cases[] = {
        {"a carpeted touched cell carpets the whole row and column",
         {{2, 2}},
         {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {2, 0}, {2, 1}, {2, 3}, {2, 4}}},
        {"an uncarpeted cell carpets beyond the first carpet of each arm",
         {{1, 2}, {2, 4}},
         {{1, 2}, {0, 2}, {2, 4}}},
        {"no carpet, no flag", {}, {}},
    };
    for (const Case& c : cases) {
        open_board(5, 5, [&] {
            for (CellPoint p : c.carpeted) cell(p.row, p.col).footcloth = 1;
        });
        select("bomb");
        ASSERT_TRUE(game->do_touch_apptype_1_magic(2, 2, false)) << c.what;
        int flagged = 0;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 5; ++col) {
                const bool on_cross = r == 2 || col == 2;
                // Reason 1 must be on the whole cross and nowhere else, whether or not there is
                // carpet; only the footcloth flag depends on it.
                EXPECT_EQ(record(r, col).of_has_reason(1), on_cross) << c.what << " " << r << col;
                flagged += record(r, col).footcloth;
            }
        for (CellPoint p : c.expected)
            EXPECT_EQ(record(p.row, p.col).footcloth, 1) << c.what << " " << p.row << p.col;
        // The loop above proves that the expected flags are there; the equal total proves that
        // there are no others.
        EXPECT_EQ(flagged, static_cast<int>(c.expected.size())) << c.what;
    }
}

TEST_F(PanelGameMagicTest, ThePairSwapExchangesFarCellsAndWithoutAMatchClearsNothing) {
    open_board(5, 5, [&] { cell(3, 3).symbol = 9; });  // a stone: no colour
    TiloMagicOneCsb& swap = select("exchange");
    const int a = cell(0, 0).symbol;
    const int b = cell(3, 4).symbol;
    // With equal colours the exchange could not be seen in the symbols, and the checks below would
    // prove nothing.
    ASSERT_NE(a, b);
    EXPECT_FALSE(game->do_touch_apptype_1_magic(0, 0, false)) << "waits for its second cell";
    EXPECT_FALSE(game->do_touch_apptype_1_magic(3, 3, false)) << "a cell without colour";
    EXPECT_FALSE(game->do_touch_apptype_1_magic(0, 0, false)) << "the first cell again";
    // All three touches return false, so only this list tells waiting from refusing: the first
    // cell is stored once, the stone is not added, and touching the first cell again neither drops
    // nor doubles it.
    ASSERT_EQ(game->selected_cells.size(), 1u);
    EXPECT_TRUE(swap.selected);

    EXPECT_TRUE(game->do_touch_apptype_1_magic(3, 4, false));
    EXPECT_EQ(cell(0, 0).symbol, b);
    EXPECT_EQ(cell(3, 4).symbol, a);
    EXPECT_FALSE(swap.selected);
    EXPECT_EQ(swap.own_count, 1) << "used although nothing matched";
    EXPECT_TRUE(game->selected_cells.empty());
    EXPECT_FALSE(game->touch_lock) << "no clear starts";
}

TEST_F(PanelGameMagicTest, APairSwapThatMakesAMatchClearsItAfterThreeTenthsAsASwapWould) {
    // Row 0 reads 0 2 0 2 0 and (4, 0) holds 0: bringing that 0 down to (0, 1) lines up three.
    open_board();
    TiloMagicOneCsb& swap = select("exchange");
    ASSERT_EQ(cell(0, 1).symbol, 2);
    ASSERT_EQ(cell(4, 0).symbol, 0);
    EXPECT_FALSE(game->do_touch_apptype_1_magic(4, 0, false));
    // Row 0 becomes 0 0 0 2 0, so the match covers columns 0 to 2 and ends at the 2 in column 3.
    ASSERT_TRUE(game->do_touch_apptype_1_magic(0, 1, false));
    EXPECT_EQ(cell(0, 1).symbol, 0);
    EXPECT_EQ(cell(4, 0).symbol, 2);
    EXPECT_FALSE(swap.selected);
    EXPECT_EQ(swap.own_count, 1);
    EXPECT_EQ(g->moves_left, 20) << "a booster uses no move";
    EXPECT_TRUE(game->touch_lock) << "the match starts a clear chain";

    // Stops one tick short of the 18 that make 0.3 s, to show that the symbols are exchanged at
    // once but the match is still on the board.
    tk::tick(17);
    EXPECT_EQ(g->target->move_clear_steps, 0);
    EXPECT_EQ(cell(0, 0).symbol, 0);
    tk::tick(1);  // 0.3 s
    EXPECT_EQ(g->target->move_clear_steps, 1);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cell(0, c).symbol, -1) << c;
    EXPECT_EQ(cell(4, 0).symbol, 2) << "the far cell matched nothing and stays";
}

TEST_F(PanelGameMagicTest, TheColourBoosterQueuesAColourBombOnEveryCellOfTheColour) {
    open_board();
    select("same");
    const int colour = cell(1, 2).symbol;
    ASSERT_TRUE(game->do_touch_apptype_1_magic(1, 2, false));
    // Fatal on purpose: front() on an empty container is undefined.
    ASSERT_EQ(g->screen->tool_needs.size(), 1u);
    const ToolNeeding& need = g->screen->tool_needs.front();
    EXPECT_EQ(need.doing, 9);
    EXPECT_EQ(need.point, CellPoint(1, 2));
    EXPECT_EQ(need.same_color, colour);
    // The expected number comes from the screen's own search, so it follows the board's layout;
    // (-1, -1) is no cell of the board.
    EXPECT_EQ(need.same_aims.size(),
              g->screen->of_get_same_aims(colour, CellPoint(-1, -1), CellPoint(-1, -1)).size());
    EXPECT_TRUE(game->touch_lock);
}

TEST_F(PanelGameMagicTest, ATouchWithABoosterSelectedGoesToTheBoosterAndADragDoesNothing) {
    open_board();
    TiloMagicOneCsb& hammer = select("hammer");
    // The same gesture without a booster would drag (2, 2) toward (2, 3). The untouched move count
    // and the empty selection show that no ordinary swap began.
    down(at(2, 2, 0.3f));
    move(at(2, 3));
    up(at(2, 3));
    EXPECT_FALSE(hammer.selected) << "the touch begin acted";
    EXPECT_EQ(hammer.own_count, 1) << "the drag that followed did nothing more";
    EXPECT_TRUE(game->selected_cells.empty());
    EXPECT_EQ(g->moves_left, 20);
}

TEST_F(PanelGameMagicTest, TheHammerTakesABugOffTheBoard) {
    open_board(5, 5, [&] {
        cell(2, 1).symbol = 11;
        cell(2, 1).move_type = 1;
        cell(2, 1).move_hits = 1;
    });
    // Confirms that these three fields really make a bug, since do_kill_bug leaves a plain tile
    // where it is.
    ASSERT_TRUE(cell(2, 1).is_ghost());
    game->do_kill_bug(2, 1);
    EXPECT_EQ(cell(2, 1).symbol, -1);
    // The list is copied before the second call, so the single effect layout belongs to the bug.
    const auto layouts = eng::Journal::texts("layout");
    EXPECT_EQ(std::count(layouts.begin(), layouts.end(), "csb_symbol_spine1/factory/QW_mmc.csb"),
              1);
    game->do_kill_bug(2, 2);  // a plain tile stays
    EXPECT_GE(cell(2, 2).symbol, 0);
}

}  // namespace
