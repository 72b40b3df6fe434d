// Coverings collect their colour and lift, big stones gather their hits on the anchor and fly
// off, and emptied cells come back from what lay hidden under them.

#include "play/PanelGame.h"

#include "board/BoardText.h"
#include "board/TiloCell.h"
#include "engine/BitmapText.h"
#include "foundation/PUI.h"
#include "platform/Registry.h"
#include "support/LevelStage.h"

#include <memory>
#include <string>

namespace {

// Lays out small 5 x 5 boards, opens the game scene over them and calls single PanelGame steps by
// hand, then checks the cells, clear records and nodes those steps leave. A test first calls
// make_board, then lays coverings or stones on it, and only then calls open, whose scene has the
// panels and movies that the tests look up by anchor cell. What a restore needs may also be
// written into the cells after opening. Tests that run several cases build a new board for each
// and close the scene at the end of the round.
class PanelGameCoveringTest : public tk::LevelStage {
protected:
    // A 5 x 5 board of plain colours; `extra` goes after the board section.
    void make_board(const std::string& extra = "") {
        use_board(board_text::level(5, 5, "", extra));
        // Neighbours in a row or column always differ, as row 0 reads 0 1 2 0 1 and row 1 reads 1
        // 2 0 1 2, so the background holds no line of equal colours that could clear and disturb a
        // test.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) cell(r, c).symbol = (r + c) % 3;
    }
    PanelGame& open() {
        layer = open_scene();
        // This is EXPECT because the fatal ASSERT macros of GoogleTest can't be used in a function
        // that returns a value.
        EXPECT_NE(layer, nullptr);
        return board(layer);
    }
    // A covering of colour `kind` anchored at (row, col), h x w cells, asking for `need`.
    void cover(int row, int col, int h, int w, int kind, int need) {
        // The anchor is the corner with the smallest row and column, and the block grows from it
        // towards higher rows and columns. The caller must keep row + h and col + w within 5.
        // Every cell points back to the anchor, while size, colour and need are written on the
        // anchor alone.
        for (int r = row; r < row + h; ++r) {
            for (int c = col; c < col + w; ++c) {
                TiloCell& k = cell(r, c);
                k.covering = 1;
                k.covering_row = row;
                k.covering_col = col;
                k.covering_anchor = r == row && c == col ? 1 : 0;
                k.symbol = 9;
                k.subtype = 80;
            }
        }
        TiloCell& a = cell(row, col);
        a.covering_height = h;
        a.covering_width = w;
        a.covering_kind = kind;
        a.covering_need = need;
    }
    // A 3 x 3 big stone anchored at (row, col).
    void big_stone(int row, int col, int hits) {
        for (int r = row; r < row + 3; ++r) {
            for (int c = col; c < col + 3; ++c) {
                TiloCell& k = cell(r, c);
                k.symbol = 9;
                k.subtype = 100;
                // This count belongs to the single cell; the stone's own count is bigstone_hits,
                // set on the anchor only.
                k.hits = 1;
                k.bigstone_type = 5;
                k.bigstone_height = 3;
                k.bigstone_width = 3;
                k.bigstone_row = row;
                k.bigstone_col = col;
                k.bigstone_anchor = r == row && c == col ? 1 : 0;
            }
        }
        cell(row, col).bigstone_hits = hits;
    }
    // The result is dereferenced unchecked, so the coordinates must lie on the board.
    TiloCell& cell(int r, int c) { return *g->screen->of_cell(r, c); }
    TiloCellClear& record(int r, int c) { return g->screen->cell_clears[r][c]; }
    static TiloCell colour_tile(int colour) {
        TiloCell k;
        k.symbol = colour;
        return k;
    }
    LayerGame* layer = nullptr;
};

TEST_F(PanelGameCoveringTest, AnEmptiedCellIsRefilledFromTheFirstHiddenSourceOnly) {
    struct Case {
        const char* name;
        std::string letter;
        int chocolate, tool, under, hidden;  // -1: that source is empty
        int symbol, subtype, hits, move_type;
    };
    // Most rows fill sources behind the expected one too, so a wrong order shows up: letter C must
    // give symbol 9 although chocolate, tool, covered grid and hidden board all hold something.
    // Chocolate and tool count as empty at 0, the last two sources at -1. Among the expected
    // values, -1 for subtype, hits or move_type means not checked, but for symbol it means the
    // cell must stay empty.
    const Case cases[] = {
        {"letter C: plain stone of 3", "C", 2, 4, 1, 2, 9, 0, 3, -1},
        {"letter P: moving stone of 4", "P", 0, 0, -1, -1, 11, -1, 4, 0},
        {"letter T: hard moving stone of 3", "T", 0, 0, -1, -1, 11, -1, 3, 3},
        {"letter I: chocolate of 2", "I", 0, 0, -1, -1, 10, -1, -1, -1},
        {"letter X: fruit", "X", 0, 0, -1, -1, 12, -1, -1, -1},
        {"hidden chocolate before the tool", "0", 1, 4, 1, 2, 10, -1, -1, -1},
        {"hidden colour bomb: symbol 8", "0", 0, 5, 1, 2, 8, -1, -1, -1},
        {"covered grid before the hidden board", "0", 0, 0, 1, 2, 1, -1, -1, -1},
        {"hidden board last", "0", 0, 0, -1, 2, 2, -1, -1, -1},
        {"nothing hidden: stays empty", "0", 0, 0, -1, -1, -1, -1, -1, -1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        make_board();
        g->screen_hide = std::make_unique<TiloScreen>(board_text::level(5, 5, ""));
        PanelGame& game = open();
        TiloCell& k = cell(2, 2);
        k.symbol = -1;
        k.haveobstacle = t.letter;
        k.havechocolate = t.chocolate;
        k.havetool = t.tool;
        g->screen->of_cell_under(2, 2)->symbol = t.under;
        g->screen_hide->of_cell(2, 2)->symbol = t.hidden;
        game.do_clear_restore_symbol();
        EXPECT_EQ(k.symbol, t.symbol);
        if (t.subtype >= 0) {
            EXPECT_EQ(k.subtype, t.subtype);
        }
        if (t.hits >= 0) {
            // Moving stones, symbol 11, keep their count in move_hits, other stones in hits.
            EXPECT_EQ(t.symbol == 11 ? k.move_hits : k.hits, t.hits);
        }
        if (t.move_type >= 0) {
            EXPECT_EQ(k.move_type, t.move_type);
        }
        if (t.symbol == 10) {
            EXPECT_EQ(k.chocolate, t.letter == "I" ? 2 : t.chocolate);
        }
        EXPECT_EQ(k.haveobstacle, "0");
        // The sources after the one used are still there for a later emptying.
        if (t.letter != "0") {
            EXPECT_EQ(k.havechocolate, t.chocolate);
        }
        if (t.letter == "0" && t.chocolate > 0) {
            EXPECT_EQ(k.havetool, t.tool);
        }
        // Symbol 1 comes only from the covered grid here, so the hidden board must still hold its
        // 2.
        if (t.symbol == 1) {
            EXPECT_EQ(g->screen_hide->of_cell(2, 2)->symbol, t.hidden);
        }
        layer->do_close_deal();
    }
}

TEST_F(PanelGameCoveringTest, TheHiddenBoardIsUsedOnlyAtTheSameSizeAndNeverForAGroupPart) {
    struct Case {
        const char* name;
        int rows, subtype;
        int expected;
    };
    // The hidden cell holds symbol 9 in every case and (1, 1) exists on both board sizes, so only
    // the size or the subtype can explain a refusal.
    const Case cases[] = {
        {"same size, plain tile", 5, 0, 9},
        {"another size", 6, 0, -1},
        {"part of a 2x2 pie group", 5, 11, -1},
        {"part of a 2x2 stone group", 5, 22, -1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        make_board();
        g->screen_hide = std::make_unique<TiloScreen>(board_text::level(t.rows, 5, ""));
        TiloCell& hidden = *g->screen_hide->of_cell(1, 1);
        hidden.symbol = 9;
        hidden.subtype = t.subtype;
        hidden.hits = 1;
        PanelGame& game = open();
        cell(1, 1).symbol = -1;
        game.do_clear_restore_symbol();
        EXPECT_EQ(cell(1, 1).symbol, t.expected);
        layer->do_close_deal();
    }
}

TEST_F(PanelGameCoveringTest, TheLowerCoveringOfAColourIsServedFirstAndItsLabelDropsOnLanding) {
    make_board();
    cover(3, 0, 2, 2, 1, 5);  // higher
    cover(0, 3, 2, 2, 1, 1);  // lower: served first
    cover(0, 0, 2, 2, 2, 5);  // another colour
    // The collects are called by hand here; the scene's first pass would settle during the
    // flight and lift the covering its label belongs to.
    manager().doclear_first = false;
    PanelGame& game = open();
    auto label = [&](int r, int c) {
        return PUI::of_get_string(
            PUI::of_find_by_name(game.node_covering_matrix[r][c], "label_real"));
    };
    ASSERT_EQ(label(0, 3), "1");

    // The tile before and the tile after are passed; a colour that became empty counts as
    // collected. The need falls from 1 to 0 at once, so the next collect passes over this full
    // covering and takes the higher one from 5 to 4, although the lower one has not lifted yet.
    game.of_covering_collect(colour_tile(1), TiloCell(), 2, 2);
    EXPECT_EQ(cell(0, 3).covering_need, 0);
    EXPECT_EQ(cell(3, 0).covering_need, 5);
    EXPECT_EQ(label(0, 3), "1") << "the label waits for the flight";
    plat::tick(60);
    EXPECT_EQ(label(0, 3), "0");

    game.of_covering_collect(colour_tile(1), TiloCell(), 2, 2);
    EXPECT_EQ(cell(3, 0).covering_need, 4);
    // Another colour, a tile that stayed, or no tile at all feed nothing.
    game.of_covering_collect(colour_tile(3), TiloCell(), 2, 2);
    game.of_covering_collect(colour_tile(1), colour_tile(1), 2, 2);
    game.of_covering_collect(TiloCell(), TiloCell(), 2, 2);
    EXPECT_EQ(cell(3, 0).covering_need, 4);
    EXPECT_EQ(cell(0, 0).covering_need, 5);
}

TEST_F(PanelGameCoveringTest, AFullCoveringLiftsAndItsCellsShowWhatLayUnder) {
    make_board();
    // With a need of 0 the covering is full from the start and lifts at the first check on its
    // anchor.
    cover(1, 1, 2, 2, 0, 0);
    g->screen->of_cell_under(1, 1)->symbol = 4;
    g->screen->of_cell_under(2, 2)->symbol = 3;
    PanelGame& game = open();
    eng::Node* panel = game.node_covering_matrix[1][1];
    ASSERT_NE(panel, nullptr);
    // The extra reference keeps the node valid once its parent drops it; the release at the end
    // must balance it.
    panel->retain();  // kept to look at after it has gone
    EXPECT_FALSE(game.of_covering_check_and_clear_single(1, 2)) << "not the anchor";
    ASSERT_TRUE(game.of_covering_check_and_clear_single(1, 1));
    EXPECT_EQ(game.node_covering_matrix[1][1], nullptr);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) {
            EXPECT_EQ(cell(r, c).symbol, -1);
            EXPECT_EQ(cell(r, c).covering, 0);
        }
    // Lifting only empties the cells; filling them from the covered grid is this separate step, so
    // it must come after the lift.
    game.do_clear_restore_symbol();
    EXPECT_EQ(cell(1, 1).symbol, 4);
    EXPECT_EQ(cell(2, 2).symbol, 3);
    EXPECT_EQ(cell(1, 2).symbol, -1) << "left for the fall";
    EXPECT_FALSE(game.of_covering_check_and_clear_single(1, 1)) << "only once";
    plat::tick(120);
    EXPECT_EQ(panel->parent(), nullptr) << "the panel slid away";
    panel->release();
}

TEST_F(PanelGameCoveringTest, TheTurnEndLiftsEveryFullCoveringAndNoOther) {
    // The turn end asks only the coverings' anchors; two full coverings lift in the same turn
    // end, the one still collecting stays.
    make_board();
    cover(0, 0, 2, 2, 0, 0);
    cover(0, 3, 2, 2, 1, 0);
    cover(3, 2, 2, 2, 2, 5);
    PanelGame& game = open();
    ASSERT_NE(game.node_covering_matrix[0][0], nullptr);
    game.do_down_step2();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            // The third covering takes rows 3 and 4, columns 2 and 3; everywhere else the flag
            // must be 0.
            const bool collecting = r >= 3 && c >= 2 && c <= 3;
            EXPECT_EQ(cell(r, c).covering, collecting ? 1 : 0) << r << "," << c;
        }
    EXPECT_EQ(game.node_covering_matrix[0][0], nullptr);
    EXPECT_EQ(game.node_covering_matrix[0][3], nullptr);
    EXPECT_NE(game.node_covering_matrix[3][2], nullptr);
}

TEST_F(PanelGameCoveringTest, ABigStoneGathersItsHitsOnTheAnchorUpToFour) {
    struct Case {
        const char* name;
        int hit_cells;  // cells hit in reading order of the block, the anchor first
        size_t anchor_reasons;
    };
    const Case cases[] = {
        {"the anchor and one other", 2, 2},
        {"four cells", 4, 4},
        {"seven cells", 7, 4},
        {"one other cell only", -1, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        make_board();
        big_stone(1, 1, 16);
        PanelGame& game = open();
        int n = 0;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) {
                // A negative hit_cells hits only the centre (2, 2) and leaves n alone. Otherwise n
                // counts the block from 0, so 2 marks (1, 1) and (1, 2), and the anchor ends with
                // its own reason plus the moved one. Seven hits stop at four.
                const bool hit = t.hit_cells < 0 ? (r == 2 && c == 2) : n++ < t.hit_cells;
                if (hit) record(r, c).of_add_reason(3);
            }
        record(2, 2).follow_tool = 14;
        game.of_bigstone_reset_clearing_reason();
        EXPECT_EQ(record(1, 1).reasons.size(), t.anchor_reasons);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                if (r != 1 || c != 1) {
                    // The other cells must be left without reasons, including those beyond the
                    // limit of four, or one hit could count again through another cell.
                    EXPECT_TRUE(record(r, c).reasons.empty()) << r << c;
                }
        layer->do_close_deal();
    }
}

TEST_F(PanelGameCoveringTest, ABigStoneWithoutCountFliesOffAndFreesItsCells) {
    make_board();
    // Anchored at (2, 2), the stone reaches exactly to the last row and column, 4.
    big_stone(2, 2, 1);
    g->screen->of_cell(3, 3)->havechocolate = 1;
    PanelGame& game = open();
    eng::Node* movie = game.node_bigstone_matrix[2][2];
    ASSERT_NE(movie, nullptr);
    movie->retain();  // kept to look at after it has gone
    // This check takes no cell and finds the stone by itself, unlike the covering check, which has
    // to be given the anchor.
    EXPECT_FALSE(game.of_bigstone_check_and_clear()) << "a stone with a count stays";
    cell(2, 2).bigstone_hits = 0;
    ASSERT_TRUE(game.of_bigstone_check_and_clear());
    EXPECT_EQ(game.node_bigstone_matrix[2][2], nullptr);
    EXPECT_EQ(movie->local_z_order(), 1000);
    EXPECT_EQ(cell(2, 2).symbol, -1);
    EXPECT_EQ(cell(4, 4).bigstone_type, 0);
    EXPECT_EQ(cell(4, 4).bigstone_row, -1);
    // Here the restore is part of the check: the chocolate hidden at (3, 3) appears without a call
    // to do_clear_restore_symbol, while the anchor, with nothing hidden, stays at -1.
    EXPECT_EQ(cell(3, 3).symbol, 10) << "restored at once";
    EXPECT_FALSE(game.of_bigstone_check_and_clear());
    plat::tick(90);
    // The matrix entry went at once, but the movie leaves its parent only after its flight, which
    // the 90 ticks cover.
    EXPECT_EQ(movie->parent(), nullptr);
    movie->release();
}

}  // namespace
