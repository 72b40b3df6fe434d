// Gift tools flown onto the board: the video gift's kinds and its flight under flight_hold, the
// luck tool of every tenth move, a gift with no free cell, and the swap that must not lose a
// watched gift.

#include "play/PanelGame.h"

#include "board/TiloScreen.h"
#include "engine/Button.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "manager/TiloManager.h"
#include "support/PlayBoard.h"

#include <string>

namespace {

// The gift tests leave one cell free of stones at most, so the landing cell is known whichever way
// the game picks it. They call the gift methods directly, then read the cell and flight_hold at
// once and again after ticking the frames of the flight.
class PanelGameGiftTest : public tk::PlayBoard {
protected:
    // The one cell the gift may land on: every other cell holds a stone.
    void open_with_one_free_cell(int r, int c, int symbol) {
        open_board(5, 5, [&] {
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 5; ++col) {
                    cell(row, col).symbol = 9;
                    cell(row, col).subtype = 1;
                    cell(row, col).hits = 1;
                }
            // This runs after the loop, which gave this cell a stone too. The symbol passed in
            // chooses the case: 2 makes a coloured cell, -1 an empty one, and 9 keeps a stone
            // there, so that no cell is free.
            cell(r, c).symbol = symbol;
            cell(r, c).subtype = 0;
            cell(r, c).hits = 0;
        });
    }
};

TEST_F(PanelGameGiftTest, TheVideoGiftLandsByKindAfterItsFlight) {
    struct Case {
        int kind;
        int symbol_before;
        bool flies;
        int tool, bomb_state;
    } cases[] = {
        {1, 2, true, 1, 0},
        {2, 2, true, 2, 0},
        {4, 2, true, 4, 1},   // a bomb lands in its first state
        {0, 2, false, 0, 0},  // the coins: the bottom panel pays them
    };
    for (const Case& c : cases) {
        open_with_one_free_cell(1, 3, c.symbol_before);
        game->gift_box_kind = c.kind;
        EXPECT_EQ(game->do_down_deal_video_gift_create(), c.flies) << c.kind;
        // The cell is read before any tick: its data holds the gift from the call on, while
        // flight_hold still counts the flight.
        EXPECT_EQ(cell(1, 3).tool, c.tool) << c.kind;
        EXPECT_EQ(cell(1, 3).bomb_state, c.bomb_state) << c.kind;
        EXPECT_EQ(cell(1, 3).symbol, c.symbol_before) << "a coloured cell keeps its colour";
        EXPECT_EQ(game->flight_hold, c.flies ? 1 : 0) << c.kind;
        // The ticks are frames, 60 to the second, so a longer flight needs more of them here.
        tk::tick(90);  // 0.3 + 1 + 0.1 + 0.1 s and a little
        EXPECT_EQ(game->flight_hold, 0) << c.kind;
    }
}

TEST_F(PanelGameGiftTest, AGiftOnAnEmptyCellGetsAColourAndNoFreeCellPlacesNothing) {
    open_with_one_free_cell(2, 2, -1);
    game->gift_box_kind = 1;
    ASSERT_TRUE(game->do_down_deal_video_gift_create());
    // The game picks the colour itself, so only its range can be checked: 0 up to color_count - 1.
    EXPECT_GE(cell(2, 2).symbol, 0);
    EXPECT_LT(cell(2, 2).symbol, g->screen->color_count);
    EXPECT_EQ(cell(2, 2).color2, -1);

    open_with_one_free_cell(2, 2, 9);  // no free cell at all
    game->gift_box_kind = 4;
    EXPECT_FALSE(game->do_down_deal_video_gift_create());
    EXPECT_FALSE(game->do_down_deal_christmas_create_box());
    // A refused gift must leave the hold at 0, since no flight follows that would lower it again.
    EXPECT_EQ(game->flight_hold, 0);
}

TEST_F(PanelGameGiftTest, TheLuckToolFliesInModeTwoAtEveryTenthMoveOnce) {
    // A move count of 0 is also a multiple of ten, so it has a case of its own: no tool is due
    // before the first move.
    struct Case {
        bool box_done;
        const char* mode;
        int64_t moves;
        bool due;
    } cases[] = {
        {false, "002", 10, true},  {false, "002", 20, true},  {false, "002", 30, true},
        {true, "002", 10, false},  {false, "002", 0, false},  {false, "002", 15, false},
        {false, "001", 10, false}, {false, "003", 20, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panel_game_luck_tool_due(c.box_done, c.mode, c.moves), c.due)
            << c.box_done << " " << c.mode << " " << c.moves;

    open_with_one_free_cell(3, 1, 1);
    ASSERT_TRUE(game->do_down_deal_christmas_create_box());
    EXPECT_EQ(cell(3, 1).tool, 12);
    EXPECT_EQ(game->flight_hold, 1);
    tk::tick(100);
    EXPECT_EQ(game->flight_hold, 0);
}

TEST_F(PanelGameGiftTest, TheBoxArrivingOnThePanelEnablesItsButton) {
    open_board();
    auto* button =
        dynamic_cast<eng::Button*>(PUI::of_find_by_name(layer, "button_video_box_gaming"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->enabled());
    game->do_video_active_end();
    EXPECT_TRUE(button->enabled());
    EXPECT_TRUE(game->video_box_ready);
    EXPECT_TRUE(PUI::of_find_by_name(button, "node_spine_parent")->visible());
}

TEST_F(PanelGameGiftTest, ASwapKeepsAWatchedGiftThatIsNotPlacedYet) {
    struct Case {
        int kind;
        bool kept;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {4, true}};
    for (const Case& c : cases) {
        // Row 0 starts as 1, 1, 0 with a 1 in the next row at column 2. Swapping the two cells of
        // column 2 makes row 0 three alike, so the swap is a valid move.
        open_board(5, 5, [&] {
            cell(0, 0).symbol = 1;
            cell(0, 1).symbol = 1;
            cell(0, 2).symbol = 0;
            cell(1, 2).symbol = 1;
        });
        game->video_gift_pending = true;
        game->gift_box_kind = c.kind;
        drag_cells(0, 2, 1, 2);
        // The spent move proves that the swap was accepted; after a refused one the pending flag
        // would tell nothing.
        ASSERT_EQ(g->moves_left, 19) << c.kind;
        EXPECT_EQ(game->video_gift_pending, c.kept) << c.kind;
    }
}

}  // namespace
