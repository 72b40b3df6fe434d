// The board's turn-end queries: winds, 2x2 groups, mushrooms, generators, reshuffle, bugs,
// chocolate, timer bombs, lotuses, tutorial touches, pending activations and carpet.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardFixture.h"
#include "board/BoardPicture.h"
#include "board/TiloBoardSettings.h"
#include "board/TiloScreen.h"
#include "foundation/PRandom.h"

namespace {

using board_picture::level;

// Board pictures list the top row first, so the last string is row 0 and rows count upwards: in
// {"SSSS", "S01S", "SC2S", "SSSS"} the C stands at (1,1). The tests build a board, change cells by
// hand and then call the query; the changes have to come after construction, which fills the cells
// from the picture.
class TurnEnd : public BoardTest {};

// The queries for a single cell answer (-1,-1) when they find none, and that prints like any other
// position, so expected results can be written as plain text.
std::string str(const CellPoint& p) {
    return "(" + std::to_string(p.row) + "," + std::to_string(p.col) + ")";
}

// Keeps order and repeats, so one string comparison checks content, count and order together. An
// empty list gives an empty string.
std::string str(const std::vector<CellPoint>& list) {
    std::string out;
    for (const CellPoint& p : list) out += str(p);
    return out;
}

// Loses order and repeats, which suits the queries that draw at random. A position returned twice
// would vanish here, so a test that forbids repeats has to compare sizes too.
std::set<std::pair<int, int>> as_set(const std::vector<CellPoint>& list) {
    std::set<std::pair<int, int>> out;
    for (const CellPoint& p : list) out.insert({p.row, p.col});
    return out;
}

// ---- wind ----

TEST_F(TurnEnd, WindsThatWereAwayFiveMovesComeBackFirstThenTheWindsOnTheBoard) {
    TiloScreen s(level({"012", "120", "201", "012"}));
    s.of_cell(2, 1)->wind = 2;
    s.of_cell(0, 2)->wind = 2;
    s.of_cell(1, 0)->wind = 1;  // blown off this turn: it does not move
    // The counts 5 and 7 have reached five moves: each gives one (-1,-1) and leaves the list. 2
    // and 4 stay as they are, because the query itself does not advance them.
    s.wind_counts = {5, 2, 7, 4};

    const std::vector<CellPoint> from = s.of_get_wind_from_positions();
    // The (-1,-1) entries stand for winds that have no cell to start from. The two cells with wind
    // 2 follow in row-major order, not in the order they were set above.
    EXPECT_EQ(str(from), "(-1,-1)(-1,-1)(0,2)(2,1)");
    EXPECT_EQ(s.wind_counts, (std::vector<int>{2, 4}));
    // A second call in the same turn finds no returning wind.
    EXPECT_EQ(str(s.of_get_wind_from_positions()), "(0,2)(2,1)");
}

TEST_F(TurnEnd, WindsMoveToDistinctFreeCellsOutsidePieGroups) {
    TiloScreen s(level({"0123", "1230", "2301", "3012"}));
    // A pie group on the bottom-left 2x2, winds on two cells, a hole.
    for (CellPoint p : {CellPoint(0, 0), CellPoint(1, 0), CellPoint(1, 1), CellPoint(0, 1)}) {
        TiloCell* k = s.of_cell(p.row, p.col);
        k->symbol = 9;
        // Numbers the parts clockwise from the bottom left: (0,0) gets 10, (1,0) gets 11, (1,1)
        // gets 12 and (0,1) gets 13.
        k->subtype = 10 + (p.row == 0 ? (p.col == 0 ? 0 : 3) : (p.col == 0 ? 1 : 2));
        k->hits = 3;
    }
    s.of_cell(3, 3)->wind = 2;
    // A cell whose wind is 1 is no source for a move, yet it is still taken as a destination.
    s.of_cell(2, 2)->wind = 1;
    s.of_cell(3, 0)->kind = 0;

    // What is left of 16 cells after the 4 pie parts, the 2 wind cells and the hole at (3,0): 9
    // destinations.
    const std::set<std::pair<int, int>> allowed = {{0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 0},
                                                   {2, 1}, {2, 3}, {3, 1}, {3, 2}};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        PRandom::seed(seed);
        const std::vector<CellPoint> to = s.of_get_wind_to_positions(4);
        ASSERT_EQ(to.size(), 4u) << seed;
        const auto picked = as_set(to);
        EXPECT_EQ(picked.size(), 4u) << "distinct, seed " << seed << ": " << str(to);
        for (const auto& p : picked) EXPECT_TRUE(allowed.count(p)) << seed << ": " << str(to);
    }
    // Asking for more than there is returns all nine free cells instead of repeating some or
    // failing.
    EXPECT_EQ(as_set(s.of_get_wind_to_positions(50)), allowed);
    EXPECT_TRUE(s.of_get_wind_to_positions(0).empty());
    EXPECT_TRUE(s.of_get_wind_to_positions(-3).empty());
}

TEST_F(TurnEnd, TwoWindsAndOneFreeCellGiveOneDestination) {
    TiloScreen s(level({"012", "120", "201", "012"}));
    // Every cell starts with wind 1, so nothing is free until (2,1) is emptied below. Two sources
    // then share one destination, and a caller must expect fewer destinations than winds.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) s.of_cell(r, c)->wind = 1;
    }
    s.of_cell(0, 0)->wind = 2;
    s.of_cell(3, 2)->wind = 2;
    s.of_cell(2, 1)->wind = 0;
    const std::vector<CellPoint> from = s.of_get_wind_from_positions();
    ASSERT_EQ(from.size(), 2u);
    EXPECT_EQ(str(s.of_get_wind_to_positions(static_cast<int>(from.size()))), "(2,1)");
}

// ---- 2x2 groups and mushrooms ----

void make_group(TiloScreen& s, int row, int col, int base, int hits) {
    // Offsets run clockwise from the bottom-left anchor. With base 20 at (1,0) the parts are 20 at
    // (1,0), 21 at (2,0), 22 at (2,1) and 23 at (1,1).
    const struct { int dr, dc, part; } parts[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {0, 1, 3}};
    for (const auto& p : parts) {
        TiloCell* k = s.of_cell(row + p.dr, col + p.dc);
        k->symbol = 9;
        k->subtype = base + p.part;
        k->hits = hits;
    }
}

// Looks at the whole board, so a test also notices cells that were armed by mistake outside the
// expected group.
int armed_count(const TiloScreen& s) {
    int n = 0;
    for (const TiloCell& k : s.cells) n += k.final_blow ? 1 : 0;
    return n;
}

TEST_F(TurnEnd, OnlyTheFirstReadyGroupIsArmed) {
    TiloScreen s(level({"01234", "12340", "23401", "34012", "40123"}));
    make_group(s, 3, 3, 10, 1);  // ready, but later in row-major order
    make_group(s, 1, 0, 20, 1);  // ready: a stone group
    make_group(s, 0, 2, 10, 1);
    // (1,3) is the upper right part of the group anchored at (0,2). That anchor comes first in
    // row-major order, but with one part at 2 hits the group is passed over and the one at (1,0)
    // is taken.
    s.of_cell(1, 3)->hits = 2;  // one part of the bottom pie is not at its last hit

    EXPECT_TRUE(s.of_reset_pie_bomb_state());
    // Exactly one group of four: the ready group at (3,3) has to wait for a later call.
    EXPECT_EQ(armed_count(s), 4);
    for (CellPoint p : {CellPoint(1, 0), CellPoint(2, 0), CellPoint(2, 1), CellPoint(1, 1)}) {
        EXPECT_TRUE(s.of_cell(p.row, p.col)->final_blow) << str(p);
    }
}

TEST_F(TurnEnd, AGroupWithAPartAboveItsLastHitIsNotArmed) {
    TiloScreen s(level({"0123", "1230", "2301", "3012"}));
    make_group(s, 0, 0, 10, 1);
    s.of_cell(1, 1)->hits = 2;
    EXPECT_FALSE(s.of_reset_pie_bomb_state());
    // A refused group must stay wholly unarmed; its three parts at 1 hit may not be marked on the
    // way to finding the fourth at 2.
    EXPECT_EQ(armed_count(s), 0);
}

TEST_F(TurnEnd, MushroomsAreArmedOnlyWhenEveryOneIsAtItsLastHit) {
    TiloScreen s(level({"0123", "1230", "2301", "3012"}));
    EXPECT_FALSE(s.of_reset_mushroom_state()) << "no mushroom on the board";

    for (CellPoint p : {CellPoint(0, 1), CellPoint(2, 3), CellPoint(3, 0)}) {
        TiloCell* k = s.of_cell(p.row, p.col);
        k->symbol = 9;
        k->subtype = 70;
        k->hits = 1;
    }
    // One mushroom with 2 hits holds back the other two. The failed call must leave neither
    // final_blow nor a clear reason behind, hence the two zero counts.
    s.of_cell(2, 3)->hits = 2;
    EXPECT_FALSE(s.of_reset_mushroom_state());
    EXPECT_EQ(armed_count(s), 0);
    EXPECT_EQ(s.of_count_clearing(), 0);

    s.of_cell(2, 3)->hits = 1;
    EXPECT_TRUE(s.of_reset_mushroom_state());
    EXPECT_EQ(armed_count(s), 3);
    for (CellPoint p : {CellPoint(0, 1), CellPoint(2, 3), CellPoint(3, 0)}) {
        // Arming also records reason 11 for the cell, exactly once. That record is what
        // of_count_clearing sees, so the count goes from 0 to 3.
        EXPECT_EQ(s.cell_clears[p.row][p.col].reasons, std::vector<int>{11}) << str(p);
    }
    EXPECT_EQ(s.of_count_clearing(), 3);
}

// ---- generators ----

TEST_F(TurnEnd, OnlyCountingGeneratorsCountMoves) {
    TiloScreen s(level({"012", "120", "201", "012"}));
    TiloCell* counting = s.of_cell(3, 0);
    TiloCell* random = s.of_cell(3, 1);
    TiloCell* hole = s.of_cell(3, 2);
    for (TiloCell* k : {counting, random, hole}) {
        k->generator = true;
        k->new_moves = 2;
    }
    // A count needs both new_by_moves and a playable cell. The first generator goes from 2 to 4
    // over two calls; the second lacks the flag and the third is a hole, so both keep 2.
    counting->new_by_moves = true;
    hole->new_by_moves = true;
    hole->kind = 0;
    s.of_add_no_new_moves_count();
    s.of_add_no_new_moves_count();
    EXPECT_EQ(counting->new_moves, 4);
    EXPECT_EQ(random->new_moves, 2);
    EXPECT_EQ(hole->new_moves, 2);
}

// ---- reshuffle ----

TEST_F(TurnEnd, ReshuffleListsEveryMovableTileOnceInRandomOrder) {
    TiloScreen s(level({"012S", "1.20", "C01B", "3012"}));
    s.of_cell(0, 0)->lock = 1;     // locked
    s.of_cell(0, 1)->moveoil = 1;  // moving oil
    s.of_cell(0, 2)->tool = 9;     // a five-moves tool moves
    s.of_cell(0, 3)->tool = 10;    // a timer bomb stays
    s.of_cell(3, 0)->symbol = 8;   // a colour bomb moves
    s.of_cell(3, 0)->tool = 5;
    // Nine of the 16 cells: the three changed to stay put in row 0, (1,0), (1,3), (2,1) and the
    // stone at (3,3) are left out.
    const std::set<std::pair<int, int>> movable = {{0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 2},
                                                   {2, 3}, {3, 0}, {3, 1}, {3, 2}};
    std::set<std::string> orders;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        PRandom::seed(seed);
        const std::vector<CellPoint> order = s.of_get_adjust_arrays_random();
        // The size is compared beside the set, because a tile listed twice would still give the
        // same set.
        EXPECT_EQ(order.size(), movable.size()) << seed << ": " << str(order);
        EXPECT_EQ(as_set(order), movable) << seed << ": " << str(order);
        orders.insert(str(order));
    }
    EXPECT_GT(orders.size(), 1u) << "the order is drawn";
}

TEST_F(TurnEnd, ABoardWithASingleMovableTileGivesNoPair) {
    TiloScreen s(level({"SSS", "SSS", "S0S", "SSS"}));
    // A lone movable tile comes back as a list of one, not as an empty list, so code that swaps
    // tiles in pairs must check the length.
    EXPECT_EQ(str(s.of_get_adjust_arrays_random()), "(1,1)");
}

// ---- bugs ----

TEST_F(TurnEnd, BugsEscapeFromTheTopOfTheirColumn) {
    TiloScreen s(fixture_text("board/bugs"));
    ASSERT_EQ(s.row_count, 6);
    ASSERT_EQ(s.top_row, 5);
    // (5, 3) sits in the board's top row: there is no row above it to read.
    // (4, 0) is the top cell of its column; (2, 1) lies under a top cell holding a stone;
    // (2, 2) under a top cell whose tile can move; (1, 4) has cells above it.
    EXPECT_EQ(str(s.of_get_bug_up_failing()), "(5,3)(4,0)(2,1)");

    s.of_cell(3, 2)->lock = 1;  // the top cell's tile can no longer move
    EXPECT_EQ(str(s.of_get_bug_up_failing()), "(5,3)(4,0)(2,1)(2,2)");
}

TEST_F(TurnEnd, ABugWithTwoHitsOrATopRowBelowItDoesNotEscape) {
    TiloScreen s(fixture_text("board/bugs"));
    // Only a bug on its last move hit can escape, so (5,3) stays out of all the results below,
    // even when top_row again reaches beyond its row.
    s.of_cell(5, 3)->move_hits = 2;
    s.top_row = 3;  // rows above top_row are not looked at
    EXPECT_EQ(str(s.of_get_bug_up_failing()), "(2,1)");
    s.top_row = -1;
    EXPECT_TRUE(s.of_get_bug_up_failing().empty());
    s.top_row = 40;  // rows off the board are skipped
    EXPECT_EQ(str(s.of_get_bug_up_failing()), "(4,0)(2,1)");
}

TEST_F(TurnEnd, BugsClimbOneRowOrTwoOverABlockedCell) {
    TiloScreen s(fixture_text("board/bugs"));
    struct Case {
        int row, col;
        const char* to;
    } cases[] = {
        {2, 2, "(3,2)"},    // a plain tile above
        {1, 4, "(2,4)"},    // a plain tile above
        {2, 1, "(-1,-1)"},  // a stone above and a hole beyond it
        {5, 3, "(-1,-1)"},  // the top row
        {4, 0, "(-1,-1)"},  // a hole above
        {0, 0, "(-1,-1)"},  // no bug
        {-1, 0, "(-1,-1)"}, {2, 9, "(-1,-1)"},
    };
    // The table includes positions off the board and a cell without a bug; these answer (-1,-1)
    // like a bug that is blocked, so the caller cannot tell the cases apart.
    for (const Case& k : cases) {
        EXPECT_EQ(str(s.of_get_bug_up_to(k.row, k.col)), k.to) << k.row << "," << k.col;
    }
    s.of_cell(2, 4)->lock = 1;
    EXPECT_EQ(str(s.of_get_bug_up_to(1, 4)), "(3,4)") << "over a locked tile";
    // Oil closes the second cell too. With (2,4) locked and (3,4) under oil the bug has nowhere to
    // go.
    s.of_cell(3, 4)->oil = 1;
    EXPECT_EQ(str(s.of_get_bug_up_to(1, 4)), "(-1,-1)");
}

// ---- chocolate ----

TEST_F(TurnEnd, ChocolateGrowsIntoAPlainTileBeforeAToolTile) {
    // The chocolate at (1, 1) has tiles above and to the right, stones left and below.
    TiloScreen s(level({"SSSS", "S01S", "SC2S", "SSSS"}));
    // Both neighbours that chocolate could take now carry a tool. The tile at (2,2) touches the
    // chocolate only by a corner and must never be drawn.
    s.of_cell(2, 1)->tool = 1;
    s.of_cell(1, 2)->tool = 4;
    std::set<std::pair<int, int>> seen;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        PRandom::seed(seed);
        const CellPoint p = s.of_get_chocolate_position(false);
        seen.insert({p.row, p.col});
    }
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{1, 2}, {2, 1}})) << "only tool tiles around";

    // As soon as one neighbour is plain, the tool tile at (1,2) drops out of the draw altogether;
    // it is not merely less likely.
    s.of_cell(2, 1)->tool = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        PRandom::seed(seed);
        EXPECT_EQ(str(s.of_get_chocolate_position(false)), "(2,1)") << seed;
    }
}

TEST_F(TurnEnd, ChocolateWithoutAMovableNeighbourDoesNotGrow) {
    // The chocolate at (2,1) has a stone on each of its four sides, so the loose tiles elsewhere
    // on the board do not help it.
    TiloScreen s(level({"0S12", "SCS0", "0S.1", "1021"}));
    s.of_cell(3, 0)->moveoil = 1;
    EXPECT_EQ(str(s.of_get_chocolate_position(false)), "(-1,-1)");
    EXPECT_EQ(str(s.of_get_chocolate_position(true)), "(-1,-1)") << "no place of kind 5";

    // A place of kind 5 grows chocolate only when the sources are asked for.
    s.of_cell(0, 3)->kind = 5;
    EXPECT_EQ(str(s.of_get_chocolate_position(false)), "(-1,-1)");
    PRandom::seed(3);
    const CellPoint p = s.of_get_chocolate_position(true);
    // (1,3) and (0,2) are the two neighbours of the corner place (0,3), so the growth starts from
    // that place and not from the walled-in chocolate.
    EXPECT_TRUE(str(p) == "(1,3)" || str(p) == "(0,2)") << str(p);
}

TEST_F(TurnEnd, ACellBetweenTwoChocolatesIsTwiceAsLikely) {
    // (1, 2) lies between the chocolates at (1, 1) and (1, 3); (0, 1) touches only the first.
    TiloScreen s(level({"SSSSS", "SSSSS", "SC0CS", "S2SSS"}));
    // Each chocolate offers its own neighbours, so (1,2) is offered twice and (0,1) once. Over 900
    // seeds about 600 against 300 are expected.
    int between = 0, beside = 0;
    for (unsigned seed = 1; seed <= 900; ++seed) {
        PRandom::seed(seed);
        const std::string p = str(s.of_get_chocolate_position(false));
        if (p == "(1,2)") ++between;
        if (p == "(0,1)") ++beside;
    }
    EXPECT_EQ(between + beside, 900);
    // The bounds leave room for chance: with 300 beside, between must lie above 450 and below 750.
    // An even draw of 450 against 450 would fail the lower bound.
    EXPECT_GT(between, beside * 3 / 2) << between << " against " << beside;
    EXPECT_LT(between, beside * 5 / 2) << between << " against " << beside;
}

// ---- timer bombs, lotus ----

TEST_F(TurnEnd, TimerBombsAtZeroAreListedInRowMajorOrder) {
    TiloScreen s(level({"012", "120", "201", "012"}));
    struct Set {
        // The rows are out of order on purpose, so the expected order can only come from the scan.
        // (1,1) still has 1 on its timer, and (2,0) has timer 0 but tool 4, which is no timer
        // bomb.
        int row, col, tool, timer;
    } sets[] = {{3, 1, 10, 0}, {0, 2, 10, 0}, {1, 1, 10, 1}, {2, 0, 4, 0}};
    for (const Set& k : sets) {
        s.of_cell(k.row, k.col)->tool = k.tool;
        s.of_cell(k.row, k.col)->timer = k.timer;
    }
    EXPECT_EQ(str(s.of_get_bomb_timer_zero_position()), "(0,2)(3,1)");
    s.of_cell(0, 2)->kind = 0;
    EXPECT_EQ(str(s.of_get_bomb_timer_zero_position()), "(3,1)");
}

TEST_F(TurnEnd, EveryLiveLotusLearnsOfTheMove) {
    TiloScreen s(level({"012", "120", "201", "012"}));
    TiloCell* live = s.of_cell(1, 1);
    TiloCell* spent = s.of_cell(2, 2);
    for (TiloCell* k : {live, spent}) {
        k->symbol = 9;
        k->subtype = 90;
    }
    live->hits = 1;
    // A lotus with no hits left remains on the cell with its subtype, so the subtype alone does
    // not decide who is told.
    spent->hits = 0;
    s.of_lotus_set_do_touch();
    EXPECT_EQ(live->lotus_touched, 1);
    EXPECT_EQ(spent->lotus_touched, 0);
}

// ---- tutorial touches ----

TEST_F(TurnEnd, TouchesFollowTheTutorialStep) {
    TiloScreen s(level({"012", "120", "201", "012"}));
    struct Case {
        const char* name;
        bool has_help;
        std::vector<CellPoint> help_points;
        std::string booster;
        std::vector<CellPoint> booster_points;
        int row, col;
        bool allowed;
    } cases[] = {
        {"no tutorial", false, {}, "", {}, 2, 1, true},
        {"off the board", false, {}, "", {}, 4, 1, false},
        {"help point in the region", true, {{1, 1}, {1, 2}}, "", {}, 1, 1, true},
        {"help point outside the region", true, {{1, 1}, {1, 2}}, "", {}, 1, 2, false},
        {"region but not a help point", true, {{1, 1}, {1, 2}}, "", {}, 0, 0, false},
        {"booster point", false, {}, "hammer", {{3, 2}}, 3, 2, true},
        {"not a booster point", false, {}, "hammer", {{3, 2}}, 3, 1, false},
        {"tutorial without help points", true, {}, "bomb", {{0, 1}}, 0, 1, true},
    };
    for (const Case& k : cases) {
        // Sets every field the query reads on each pass, so no case depends on the one before it.
        s.has_help = k.has_help;
        s.help_points = k.help_points;
        s.helping_magic_gaming = k.booster;
        s.helping_magic_gaming_points = k.booster_points;
        // Covers rows 0 and 1 in columns 0 and 1. The touches allowed at (2,1) and (3,2) lie
        // outside it: the region does not bind a board without a tutorial, nor a booster point.
        s.help_screen = {{1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}};
        EXPECT_EQ(s.of_check_help_region_can_clicked(k.row, k.col), k.allowed) << k.name;
    }
}

// ---- pending activations, carpet ----

TEST_F(TurnEnd, PendingActivationsAreFoundByKindAndStage) {
    TiloScreen s(level({"012", "120", "201", "012"}));
    std::vector<ToolNeeding> needs(3);
    needs[0].doing = 7;
    needs[0].stage = 1;
    needs[1].doing = 8;
    needs[1].stage = 2;
    needs[2].doing = 13;
    EXPECT_TRUE(s.is_have_tool_need_doing(needs, 8, 2));
    EXPECT_TRUE(s.is_have_tool_need_doing(needs, 7, 1));
    // Kind 7 and stage 2 both occur in the list, but in different entries; one entry has to match
    // both.
    EXPECT_FALSE(s.is_have_tool_need_doing(needs, 7, 2));
    // needs[2] never had its stage set, so this relies on a new ToolNeeding starting at stage 0.
    EXPECT_TRUE(s.is_have_tool_need_doing(needs, 13, 0));
    EXPECT_FALSE(s.is_have_tool_need_doing({}, 13, 0));
}

TEST_F(TurnEnd, CarpetInARegionCountsPlayableCarpetedCellsOnTheBoard) {
    TiloScreen s(level({"012", "120", "201", "012"}));
    s.of_cell(1, 1)->footcloth = 1;
    s.of_cell(2, 2)->footcloth = 1;
    // The carpet stays on the cell, but kind 3 takes it out of the count, so the second region has
    // no carpet although (2,2) is in it.
    s.of_cell(2, 2)->kind = 3;
    EXPECT_TRUE(s.of_get_footcolth_by_region({{0, 0}, {1, 1}}));
    // Points off the board are skipped, so callers may pass a region that reaches over the edge.
    EXPECT_FALSE(s.of_get_footcolth_by_region({{0, 0}, {2, 2}, {-1, -1}, {9, 9}}));
    EXPECT_FALSE(s.of_get_footcolth_by_region({}));
}

}  // namespace
