// The pure rules of the board view: cell size and centring, the shape the tiles are clipped to,
// the level-start record and the small numbers of the cell pictures.

#include "play/BoardViewRules.h"

#include "board/BoardText.h"
#include "board/TiloScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using board_text::sec;

// A kind matrix from lines written top row first ('1' a cell, '0' none).
std::vector<std::vector<int>> kinds(const std::vector<std::string>& top_first) {
    std::vector<std::vector<int>> m;
    // Walks the lines backwards, because row 0 of a board is its bottom row while the text begins
    // with the top one.
    for (auto it = top_first.rbegin(); it != top_first.rend(); ++it) {
        std::vector<int> row;
        for (char ch : *it) row.push_back(ch - '0');
        m.push_back(row);
    }
    return m;
}

// The mask as lines, top row first.
std::vector<std::string> mask_lines(const std::vector<std::vector<int>>& mask) {
    std::vector<std::string> lines;
    // Reversed again, so the mask reads the same way up as the maps in the test cases.
    for (auto it = mask.rbegin(); it != mask.rend(); ++it) {
        std::string line;
        for (int v : *it) line += static_cast<char>('0' + v);
        lines.push_back(line);
    }
    return lines;
}

std::string join(const std::vector<std::string>& lines) {
    // One string per mask, so a failed comparison shows whole boards and not a single differing
    // row.
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(BoardViewRules, CellsShareThePanelWidthByTheLongerSide) {
    // 9 rows and 7 columns in a panel 700 points wide.
    const float s = board_cell_size(700, 9, 7);
    // The nine rows decide: 700 / 9 is about 77.8 a cell. Seven columns then take about 544.4 of
    // the width, and half of the remaining 155.6 is the left margin checked below.
    EXPECT_FLOAT_EQ(s, 700.0f / 9);
    const eng::Vec2 origin = board_origin_uncentred(700, s, 7);
    EXPECT_FLOAT_EQ(origin.x, (700 - 7 * 700.0f / 9) / 2);
    EXPECT_FLOAT_EQ(origin.y, 0);
    EXPECT_FLOAT_EQ(board_cell_size(450, 8, 8), 450.0f / 8);
    EXPECT_FLOAT_EQ(board_cell_size(450, 0, 0), 450) << "a board without a size divides by 1";
}

TEST(BoardViewRules, CentringMovesOverTheEmptyEdges) {
    struct Case {
        const char* name;
        std::vector<std::string> board;  // top row first
        float dx, dy;                    // in cells
    } cases[] = {
        {"full board", {"1111", "1111", "1111"}, 0, 0},
        {"two rightmost columns empty", {"1100", "1100", "1100"}, 1, 0},
        {"two leftmost columns empty", {"0011", "0011", "0011"}, -1, 0},
        {"one empty column on each side", {"0110", "0110", "0110"}, 0, 0},
        {"two empty rows at the top", {"0000", "0000", "1111", "1111"}, 0, 1},
        {"two empty rows at the bottom", {"1111", "1111", "0000", "0000"}, 0, -1},
        {"a single empty column on the right", {"1110", "1110"}, 0.5f, 0},
        {"a gap inside does not count", {"1111", "0000", "1111"}, 0, 0},
        {"no cell at all", {"0000", "0000"}, 0, 0},
    };
    for (const Case& c : cases) {
        // The shift is half the difference between the empty edges on opposite sides. Two empty
        // columns on the right against none on the left give (2 - 0) / 2 = 1 cell, 50 here; a
        // single one gives half a cell, 25, and equal edges cancel out.
        const eng::Vec2 shift = board_centring_shift(kinds(c.board), 50);
        EXPECT_FLOAT_EQ(shift.x, c.dx * 50) << c.name;
        EXPECT_FLOAT_EQ(shift.y, c.dy * 50) << c.name;
    }
}

TEST(BoardViewRules, TilesShowInPlayableCellsAndTheGapsTheyFallThrough) {
    // Positions in the new and from sections are row,column with row 0 at the bottom, although map
    // and mask are written top row first. In the five-row map, 1,0 is the cell just below the
    // empty row 2, so the hidden cell is the first one of the third mask line, 011.
    struct Case {
        const char* name;
        std::string map;    // top row first
        std::string extra;  // more sections of the board
        std::vector<std::string> mask;
    } cases[] = {
        {"a one-cell gap between playable cells stays in view",
         "111\n111\n000\n111\n111",
         "",
         {"111", "111", "111", "111", "111"}},
        {"a two-cell gap shows only its edges",
         "111\n000\n000\n111",
         "",
         {"111", "111", "111", "111"}},
        {"three empty rows leave the middle one hidden",
         "111\n000\n000\n000\n111",
         "",
         {"111", "111", "000", "111", "111"}},
        {"above a generator below the gap nothing shows",
         "111\n111\n000\n111\n111",
         sec("new", "1,0\n4,0\n4,1\n4,2"),
         {"111", "111", "011", "111", "111"}},
        {"a tile leaving through a portal vanishes at the cell's lower edge",
         "111\n111\n000\n111\n111",
         sec("from", "3,0:1,0"),
         {"111", "111", "011", "111", "111"}},
        {"a new tile shows once it is inside its generator",
         "000\n111\n111\n111",
         sec("new", "2,0\n2,1"),
         {"001", "111", "111", "111"}},
    };
    for (const Case& c : cases) {
        // Starts at 1 because the last line of a map has no line break after it.
        int rows = 1;
        for (char ch : c.map) rows += ch == '\n';
        // The width is the position of the first line break, so a map in this table needs at least
        // two rows.
        const int cols = static_cast<int>(c.map.find('\n'));
        const std::string text = "[row_count]" + std::to_string(rows) +
                                 "[row_count]\n[column_count]" + std::to_string(cols) +
                                 "[column_count]\n[color_count]3[color_count]\n" +
                                 sec("screen", sec("map", c.map) + c.extra);
        const TiloScreen screen(text);
        EXPECT_EQ(join(mask_lines(board_clip_mask(screen))), join(c.mask)) << c.name;
    }
}

TEST(BoardViewRules, LevelStartRecordNamesTheModeAndItsPosition) {
    // Mode 003 gives M:1 and takes G from the second number, 3; modes 001 and 002 give M:0 and
    // take it from the first, 12 and 4. A user id of one blank goes through unchanged.
    EXPECT_EQ(level_start_payload("001", "p-1", 12, 3, 250), "U:p-1;M:0;G:12;A:250;I:1");
    EXPECT_EQ(level_start_payload("003", "p-1", 12, 3, 250), "U:p-1;M:1;G:3;A:250;I:1");
    EXPECT_EQ(level_start_payload("002", " ", 4, 0, 0), "U: ;M:0;G:4;A:0;I:1");
}

TEST(BoardViewRules, ChargeRingFillsTowardsTheNeed) {
    // hits counts down from need + 1, and the ring shows (need + 1 - hits) / need: with a need of
    // 100, 51 hits left give 50 / 100, half a ring. At 0 hits the value is held at 100, and a need
    // of zero or less counts as full, which also avoids dividing by it.
    struct Case {
        int need, hits;
        float percent;
    } cases[] = {{100, 101, 0}, {100, 51, 50}, {100, 1, 100}, {100, 0, 100},
                 {0, 50, 100},  {-3, 1, 100},  {150, 76, 50}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(charge_ring_percent(c.need, c.hits), c.percent)
            << "need " << c.need << " hits " << c.hits;
}

TEST(BoardViewRules, CoveringLabelCountsDownOneAtATime) {
    // Only a falling count is shown step by step: 8 with 5 remaining gives 7. A rising one is
    // taken over at once, as 2 with 4 remaining gives 4.
    struct Case {
        int shown, remaining, next;
    } cases[] = {{8, 5, 7}, {6, 5, 5}, {5, 5, 5}, {0, 0, 0}, {0, 3, 3}, {1, 0, 0}, {2, 4, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(covering_label_step(c.shown, c.remaining), c.next)
            << "shown " << c.shown << " remaining " << c.remaining;
    // A count that dropped by three takes three updates to show.
    int shown = 8;
    for (int i = 0; i < 3; ++i) shown = covering_label_step(shown, 5);
    EXPECT_EQ(shown, 5);
}

TEST(BoardViewRules, StoneGroupPartsPointAtTheirAnchor) {
    // In the groups 10 to 13 and 20 to 23 the last digit tells where the part lies: 0 is the
    // anchor itself, 1 steps the first coordinate back by one, 3 the second, and 2 both, so 12 at
    // 4,4 points to 3,3. Subtypes outside these groups are their own anchor.
    struct Case {
        int subtype;
        CellPoint anchor;
    } cases[] = {{10, {4, 4}}, {11, {3, 4}}, {12, {3, 3}}, {13, {4, 3}},
                 {20, {4, 4}}, {21, {3, 4}}, {22, {3, 3}}, {23, {4, 3}},
                 {0, {4, 4}},  {1, {4, 4}},  {30, {4, 4}}, {31, {4, 4}}};
    for (const Case& c : cases) {
        const CellPoint a = stone_group_anchor(4, 4, c.subtype);
        EXPECT_EQ(a, c.anchor) << "subtype " << c.subtype << " gave " << a.row << "," << a.col;
    }
}

TEST(BoardViewRules, FactoryMovieByHits) {
    // Indexed by hits, so the table needs an entry for each value the loop reaches. One and two
    // hits share stage 1, and 5 falls back to 0 just as 0 does.
    const int expected[] = {0, 1, 1, 2, 3, 0};
    for (int hits = 0; hits <= 5; ++hits)
        EXPECT_EQ(factory_movie_stage(hits), expected[hits]) << "hits " << hits;
}

}  // namespace
