// Tool blasts: the area each activation marks, carpet along blasts, the colour-bomb kinds with
// their conversions, and fish.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardFixture.h"
#include "board/BoardPicture.h"
#include "board/TiloBoardSettings.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "foundation/PRandom.h"

namespace {

using board_picture::level;
using board_picture::reasons;

// Builds small boards from text pictures, sets off one tool at a time and compares what the blast
// wrote into `cell_clears` or onto the tiles. Blasts go in through `do_need_tool_clearing`, which
// takes the kind and place from a `ToolNeeding`, or straight through one of the narrower calls for
// lines, colour blasts and fish. Rows count from 0 at the bottom, while pictures list the top row
// first. Marks add up on a `TiloScreen`, so a test that needs a clean slate builds a fresh one.
class Blast : public BoardTest {};

// Seven rows of seven leave a five by five blast around (3, 3) with one untouched ring, so a blast
// reaching too far would show in the picture.
std::vector<std::string> empty_board() {
    return {".......", ".......", ".......", ".......", ".......", ".......", "......."};
}

// The same size with holes all round, stones and walls inside: blasts mark every position they
// cover whatever it holds, so the marks are those of the empty board.
std::vector<std::string> edged_board() {
    return {"#######", "#SS.SS#", "#S...S#", "#..S..#", "#S...S#", "#SS.SS#", "#######"};
}

// Puts walls on the cells whose row and column add up to an even number, (3, 3) among them, so
// blasts from the centre start in a walled cell and cross walls on their way out. It runs on both
// boards, so the marks must ignore walls as well as contents.
void add_walls(TiloScreen& s) {
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            TiloCell* k = s.of_cell(r, c);
            if ((r + c) % 2 == 0) k->wall_up = k->wall_right = true;
        }
    }
}

// One activation with the marks it should leave. Kinds are plain numbers here, as the blast code
// takes them.
struct Area {
    const char* name;
    ToolDoingType kind;
    // Row, then column. It may lie off the board, in which case the part of the area that still
    // overlaps the board is marked.
    CellPoint point;
    bool by_wind;
    // Each position holds the reason numbers written to that cell, or a dot for none. Text line n,
    // counted from 0, is row 6 - n.
    const char* marks;  // top row first
};

// Bombs spare their own centre, and areas are cut at the edge rather than shifted inward. The big
// bomb at (3, 8), for instance, spans columns 6 to 10 and rows 1 to 5, so column 6 alone is
// marked, in those five rows. Kind 8 at (5, 0) spans columns -1 to 1, leaving columns 0 and 1, and
// skips its own row 5.
const Area kAreas[] = {
    {"row line",
     1,
     {3, 3},
     false,
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "3 3 3 3 3 3 3\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"row line set off by wind spares its cell",
     1,
     {3, 3},
     true,
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "3 3 3 . 3 3 3\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"row line on the bottom row",
     1,
     {0, 6},
     false,
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "3 3 3 3 3 3 3\n"},
    {"column line in a corner",
     2,
     {6, 0},
     false,
     "3 . . . . . .\n"
     "3 . . . . . .\n"
     "3 . . . . . .\n"
     "3 . . . . . .\n"
     "3 . . . . . .\n"
     "3 . . . . . .\n"
     "3 . . . . . .\n"},
    {"bomb",
     4,
     {3, 3},
     false,
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . 4 4 4 . .\n"
     ". . 4 . 4 . .\n"
     ". . 4 4 4 . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"bomb in a corner",
     4,
     {0, 0},
     false,
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "4 4 . . . . .\n"
     ". 4 . . . . .\n"},
    {"bomb with its centre below the board",
     4,
     {-1, 3},
     false,
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . 4 4 4 . .\n"},
    {"bomb with its centre just off a corner",
     4,
     {-1, -1},
     false,
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     "4 . . . . . .\n"},
    {"big bomb with its centre beyond the right edge",
     6,
     {3, 8},
     false,
     ". . . . . . .\n"
     ". . . . . . 4\n"
     ". . . . . . 4\n"
     ". . . . . . 4\n"
     ". . . . . . 4\n"
     ". . . . . . 4\n"
     ". . . . . . .\n"},
    {"small bomb with its centre above the board",
     5,
     {7, 2},
     false,
     ". . 4 . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"small bomb",
     5,
     {3, 3},
     false,
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . 4 . . .\n"
     ". . 4 . 4 . .\n"
     ". . . 4 . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"small bomb on an edge",
     5,
     {0, 6},
     false,
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . 4\n"
     ". . . . . 4 .\n"},
    {"big bomb",
     6,
     {3, 3},
     false,
     ". . . . . . .\n"
     ". 4 4 4 4 4 .\n"
     ". 4 4 4 4 4 .\n"
     ". 4 4 . 4 4 .\n"
     ". 4 4 4 4 4 .\n"
     ". 4 4 4 4 4 .\n"
     ". . . . . . .\n"},
    {"big bomb in a corner",
     6,
     {6, 6},
     false,
     ". . . . 4 4 .\n"
     ". . . . 4 4 4\n"
     ". . . . 4 4 4\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"bomb and line over three rows",
     7,
     {3, 3},
     false,
     ". . . . . . .\n"
     ". . . . . . .\n"
     "3 3 3 . 3 3 3\n"
     "3 3 3 . 3 3 3\n"
     "3 3 3 . 3 3 3\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
    {"bomb and line over three columns at the edge",
     8,
     {5, 0},
     false,
     "3 3 . . . . .\n"
     ". . . . . . .\n"
     "3 3 . . . . .\n"
     "3 3 . . . . .\n"
     "3 3 . . . . .\n"
     "3 3 . . . . .\n"
     "3 3 . . . . .\n"},
    {"line and line marks nothing more",
     3,
     {3, 3},
     false,
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"
     ". . . . . . .\n"},
};

TEST_F(Blast, EachActivationMarksItsAreaOnAnEmptyAndOnAnEdgedBoard) {
    for (const auto& picture : {empty_board(), edged_board()}) {
        for (const Area& a : kAreas) {
            // A new board for each area, since marks left by the previous one would show up in the
            // picture.
            TiloScreen s(level(picture));
            add_walls(s);
            ToolNeeding need(a.kind);
            need.point = a.point;
            need.by_wind = a.by_wind;
            need.stage = 1;
            // True is expected even for kind 3, which marks nothing: the result says that the kind
            // was handled, not that a cell was struck.
            EXPECT_TRUE(s.screen_clear->do_need_tool_clearing(need)) << a.name;
            // The second picture line differs between the boards, so a failure message shows which
            // of them was in use.
            EXPECT_EQ(reasons(s), a.marks) << a.name << " on\n" << picture[1];
        }
    }
}

TEST_F(Blast, NoActivationMarksNothing) {
    TiloScreen s(level(empty_board()));
    // Kind 0 stands for no activation, and it is the one kind in this test for which the general
    // call returns false.
    ToolNeeding none(0);
    none.point = {3, 3};
    EXPECT_FALSE(s.screen_clear->do_need_tool_clearing(none));
    ToolNeeding off(6);
    // A big bomb reaches two cells, so from row -3 its top row is -1, just short of the board.
    // From row -2 it would still touch row 0.
    off.point = {-3, 3};
    EXPECT_TRUE(s.screen_clear->do_need_tool_clearing(off)) << "a big bomb out of reach";
    off.doing = 5;
    // The small bomb reaches one cell, so from column -2 it stops at column -1.
    off.point = {3, -2};
    EXPECT_TRUE(s.screen_clear->do_need_tool_clearing(off)) << "a small bomb out of reach";
    EXPECT_EQ(s.of_count_clearing(), 0);
    // Called directly, a line reports false when its row or column is off the board; here row 7 is
    // one above the top and column -1 one left of the edge.
    EXPECT_FALSE(s.screen_clear->do_tool_line_row({7, 0}, true));
    EXPECT_FALSE(s.screen_clear->do_tool_line_col({0, -1}, true));
    EXPECT_EQ(s.of_count_clearing(), 0);
}

TEST_F(Blast, TheTwoPassesOfBombAndLineCoverThreeRowsAndThreeColumns) {
    TiloScreen s(level(empty_board()));
    ToolNeeding need(7);
    need.point = {3, 3};
    need.stage = 1;
    s.screen_clear->do_need_tool_clearing(need);
    // The same request is used again with its point unchanged, so both passes share the centre (3,
    // 3) and their marks pile up on one board.
    need.doing = 8;  // the controller's second pass
    need.stage = 2;
    s.screen_clear->do_need_tool_clearing(need);
    // A cell struck by both passes holds its reason twice: (4, 2) is in the first pass's row 4 and
    // the second pass's column 2, hence 33. The first pass skips column 3 and the second skips row
    // 3, so each fills the other's gap apart from the centre, which stays unmarked.
    EXPECT_EQ(reasons(s),
              ". . 3 3 3 . .\n"
              ". . 3 3 3 . .\n"
              "3 3 33 3 33 3 3\n"
              "3 3 3 . 3 3 3\n"
              "3 3 33 3 33 3 3\n"
              ". . 3 3 3 . .\n"
              ". . 3 3 3 . .\n");
}

TEST_F(Blast, LinesPlayOutwardAndCarryCarpetBeyondTheFirstCarpetedPlace) {
    TiloScreen s(level(empty_board()));
    s.of_cell(3, 0)->footcloth = 1;  // the third cell to the left of (3, 3)
    s.of_cell(3, 6)->footcloth = 1;  // the last cell to the right
    s.screen_clear->do_tool_line_row({3, 3}, true);
    // Each direction looks for carpet on its own. Going left the line meets it at column 0 and
    // going right at column 6, so the cells passed before that stay 0.
    const int flags[7] = {1, 0, 0, 0, 0, 0, 1};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(s.cell_clears[3][c].footcloth, flags[c]) << c;

    TiloScreen t(level(empty_board()));
    t.of_cell(4, 2)->footcloth = 1;
    t.screen_clear->do_tool_line_col({2, 2}, false);
    // Carpet at row 4 is picked up on the way up and carried to rows 5 and 6. Row 3 comes before
    // it, and rows 1 and 0 lie in the other direction, where no carpet is met.
    const int up[7] = {0, 0, 0, 0, 1, 1, 1};  // rows 0 to 6; the line's own row 2 is not hit
    for (int r = 0; r < 7; ++r) EXPECT_EQ(t.cell_clears[r][2].footcloth, up[r]) << r;

    // Five cells away a line's hit plays 0.03 s a cell later, less 0.1 s.
    TiloScreen u(level(empty_board()));
    u.screen_clear->do_tool_line_row({3, 0}, true);
    // 5 * 0.03 - 0.1 = 0.05, compared with a tolerance because the time is a float.
    EXPECT_NEAR(u.cell_clears[3][5].effect_time, 0.05f, 1e-5);
    // One cell away the sum would be 0.03 - 0.1 = -0.07; the delay is held at zero instead of
    // going negative.
    EXPECT_FLOAT_EQ(u.cell_clears[3][1].effect_time, 0.0f);
}

TEST_F(Blast, ABlastFromACarpetedPlaceFlagsEveryCellItStrikes) {
    TiloScreen s(level(empty_board()));
    s.of_cell(3, 3)->footcloth = 1;
    // This mark lies outside the bomb's reach. It shows that the carpet flag goes to cells struck
    // by this blast, not to whatever happens to be marked already.
    s.cell_clears[0][0].of_add_reason(1);  // marked before the blast
    ToolNeeding need(4);
    need.point = {3, 3};
    s.screen_clear->do_need_tool_clearing(need);
    int flagged = 0;
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) flagged += s.cell_clears[r][c].footcloth;
    }
    // The three by three area less its centre.
    EXPECT_EQ(flagged, 8);
    EXPECT_EQ(s.cell_clears[0][0].footcloth, 0);
    EXPECT_EQ(s.cell_clears[3][3].footcloth, 0) << "the bomb's own place is not struck";
}

// ---- colour bombs ----

// Colour 1 on five tiles: (0,0), (0,3), (1,1) locked, (2,2) oiled, (3,4) under moving oil; the
// colour bomb goes off at (2,0).
std::string colour_board() { return level({"20201", "08120", "21020", "10210"}); }

// Blocks three of the five colour 1 tiles, each in a different way, which leaves (0, 0) and (0, 3)
// free to be converted.
void block(TiloScreen& s) {
    s.of_cell(1, 1)->lock = 1;
    s.of_cell(2, 2)->oil = 1;
    s.of_cell(3, 4)->moveoil = 1;
}

// Builds a request aimed at colour 1 from (2, 1), where the picture has its 8. The aim given in
// advance, (0, 1), is not of that colour, so a blast that trusted the list would strike the wrong
// cell.
ToolNeeding colour_need(ToolDoingType kind) {
    ToolNeeding need(kind);
    need.point = {2, 1};
    need.same_color = 1;
    need.same_aims = {{0, 1}};  // stale: the blast looks again
    return need;
}

TEST_F(Blast, AColourBombHitsEveryTileOfItsColour) {
    TiloScreen s(colour_board());
    block(s);
    ToolNeeding need = colour_need(9);
    EXPECT_TRUE(s.screen_clear->do_need_tool_clearing(need));
    // The request is updated in place: the stale aim is gone and the list equals the board's own
    // search for colour 1.
    EXPECT_EQ(need.same_aims, s.of_get_same_aims(1, {2, 1}, {2, 1}));
    EXPECT_EQ(reasons(s),
              ". . . . 5\n"
              ". . 5 . .\n"
              ". 5 . . .\n"
              "5 . . 5 .\n");
    // Besides the reason, the cell records which colour was struck. The bomb combination tested
    // further down leaves this list empty.
    EXPECT_EQ(s.cell_clears[0][0].symbols, std::vector<int>{1});
    EXPECT_EQ(s.of_cell(1, 1)->lock, 1) << "marking removes nothing";
}

TEST_F(Blast, AColourBombWithALineTurnsItsColourIntoSetOffLines) {
    TiloScreen s(colour_board());
    block(s);
    s.of_cell(2, 1)->footcloth = 1;  // the source's place
    std::set<int> tools;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        // Seeding makes each run repeatable. The kinds of line from all eight seeds gather in one
        // set, because a single run could give the same kind to both tiles.
        PRandom::seed(seed);
        TiloScreen t(colour_board());
        block(t);
        ToolNeeding need = colour_need(10);
        t.screen_clear->do_need_tool_clearing(need);
        for (CellPoint p : {CellPoint(0, 0), CellPoint(0, 3)}) {
            const TiloCell* k = t.of_cell(p.row, p.col);
            tools.insert(k->tool);
            EXPECT_TRUE(k->activated);
            EXPECT_EQ(k->symbol, 1) << "converted tiles keep their colour";
            // A converted tile is set off instead of being marked, so it has no reason yet.
            EXPECT_TRUE(t.cell_clears[p.row][p.col].reasons.empty());
        }
        // Blocked tiles are hit, not converted.
        for (CellPoint p : {CellPoint(1, 1), CellPoint(2, 2), CellPoint(3, 4)}) {
            EXPECT_EQ(t.of_cell(p.row, p.col)->tool, 0);
            EXPECT_EQ(t.cell_clears[p.row][p.col].reasons, std::vector<int>{5});
        }
    }
    EXPECT_EQ(tools, (std::set<int>{1, 2})) << "row or column at random";

    ToolNeeding need = colour_need(10);
    s.screen_clear->do_need_tool_clearing(need);
    // The boards in the loop had no carpet; this one has it under the source at (2, 1), and the
    // converted tile at (0, 0) takes it over.
    EXPECT_EQ(s.of_cell(0, 0)->footcloth, 1) << "the source's carpet goes with the conversion";
    EXPECT_EQ(s.of_cell(1, 1)->footcloth, 0) << "a blocked tile gets no carpet";
}

TEST_F(Blast, AColourBombWithABombFollowsTheLevelsRule) {
    // What the level's rule does to a free tile. Rule 1 just hits it with reason 5; rules 2 and 3
    // turn it into an activated tool 4 and differ in the bomb state, 1 or 2.
    struct Case {
        int same_bomb_type;
        int tool, bomb_state;
        bool activated;
        std::vector<int> hit;  // on (0, 0)
    } cases[] = {
        {1, 0, 0, false, {5}},
        {2, 4, 1, true, {}},
        {3, 4, 2, true, {}},
    };
    for (const Case& k : cases) {
        TiloScreen s(colour_board());
        block(s);
        s.same_bomb_type = k.same_bomb_type;
        ToolNeeding need = colour_need(11);
        s.screen_clear->do_need_tool_clearing(need);
        const TiloCell* c = s.of_cell(0, 0);
        EXPECT_EQ(c->tool, k.tool) << k.same_bomb_type;
        EXPECT_EQ(c->bomb_state, k.bomb_state) << k.same_bomb_type;
        EXPECT_EQ(c->activated, k.activated) << k.same_bomb_type;
        EXPECT_EQ(s.cell_clears[0][0].reasons, k.hit) << k.same_bomb_type;
        EXPECT_EQ(s.cell_clears[0][0].symbols.size(), 0u) << "no colour recorded";
        // The locked tile is hit under each of the three rules, even where free tiles are
        // converted.
        EXPECT_EQ(s.cell_clears[1][1].reasons, std::vector<int>{5}) << "blocked";
    }
}

TEST_F(Blast, AColourBombWithAFishTurnsItsColourIntoFishThatGoOffAtOnce) {
    TiloScreen s(colour_board());
    block(s);
    ToolNeeding need = colour_need(17);
    s.screen_clear->do_need_tool_clearing(need);
    for (CellPoint p : {CellPoint(0, 0), CellPoint(0, 3)}) {
        const TiloCell* k = s.of_cell(p.row, p.col);
        EXPECT_EQ(k->tool, 6);
        // Both flags must be set on the new fish, not just the usual activation.
        EXPECT_TRUE(k->second_blast && k->activated);
    }
    // The oiled tile stays an ordinary tile.
    EXPECT_EQ(s.of_cell(2, 2)->tool, 0);
}

TEST_F(Blast, OtherKindsLeaveTheColourBlastAlone) {
    TiloScreen s(colour_board());
    for (ToolDoingType kind : {0, 1, 4, 12, 13, 18}) {
        ToolNeeding need = colour_need(kind);
        // Kinds 9, 10, 11 and 17, used in the tests above, are colour blasts; for the kinds listed
        // here the call declines.
        EXPECT_FALSE(s.screen_clear->do_tool_same(need)) << kind;
        // The single stale aim is still there. A fresh search would have found the five tiles of
        // colour 1.
        EXPECT_EQ(need.same_aims.size(), 1u) << kind;
    }
}

// ---- fish ----

TEST_F(Blast, FishHitTheirTargetsAndLeaveWhatTheyCarry) {
    for (ToolDoingType kind : {13, 14, 15, 16}) {
        TiloScreen s(level(empty_board()));
        ToolNeeding need(kind);
        need.point = {3, 3};
        // Two aims are on the board. Row 7 is one above the top and (-1, -1) is off the bottom
        // corner, so both are passed over and two cells end up marked.
        need.fish_aims = {{0, 0}, {6, 5}, {7, 0}, {-1, -1}};
        EXPECT_TRUE(s.screen_clear->do_need_tool_clearing(need));
        EXPECT_EQ(s.of_count_clearing(), 2) << kind;
        EXPECT_EQ(s.cell_clears[6][5].reasons, std::vector<int>{6}) << kind;
        const bool carries = kind == 14 || kind == 15;
        // Kinds 14 and 15 leave their own kind number on the target, with the target's place as
        // the follow-up point. Kinds 13 and 16 leave 0 and a default point.
        EXPECT_EQ(s.cell_clears[6][5].follow_tool, carries ? kind : 0) << kind;
        EXPECT_EQ(s.cell_clears[6][5].follow_point, carries ? CellPoint(6, 5) : CellPoint())
            << kind;
    }
    TiloScreen s(level(empty_board()));
    ToolNeeding bomb(4);
    // A valid aim is not enough: the kind decides, so a bomb is refused even with a target on the
    // board.
    bomb.fish_aims = {{0, 0}};
    EXPECT_FALSE(s.screen_clear->do_tool_fish(bomb));
}

}  // namespace
