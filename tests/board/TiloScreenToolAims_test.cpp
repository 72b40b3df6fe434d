// Tool targets: where fish fly (cells that advance an open goal first), the goal test behind it,
// and the cells and colour of a colour bomb.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardFixture.h"
#include "board/BoardPicture.h"
#include "board/TiloBoardSettings.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "foundation/PRandom.h"

namespace {

using board_picture::level;

// Exercises target choice on small boards whose cells are edited by hand before the screen is
// asked where a fish or colour bomb would go. The fish tests gather the picks of many seeded draws
// and compare them with an expected set of cells, once without a target object and then with goals
// opened and closed through goal and progress. The goal test is then called directly, first from a
// table of cell set-ups and then for fruit and bears, whose answer depends on other cells too.
// Colour bomb tests check which cells share a colour and which colour a lone bomb takes.
class Aims : public BoardTest {};

using Cells = std::set<std::pair<int, int>>;

// Turns the list into ordered pairs so that cells can be compared and looked up. Duplicates
// collapse here, so a set smaller than its list means some cell was picked twice.
Cells as_set(const std::vector<CellPoint>& list) {
    Cells out;
    for (const CellPoint& p : list) out.insert({p.row, p.col});
    return out;
}

// Every cell the fish picks over many draws.
Cells picks(TiloScreen& s, CellPoint from, int n, ToolDoingType kind = 13) {
    // The union over 200 fixed seeds lets callers test for equality: a forbidden cell shows up as
    // an extra, and a permitted one that is never drawn shows up as missing. With 15 equally
    // likely cells and one fish, a given cell would be missed about once in a million such runs.
    Cells out;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        PRandom::seed(seed);
        // The start cell is passed as both of the fish's own cells, so just one cell is ruled out
        // as its own.
        const std::vector<CellPoint> got = s.of_get_fish_positions(from, from, n, kind);
        EXPECT_EQ(as_set(got).size(), got.size()) << "a cell is never picked twice";
        for (const CellPoint& p : got) out.insert({p.row, p.col});
    }
    return out;
}

// Rows are written top first while row 0 is the bottom one, so the last string "3012" is row 0 and
// cell (0,3) holds colour 2. Each colour occurs once in every row and column, four times in all.
std::string board() { return level({"0123", "1230", "2301", "3012"}); }

// ---- fish ----

TEST_F(Aims, WithoutTargetsAFishTakesAnyClearableCell) {
    // The hidden board has no targets at all: every cell serves no goal.
    TiloScreen s(board());
    ASSERT_EQ(s.target, nullptr);
    s.of_cell(0, 1)->wind = 2;
    s.of_cell(1, 0)->can_clear = false;
    s.of_cell(3, 3)->kind = 0;
    s.of_cell(2, 2)->symbol = 12;  // bare fruit
    s.of_cell(2, 1)->symbol = 13;  // fruit under moving oil can be hit
    s.of_cell(2, 1)->moveoil = 1;
    Cells expected;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) expected.insert({r, c});
    }
    // The last entry, (0,0), is the fish's own cell; the other four were spoiled above. Of 16
    // cells 11 remain, among them (2,1), whose fruit is covered by moving oil.
    for (const auto& gone : Cells{{0, 1}, {1, 0}, {3, 3}, {2, 2}, {0, 0}}) expected.erase(gone);
    EXPECT_EQ(picks(s, {0, 0}, 1), expected);
}

TEST_F(Aims, AFishPrefersTheCellsOfAnOpenGoal) {
    TiloScreen s(board());
    TiloTarget target("");
    // The screen keeps a pointer to this object, so later edits to goal and progress take effect
    // at the next call without setting it again.
    s.target = &target;
    s.of_cell(1, 2)->jelly = 1;
    // Jelly alone gives no preference while its goal is 0: the 16 cells less the fish's own leave
    // 15.
    EXPECT_EQ(picks(s, {0, 0}, 1).size(), 15u) << "no goal open: any cell";

    target.goal[2] = 3;  // jelly
    EXPECT_EQ(picks(s, {0, 0}, 1), (Cells{{1, 2}}));
    // A goal counts as open while progress is below it. At 3 of 3 it is closed, and the choice
    // widens from one cell back to 15.
    target.progress[2] = 3;  // reached
    EXPECT_EQ(picks(s, {0, 0}, 1).size(), 15u);

    // Three pair-fish targets and only two goal cells: both of them and one other.
    target.progress[2] = 0;
    s.of_cell(3, 0)->jelly = 2;
    // Each draw is checked by itself, because a union over seeds could not show that both jelly
    // cells are in every single pick.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        PRandom::seed(seed);
        const Cells got = as_set(s.of_get_fish_positions({0, 0}, {0, 0}, 3, 13));
        EXPECT_EQ(got.size(), 3u);
        EXPECT_TRUE(got.count({1, 2}) && got.count({3, 0})) << seed;
        EXPECT_FALSE(got.count({0, 0})) << seed;
    }
}

TEST_F(Aims, AmongGoalCellsAFishPrefersThoseThatHoldSomething) {
    TiloScreen s(board());
    TiloTarget target("");
    s.target = &target;
    target.goal[2] = 10;
    for (CellPoint p : {CellPoint(0, 1), CellPoint(2, 3), CellPoint(3, 1), CellPoint(3, 2)}) {
        s.of_cell(p.row, p.col)->jelly = 1;
    }
    // Symbol -1 leaves the place empty while its jelly stays, so the cell still serves the goal
    // but ranks behind the goal cells that hold something.
    s.of_cell(3, 1)->symbol = -1;
    s.of_cell(3, 2)->symbol = -1;
    EXPECT_EQ(picks(s, {0, 0}, 1), (Cells{{0, 1}, {2, 3}}));
    // Two fish are covered exactly by the two filled goal cells, so the empty ones still stay out.
    EXPECT_EQ(picks(s, {0, 0}, 2), (Cells{{0, 1}, {2, 3}}));
    // With as many fish as goal cells the empty ones are taken too.
    EXPECT_EQ(picks(s, {0, 0}, 4), (Cells{{0, 1}, {2, 3}, {3, 1}, {3, 2}}));
}

TEST_F(Aims, FishNeverShareATargetOrTakeTheirOwnCells) {
    TiloScreen s(board());
    // Cells listed in a waiting fish entry are reserved for it. The entry of kind 9 below carries
    // the same list but is no fish, so its cell (3,3) stays free to pick.
    ToolNeeding pending(15);
    pending.fish_aims = {{1, 1}, {2, 2}};
    s.tool_needs.push_back(pending);
    ToolNeeding colour(9);  // not a fish
    colour.fish_aims = {{3, 3}};
    s.tool_needs.push_back(colour);
    EXPECT_TRUE(s.is_at_fish_aims(2, 2));
    EXPECT_FALSE(s.is_at_fish_aims(3, 3));
    const Cells got = picks(s, {0, 0}, 2);
    for (const auto& never : Cells{{0, 0}, {1, 1}, {2, 2}}) {
        EXPECT_FALSE(got.count(never)) << never.first << "," << never.second;
    }
    PRandom::seed(1);
    const std::vector<CellPoint> both = s.of_get_fish_positions({0, 0}, {0, 3}, 20, 13);
    // 16 cells less the two own cells (0,0) and (0,3) and the two reserved ones (1,1) and (2,2)
    // leave 12. Asking for 20 fish therefore returns a shorter list instead of repeating cells.
    EXPECT_EQ(both.size(), 12u) << "every other cell once";
    EXPECT_TRUE(s.of_get_fish_positions({0, 0}, {0, 3}, 0, 13).empty());
    // Without the last two arguments the call picks for one fish.
    EXPECT_EQ(s.of_get_fish_positions({0, 0}, {0, 0}).size(), 1u);
}

// ---- the goal test ----

struct GoalCase {
    const char* name;
    int goal;
    // A plain function pointer is enough because the lambdas in the table capture nothing. Each
    // changes a cell that already holds colour 2.
    void (*setup)(TiloCell&);
    bool serves;
    // The kind matters for big stones: a part that is not the anchor serves kind 13 but not kind
    // 15, while the anchor serves kind 14.
    ToolDoingType kind = 13;
    bool carpet = false;
};

void stone(TiloCell& k, int subtype, int hits) {
    k.symbol = 9;
    k.subtype = subtype;
    k.hits = hits;
}

void mover(TiloCell& k, int type, int hits) {
    k.symbol = 11;
    k.move_type = type;
    k.move_hits = hits;
}

// Goal slots with a sum are a base plus a type: 3 plus the colour, 37 plus the collect type, 46
// plus the big stone type. Colour 2 is thus counted in goal[5].
const GoalCase kGoals[] = {
    {"pie part", 25, [](TiloCell& k) { stone(k, 11, 2); }, true},
    {"pie part at its last hit", 25, [](TiloCell& k) { stone(k, 11, 1); }, false},
    {"stone-group part", 26, [](TiloCell& k) { stone(k, 22, 3); }, true},
    {"stone-group part at its last hit, jelly open", 2,
     [](TiloCell& k) {
         // One hit left makes the answer false even though the jelly goal is open; the same kind
         // of part with hits to spare serves whichever goal is open.
         stone(k, 22, 1);
         k.jelly = 1;
     },
     false},
    {"pie part with hits to spare, jelly open", 2,
     [](TiloCell& k) {
         stone(k, 11, 2);
         k.jelly = 1;
     },
     true},
    {"stone-group part with hits to spare, blast on carpet", 37,
     [](TiloCell& k) { stone(k, 22, 3); }, true, 13, true},
    {"pie part with hits to spare under a bear", 31,
     [](TiloCell& k) {
         stone(k, 12, 3);
         k.jelly = 1;
         k.bear = 1;
         // The anchor is the tested cell itself, (1,1), so the bear set here is the one its jelly
         // points to.
         k.bear_row = 1;
         k.bear_col = 1;
     },
     true},
    {"stone-group part with hits to spare, collectable", 37 + 4,
     [](TiloCell& k) {
         stone(k, 20, 2);
         k.collect = 4;
     },
     true},
    {"pie part at its last hit, collectable", 37 + 4,
     [](TiloCell& k) {
         stone(k, 13, 1);
         k.collect = 4;
     },
     false},
    {"jelly", 2, [](TiloCell& k) { k.jelly = 1; }, true},
    {"jelly on an empty place", 2,
     [](TiloCell& k) {
         k.symbol = -1;
         k.jelly = 1;
     },
     true},
    {"colour", 3 + 2, [](TiloCell& k) { k.symbol = 2; }, true},
    {"other colour", 3 + 2, [](TiloCell& k) { k.symbol = 3; }, false},
    {"factory of the colour", 3 + 4,
     [](TiloCell& k) {
         stone(k, 30, 2);
         k.stone_color = 4;
     },
     true},
    {"line", 14, [](TiloCell& k) { k.tool = 2; }, true},
    {"bomb", 15, [](TiloCell& k) { k.tool = 4; }, true},
    {"colour bomb", 16,
     [](TiloCell& k) {
         k.symbol = 8;
         k.tool = 5;
     },
     true},
    {"plain stone", 23, [](TiloCell& k) { stone(k, 0, 2); }, true},
    {"oil stone", 24, [](TiloCell& k) { stone(k, 1, 1); }, true},
    {"hard stone", 35, [](TiloCell& k) { stone(k, 60, 3); }, true},
    {"firefly", 32, [](TiloCell& k) { stone(k, 50, 9); }, true},
    {"moving stone", 27, [](TiloCell& k) { mover(k, 0, 1); }, true},
    {"static moving stone", 33, [](TiloCell& k) { mover(k, 2, 2); }, true},
    {"hard moving stone", 34, [](TiloCell& k) { mover(k, 3, 1); }, true},
    {"full bottle", 36,
     [](TiloCell& k) {
         mover(k, 4, 1);
         // The colour is what makes the bottle count as full; the next case leaves it unset and
         // does not serve the goal.
         k.bottle_color = 2;
     },
     true},
    {"empty bottle", 36, [](TiloCell& k) { mover(k, 4, 2); }, false},
    {"chocolate", 28,
     [](TiloCell& k) {
         k.symbol = 10;
         k.chocolate = 1;
     },
     true},
    {"lock", 29, [](TiloCell& k) { k.lock = 1; }, true},
    {"oil", 30, [](TiloCell& k) { k.oil = 1; }, true},
    {"no carpet, blast on carpet", 37, [](TiloCell&) {}, true, 13, true},
    {"no carpet, blast off carpet", 37, [](TiloCell&) {}, false, 13, false},
    {"carpet already, blast on carpet", 37, [](TiloCell& k) { k.footcloth = 1; }, false, 13, true},
    {"collectable", 37 + 4, [](TiloCell& k) { k.collect = 4; }, true},
    {"big stone part", 46 + 2,
     [](TiloCell& k) {
         stone(k, 100, 1);
         k.bigstone_type = 2;
     },
     true},
    {"big stone part for a fish with a line", 46 + 2,
     [](TiloCell& k) {
         stone(k, 100, 1);
         k.bigstone_type = 2;
     },
     false, 15},
    {"big stone anchor for a fish with a bomb", 46 + 2,
     [](TiloCell& k) {
         stone(k, 100, 1);
         k.bigstone_type = 2;
         k.bigstone_anchor = 1;
     },
     true, 14},
    {"bare fruit", 12, [](TiloCell& k) { k.symbol = 12; }, false},
    {"bug on jelly", 2,
     [](TiloCell& k) {
         mover(k, 1, 1);
         k.jelly = 1;
     },
     false},
    {"fruit under moving oil", 12,
     [](TiloCell& k) {
         k.symbol = 12;
         k.moveoil = 1;
     },
     true},
    {"wind over the colour", 3 + 2, [](TiloCell& k) { k.wind = 2; }, false},
    {"under a covering", 3 + 2, [](TiloCell& k) { k.covering = 1; }, false},
    {"mushroom at its last hit, jelly open", 2,
     [](TiloCell& k) {
         stone(k, 70, 1);
         k.jelly = 1;
     },
     false},
    {"untouched lotus, jelly open", 2,
     [](TiloCell& k) {
         stone(k, 90, 2);
         k.jelly = 1;
     },
     false},
    {"touched lotus, jelly open", 2,
     [](TiloCell& k) {
         // Same stone and hits as the case before; the touched flag alone turns the answer to
         // true.
         stone(k, 90, 2);
         k.jelly = 1;
         k.lotus_touched = 1;
     },
     true},
};

TEST_F(Aims, TheGoalTestAsksEveryKindOfOpenGoal) {
    for (const GoalCase& g : kGoals) {
        // A new screen and target for each case keep one set-up from leaking into the next.
        TiloScreen s(board());
        TiloTarget target("");
        s.target = &target;
        TiloCell* k = s.of_cell(1, 1);
        // Gives every case the same start, since (1,1) holds colour 3 on this board. The wind and
        // covering cases depend on it: they ask for colour 2 and must fail because of what lies
        // over the tile.
        k->symbol = 2;
        g.setup(*k);
        EXPECT_FALSE(s.of_is_target_area(1, 1, *k, g.kind, g.carpet)) << g.name << ": no goal";
        target.goal[g.goal] = 5;
        EXPECT_EQ(s.of_is_target_area(1, 1, *k, g.kind, g.carpet), g.serves) << g.name;
        // Progress 5 of 5 closes the goal, so even a case that served it a moment ago must now be
        // refused.
        target.progress[g.goal] = 5;
        EXPECT_FALSE(s.of_is_target_area(1, 1, *k, g.kind, g.carpet)) << g.name << ": reached";
    }
}

TEST_F(Aims, FruitComesDownThroughCellsBelowItAndThroughPortals) {
    // Column 1: fruit 12 at the top, a tile, the tested cell (1,1) and a barred cell below.
    TiloScreen s(level({"0F23", "1230", "2301", "3012"}));
    TiloTarget target("");
    s.target = &target;
    // Fruit goals share their number with the symbol, so goal[12] asks for the fruit 12 at (3,1).
    target.goal[12] = 1;
    EXPECT_TRUE(s.of_is_target_area(1, 1, *s.of_cell(1, 1), 13, false));
    EXPECT_FALSE(s.of_is_target_area(1, 2, *s.of_cell(1, 2), 13, false)) << "another column";
    s.of_cell(2, 1)->wall_down = true;
    EXPECT_FALSE(s.of_is_target_area(1, 1, *s.of_cell(1, 1), 13, false)) << "a bar in the way";
    s.of_cell(2, 1)->wall_down = false;
    s.of_cell(2, 1)->kind = 0;
    EXPECT_FALSE(s.of_is_target_area(1, 1, *s.of_cell(1, 1), 13, false)) << "a hole in the way";
    // The hole at (2,1) is still there, so the fruit at (3,1) can reach column 2 only by the
    // portal. The second entry (9,9) lies off the 4x4 board and must be tolerated.
    s.of_cell(1, 2)->portal_to = {{3, 1}, {9, 9}};
    EXPECT_TRUE(s.of_is_target_area(1, 2, *s.of_cell(1, 2), 13, false)) << "through a portal";
    target.goal[12] = 0;
    target.goal[13] = 1;
    EXPECT_FALSE(s.of_is_target_area(1, 2, *s.of_cell(1, 2), 13, false)) << "other fruit";

    // A part of a 2x2 group below fruit: it serves while it has hits to spare.
    target.goal[12] = 1;
    target.goal[13] = 0;
    TiloCell& part = *s.of_cell(1, 2);
    // With the portal gone, the fruit placed at (3,2) must come straight down column 2 through
    // (2,2), which keeps this check apart from the portal one.
    part.portal_to.clear();
    s.of_cell(3, 2)->symbol = 12;
    part.symbol = 9;
    part.subtype = 21;
    part.hits = 2;
    EXPECT_TRUE(s.of_is_target_area(1, 2, part, 13, false)) << "group part, 2 hits";
    part.hits = 1;
    EXPECT_FALSE(s.of_is_target_area(1, 2, part, 13, false)) << "group part, last hit";
}

TEST_F(Aims, JellyCountsForTheBearGoalOnlyUnderABear) {
    TiloScreen s(board());
    TiloTarget target("");
    s.target = &target;
    target.goal[31] = 1;
    TiloCell* k = s.of_cell(2, 2);
    k->jelly = 1;
    // Jelly outside every bear points at no anchor (-1, -1).
    EXPECT_FALSE(s.of_is_target_area(2, 2, *k, 13, false));
    // Jelly names its bear by the anchor's row and column, and the goal test looks up that cell:
    // it must be on the board and have its bear set.
    k->bear_row = 1;
    k->bear_col = 1;
    EXPECT_FALSE(s.of_is_target_area(2, 2, *k, 13, false)) << "the anchor holds no bear";
    s.of_cell(1, 1)->bear = 1;
    EXPECT_TRUE(s.of_is_target_area(2, 2, *k, 13, false));
    k->bear_row = 7;  // a damaged anchor off the board
    EXPECT_FALSE(s.of_is_target_area(2, 2, *k, 13, false));
}

// ---- colour bombs ----

TEST_F(Aims, AColourBombAimsAtEveryPlayableTileOfItsColour) {
    TiloScreen s(board());
    // Colour 2 lies on (0,3), (1,0), (2,1) and (3,2); a hole never counts.
    s.of_cell(2, 0)->kind = 0;
    s.of_cell(2, 0)->symbol = 2;
    // The two points are left out of the result, as the cells of the bomb's own swap would be. Of
    // the four tiles of colour 2 that leaves (1,0) and (2,1), in row order.
    const std::vector<CellPoint> aims = s.of_get_same_aims(2, {0, 3}, {3, 2});
    std::string got;
    for (const CellPoint& p : aims) got += std::to_string(p.row) + std::to_string(p.col) + " ";
    EXPECT_EQ(got, "10 21 ");
    // The points (-1,-1) match no cell, so nothing is left out and all four tiles of colour 3 are
    // returned.
    EXPECT_EQ(s.of_get_same_aims(3, {-1, -1}, {-1, -1}).size(), 4u);
}

TEST_F(Aims, ALoneColourBombTakesANeighboursColour) {
    // The bomb 8 is at (1,1), counting rows from the bottom. Its neighbours are 1 above, 0 to the
    // left, 3 below and a stone to the right, which offers no colour.
    TiloScreen s(level({"SSSS", "S1SS", "08SS", "S3SS"}));
    std::set<int> colours;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        PRandom::seed(seed);
        colours.insert(s.of_get_same_color_random(1, 1));
    }
    EXPECT_EQ(colours, (std::set<int>{0, 1, 3}));

    // Four stones surround this bomb, so no neighbour can give a colour and the draw falls back on
    // the level's 4 colours, 0 to 3.
    TiloScreen walled(level({"SSSS", "SSSS", "S8SS", "SSSS"}, 4));
    colours.clear();
    for (unsigned seed = 1; seed <= 60; ++seed) {
        PRandom::seed(seed);
        colours.insert(walled.of_get_same_color_random(1, 1));
    }
    EXPECT_EQ(colours, (std::set<int>{0, 1, 2, 3})) << "any colour of the level";
    PRandom::seed(1);
    // A position off the board has no neighbours to read, yet the call must still return a usable
    // colour and not a negative value.
    EXPECT_GE(walled.of_get_same_color_random(-5, 9), 0);
}

}  // namespace
