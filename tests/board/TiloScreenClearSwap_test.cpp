// Player moves: swap classification, the wall test, double taps, the marking of each move with
// its combination clears, and the move hint.

#include <filesystem>
#include <set>
#include <sstream>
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

class Swap : public BoardTest {};

// What a test puts on a cell.
enum class Piece {
    plain,         // colour 0
    row,           // row line on colour 1
    col,           // column line on colour 2
    bomb,          // fresh bomb on colour 3
    same,          // colour bomb
    fish,          // fish on colour 4
    wheel,         // wheel
    timer,         // timer bomb on colour 1
    egg,           // egg on colour 2
    stone,         // plain stone
    empty,         // empty place
    blasted_bomb,  // a bomb that has blasted once (state 2)
    active_row,    // a row line already set off
    active_same,   // a colour bomb already set off
    fruit,         // fruit 12
};

// Resets the cell completely before placing the piece, so walls, locks, oil and carpet from an
// earlier case disappear. Tests that need any of these must set them after this call. The kind of
// the cell survives, which means that a cell turned into a hole stays one until its kind is set
// again.
void put(TiloCell* k, Piece p) {
    TiloCell fresh;
    fresh.kind = k->kind;
    *k = fresh;
    switch (p) {
        case Piece::plain:
            k->symbol = 0;
            break;
        case Piece::row:
        case Piece::active_row:
            k->symbol = 1;
            k->tool = 1;
            // Both row pieces share this branch and differ in this flag alone, so a spent line
            // still has its tool number and colour.
            k->activated = p == Piece::active_row;
            break;
        case Piece::col:
            k->symbol = 2;
            k->tool = 2;
            break;
        case Piece::bomb:
        case Piece::blasted_bomb:
            k->symbol = 3;
            k->tool = 4;
            // State 1 is a fresh bomb and 2 one that has blasted once. Classification depends on
            // it, because a bomb in state 2 no longer makes bomb combinations.
            k->bomb_state = p == Piece::bomb ? 1 : 2;
            break;
        case Piece::same:
        case Piece::active_same:
            k->symbol = 8;
            k->tool = 5;
            k->activated = p == Piece::active_same;
            break;
        case Piece::fish:
            k->symbol = 4;
            k->tool = 6;
            break;
        case Piece::wheel:
            k->symbol = 8;
            k->tool = 7;
            break;
        case Piece::timer:
            k->symbol = 1;
            k->tool = 10;
            k->timer = 5;
            break;
        case Piece::egg:
            k->symbol = 2;
            k->tool = 11;
            break;
        case Piece::stone:
            k->symbol = 9;
            k->hits = 1;
            break;
        case Piece::empty:
            break;
        case Piece::fruit:
            k->symbol = 12;
            break;
    }
}

const char* name(Piece p) {
    // Indexed by the numeric value of the piece, so the order must follow the enum exactly. A
    // piece added in the middle of one list and not the other would mislabel the failures after
    // it.
    static const char* names[] = {"plain", "row",          "col",        "bomb",        "same",
                                  "fish",  "wheel",        "timer",      "egg",         "stone",
                                  "empty", "blasted bomb", "active row", "active same", "fruit"};
    return names[static_cast<int>(p)];
}

// A board of stones, so that no swap ever makes a match.
std::string stones() { return level({"SSSS", "SSSS", "SSSS", "SSSS"}); }

// Asks the four-argument form, called the touch form in these tests, which checks neither walls
// nor whether the cells can be swapped. One board serves many calls because both cells are rebuilt
// each time.
ClearAction action_of(TiloScreen& s, Piece a, Piece b) {
    put(s.of_cell(1, 1), a);
    put(s.of_cell(1, 2), b);
    return s.screen_clear->of_get_action(1, 1, 1, 2);
}

// Keeps the order of the list, so comparing these strings also checks which point comes first, and
// an empty list gives an empty text.
std::string str(const std::vector<CellPoint>& list) {
    std::string out;
    for (const CellPoint& p : list)
        out += "(" + std::to_string(p.row) + "," + std::to_string(p.col) + ")";
    return out;
}

// ---- classification ----

TEST_F(Swap, EveryPairOfToolKindsAndPlainTilesIsClassifiedInBothOrders) {
    TiloScreen s(stones());
    const Piece kinds[] = {Piece::plain, Piece::row,  Piece::col,  Piece::bomb,
                           Piece::same,  Piece::fish, Piece::wheel};
    // Rows and columns in the order of kinds: plain, row, col, bomb, same, fish, wheel.
    const int expected[7][7] = {
        {0, 1, 1, 1, 5, 1, 13},      //
        {1, 2, 2, 4, 6, 10, 14},     //
        {1, 2, 2, 4, 6, 10, 14},     //
        {1, 4, 4, 3, 7, 11, 15},     //
        {5, 6, 6, 7, 8, 9, 16},      //
        {1, 10, 10, 11, 9, 12, 17},  //
        {13, 14, 14, 15, 16, 17, 18},
    };
    // The table is symmetric, for example a row line with a colour bomb is 6 at [1][4] and at
    // [4][1]. Each pair is placed both ways round and asked from both cells, so a rule that looked
    // at the first cell alone would fail somewhere.
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 7; ++j) {
            EXPECT_EQ(int(action_of(s, kinds[i], kinds[j])), expected[i][j])
                << name(kinds[i]) << " with " << name(kinds[j]);
            // The same pair asked from the other cell.
            EXPECT_EQ(int(s.screen_clear->of_get_action(1, 2, 1, 1)), expected[i][j])
                << name(kinds[j]) << " with " << name(kinds[i]) << ", asked the other way";
        }
    }
}

TEST_F(Swap, SpentToolsAndColourlessCellsFallBackToThePlainMove) {
    // The stones around the pair rule out a colour match. An expected 1 therefore comes from a
    // double-tap tool in the pair, and a 0 means that neither piece gives the move a reason.
    TiloScreen s(stones());
    struct Case {
        Piece a, b;
        int action;
    } cases[] = {
        {Piece::same, Piece::timer, 5},        // any coloured cell goes with a colour bomb
        {Piece::same, Piece::egg, 5},          //
        {Piece::wheel, Piece::timer, 13},      //
        {Piece::timer, Piece::plain, 0},       // a timer bomb is no double-tap tool
        {Piece::timer, Piece::row, 1},         //
        {Piece::same, Piece::stone, 0},        // nothing to take a colour from
        {Piece::same, Piece::empty, 0},        //
        {Piece::same, Piece::fruit, 0},        //
        {Piece::wheel, Piece::stone, 0},       //
        {Piece::row, Piece::stone, 1},         // a line goes with anything
        {Piece::fish, Piece::empty, 1},        //
        {Piece::blasted_bomb, Piece::row, 1},  // no longer a bomb, still a double-tap tool
        {Piece::blasted_bomb, Piece::same, 5},
        {Piece::active_row, Piece::bomb, 1},  // a tool set off combines with nothing
        {Piece::active_row, Piece::same, 5},  // a coloured cell for the colour bomb
        {Piece::active_same, Piece::plain, 0},
        {Piece::active_same, Piece::same, 0},
        {Piece::active_same, Piece::fish, 1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(int(action_of(s, k.a, k.b)), k.action) << name(k.a) << " with " << name(k.b);
        EXPECT_EQ(int(action_of(s, k.b, k.a)), k.action) << name(k.b) << " with " << name(k.a);
    }
}

TEST_F(Swap, APlainSwapCountsWhenEitherCellMatches) {
    //   row 2: 0 0 1 .        swapping (2,2) with (1,2) makes 0 0 0 in row 2
    //   row 1: 2 1 0 2
    TiloScreen s(level({"SSSS", "0012", "2102", "SSSS"}));
    // Level strings run from the top row down, so the second string is row 2 and row numbers grow
    // upwards. Swapping (2,2) with (1,2) turns row 2 from 0 0 1 2 into 0 0 0 2. Swapping (2,0)
    // with (2,1) exchanges two 0s and changes nothing, and (1,0) with (1,1) gives 1 2 0 2, without
    // a run of three.
    TiloScreenClear& clear = *s.screen_clear;
    EXPECT_EQ(int(clear.of_get_action(2, 2, 1, 2)), 1);
    EXPECT_EQ(int(clear.of_get_action(1, 2, 2, 2)), 1);
    EXPECT_EQ(int(clear.of_get_action(2, 0, 2, 1)), 0) << "two tiles of one colour";
    EXPECT_EQ(int(clear.of_get_action(1, 0, 1, 1)), 0);

    // The strict form takes the colour matrix by reference. A caller that tries many swaps on one
    // matrix depends on getting it back unchanged, otherwise each later answer would be based on a
    // board that does not exist.
    ColorMatrix M = s.of_get_color_matrix();
    const ColorMatrix before = M;
    EXPECT_EQ(int(clear.of_get_action(2, 2, 1, 2, M, true)), 1);
    EXPECT_EQ(M, before) << "the matrix is put back";
}

TEST_F(Swap, CellsNotSideBySideAreRefusedAndCountAsBarred) {
    TiloScreen s(level({"0101", "1010", "0101", "1010"}));
    // The line at (1,1) would make a swap with any neighbour count as a move. The refusals for its
    // diagonal, distant and outside partners therefore come from the positions and not from a lack
    // of effect.
    s.of_cell(1, 1)->tool = 1;
    TiloScreenClear& clear = *s.screen_clear;
    // The pairs cover a diagonal, a gap of two in each direction and a point off the 4 x 4 board
    // in either place. of_exists_bar has to answer true for them, so callers may ask about such
    // points without a bounds check of their own.
    const int pairs[][4] = {{1, 1, 2, 2}, {1, 1, 1, 3}, {1, 1, 3, 1},  {1, 1, -1, 1},
                            {0, 3, 0, 4}, {4, 0, 3, 0}, {-1, -1, 0, 0}};
    for (const auto& p : pairs) {
        const std::string at = std::to_string(p[0]) + "," + std::to_string(p[1]) + " to " +
                               std::to_string(p[2]) + "," + std::to_string(p[3]);
        EXPECT_EQ(int(clear.of_get_action(p[0], p[1], p[2], p[3])), 0) << at;
        ColorMatrix M = s.of_get_color_matrix();
        EXPECT_EQ(int(clear.of_get_action(p[0], p[1], p[2], p[3], M, true)), 0) << at;
        EXPECT_TRUE(clear.of_exists_bar(p[0], p[1], p[2], p[3])) << at;
    }
}

TEST_F(Swap, WallsAreReadFromTheFirstCellTowardsTheSecond) {
    // The walls are set on (1,1) alone and the neighbours get none, which proves that the test
    // reads the first cell. A real wall between two cells must therefore be stored on both of
    // them, or it would bar the move in one direction only.
    TiloScreen s(level({"0101", "1010", "0101", "1010"}));
    TiloScreenClear& clear = *s.screen_clear;
    TiloCell* k = s.of_cell(1, 1);
    struct Case {
        bool TiloCell::*wall;
        int row, col;
    } cases[] = {{&TiloCell::wall_up, 2, 1},
                 {&TiloCell::wall_down, 0, 1},
                 {&TiloCell::wall_left, 1, 0},
                 {&TiloCell::wall_right, 1, 2}};
    for (const Case& w : cases) {
        // Each wall is tried against all four directions, 16 combinations in total, and bars just
        // the one it faces. wall_up belongs to row 2, because rows count upwards.
        for (const Case& other : cases) {
            k->wall_up = k->wall_down = k->wall_left = k->wall_right = false;
            k->*(w.wall) = true;
            EXPECT_EQ(clear.of_exists_bar(1, 1, other.row, other.col), other.wall == w.wall)
                << "wall towards " << w.row << "," << w.col << "; asked towards " << other.row
                << "," << other.col;
        }
    }
}

TEST_F(Swap, TheStrictFormRefusesWallsLocksAndCellsThatCannotBeSwapped) {
    // A row line at (1,1) beside a plain tile at (1,2): always a move when loose.
    TiloScreen s(level({"SSSS", "SSSS", "S00S", "SSSS"}));
    struct Case {
        const char* name;
        void (*setup)(TiloScreen&);
        int strict;
    } cases[] = {
        {"free", [](TiloScreen&) {}, 1},
        {"wall between",
         [](TiloScreen& b) { b.of_cell(1, 1)->wall_right = b.of_cell(1, 2)->wall_left = true; }, 0},
        {"wall elsewhere", [](TiloScreen& b) { b.of_cell(1, 1)->wall_up = true; }, 1},
        {"partner locked", [](TiloScreen& b) { b.of_cell(1, 2)->lock = 1; }, 0},
        {"line locked", [](TiloScreen& b) { b.of_cell(1, 1)->lock = 2; }, 0},
        {"oil", [](TiloScreen& b) { b.of_cell(1, 2)->oil = 1; }, 0},
        {"moving oil", [](TiloScreen& b) { b.of_cell(1, 2)->moveoil = 1; }, 0},
        {"wind", [](TiloScreen& b) { b.of_cell(1, 2)->wind = 2; }, 0},
        {"static moving stone",
         [](TiloScreen& b) {
             TiloCell* k = b.of_cell(1, 2);
             k->symbol = 11;
             k->move_type = 2;
             k->move_hits = 1;
         },
         0},
        {"stone", [](TiloScreen& b) { put(b.of_cell(1, 2), Piece::stone); }, 0},
        {"hole", [](TiloScreen& b) { b.of_cell(1, 2)->kind = 0; }, 0},
    };
    // The whole board is rebuilt for each case, since a setup may leave a lock or a wall behind.
    // The kind has to be restored by hand because put keeps it.
    for (const Case& k : cases) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) put(s.of_cell(r, c), Piece::stone);
        }
        s.of_cell(1, 2)->kind = 1;
        put(s.of_cell(1, 1), Piece::row);
        put(s.of_cell(1, 2), Piece::plain);
        // The setup runs after the pieces are placed, as put would wipe it, and before the matrix
        // is taken, so that the matrix shows the changed board.
        k.setup(s);
        ColorMatrix M = s.of_get_color_matrix();
        EXPECT_EQ(int(s.screen_clear->of_get_action(1, 1, 1, 2, M, true)), k.strict) << k.name;
        EXPECT_EQ(int(s.screen_clear->of_get_action(1, 2, 1, 1, M, true)), k.strict) << k.name;
        // The hole is left out of the touch check. In every other case the touch form still
        // answers 1 because of the line, which is why callers must test walls and swappability
        // separately.
        if (std::string(k.name) != "hole") {
            EXPECT_EQ(int(s.screen_clear->of_get_action(1, 1, 1, 2)), 1)
                << k.name << ": the touch form tests neither walls nor swappability";
        }
    }
}

TEST_F(Swap, DoubleTapsSetOffTheFourDoubleTapTools) {
    // A double tap is asked by passing the same cell twice. Colour bombs and wheels give 0 here
    // since they need a partner to act on.
    TiloScreen s(stones());
    struct Case {
        Piece piece;
        int action;
    } cases[] = {
        {Piece::row, 1},          {Piece::col, 1},        {Piece::bomb, 1},  {Piece::fish, 1},
        {Piece::blasted_bomb, 1}, {Piece::active_row, 1}, {Piece::plain, 0}, {Piece::same, 0},
        {Piece::wheel, 0},        {Piece::timer, 0},      {Piece::egg, 0},   {Piece::stone, 0},
    };
    for (const Case& k : cases) {
        put(s.of_cell(2, 1), k.piece);
        EXPECT_EQ(int(s.screen_clear->of_get_action(2, 1, 2, 1)), k.action) << name(k.piece);
    }
    put(s.of_cell(2, 1), Piece::row);
    s.of_cell(2, 1)->lock = 1;
    EXPECT_EQ(int(s.screen_clear->of_get_action(2, 1, 2, 1)), 0) << "locked";
    s.of_cell(2, 1)->lock = 0;
    TiloCell* k = s.of_cell(2, 1);
    // A tap crosses no border, so walls on all four sides do not stop it. The lock tested just
    // before does.
    k->wall_up = k->wall_down = k->wall_left = k->wall_right = true;
    EXPECT_EQ(int(s.screen_clear->of_get_action(2, 1, 2, 1)), 1) << "walled in, still tapped";
    EXPECT_EQ(int(s.screen_clear->of_get_action(5, 1, 5, 1)), 0) << "off the board";
}

// ---- marking a move ----

std::string needs(const TiloScreen& s) {
    // Writes each waiting activation as kind@(row,col)c and its colour, then s and the stage when
    // that is not 0. "7@(2,3)c1s1 " is kind 7 at (2,3) in colour 1, stage 1. Every entry ends with
    // a space. The wheel list and the pair of two colour bombs are kept elsewhere and do not
    // appear.
    std::ostringstream out;
    for (const ToolNeeding& n : s.tool_needs) {
        out << n.doing << "@(" << n.point.row << "," << n.point.col << ")c" << n.color;
        if (n.stage != 0) out << "s" << n.stage;
        out << " ";
    }
    return out.str();
}

// A 5 x 5 board of five colours that never line up, even when two tiles are swapped.
std::string quiet() { return level({"01234", "23401", "40123", "12340", "34012"}); }

// Exchanges the two cells as the controller does, then marks the move.
int play(TiloScreen& s, CellPoint p1, CellPoint p2, ClearAction action) {
    // do_clear expects the board after the exchange, so the piece from p1 already stands at p2
    // when marking starts. Callers must ask for the action before this call, while both pieces are
    // still in their old places. A double tap has nothing to exchange.
    if (p1 != p2) TiloCell::do_exchange(s.of_cell(p1.row, p1.col), s.of_cell(p2.row, p2.col));
    return s.screen_clear->do_clear(p1, p2, action);
}

TEST_F(Swap, AMoveResetsThePhaseAndRecordsTheSwap) {
    TiloScreen s(quiet());
    // Leftovers of an earlier phase are planted in a corner that the row line at (0,0) does not
    // reach. If they are gone afterwards, the reset at the start of the move removed them and not
    // the blast.
    TiloCell* k = s.of_cell(4, 4);
    k->can_clear = false;
    k->second_blast = k->activated = k->combined = true;
    s.cell_clears[4][4].of_add_reason(3);
    s.tool_create[3][3] = 4;
    s.tool_needs.emplace_back(13);
    s.tool_needs_wheel.emplace_back(18);
    put(s.of_cell(0, 0), Piece::row);

    EXPECT_EQ(play(s, {0, 0}, {0, 0}, 1), 1) << "a double tap marks the tool";
    EXPECT_TRUE(k->can_clear);
    EXPECT_FALSE(k->second_blast || k->activated || k->combined);
    EXPECT_TRUE(s.cell_clears[4][4].reasons.empty());
    EXPECT_EQ(s.tool_create[3][3], 0);
    EXPECT_TRUE(s.tool_needs.empty());
    EXPECT_TRUE(s.tool_needs_wheel.empty());
    EXPECT_EQ(s.cell_clears[0][0].reasons, std::vector<int>{1});
    // A tap is recorded as the same point twice, so the history grows by two points for each
    // accepted move, whether it was a tap or a swap.
    EXPECT_EQ(str(s.screen_clear->swap_history), "(0,0)(0,0)");

    // Action 0 and a point outside the board both return 0 before anything is recorded, so the
    // history keeps the two points of the tap.
    EXPECT_EQ(s.screen_clear->do_clear({0, 0}, {0, 1}, 0), 0) << "refused";
    EXPECT_EQ(s.screen_clear->do_clear({0, 0}, {0, 5}, 1), 0) << "off the board";
    EXPECT_EQ(s.screen_clear->swap_history.size(), 2u) << "neither is recorded";
}

TEST_F(Swap, AMovedDoubleTapToolGoesOffWithoutAMatchAndCarriesItsCarpet) {
    TiloScreen s(quiet());
    put(s.of_cell(2, 2), Piece::row);
    // The carpet lies where the line starts, and the mark at its destination has to carry it. This
    // must come after put, which would reset it.
    s.of_cell(2, 2)->footcloth = 1;  // the place the line leaves
    ASSERT_EQ(int(s.screen_clear->of_get_action(2, 2, 2, 3)), 1);
    // The result is the number of marked cells: 1 here, as the quiet board gives no match and the
    // line itself is all that is marked in this step.
    EXPECT_EQ(play(s, {2, 2}, {2, 3}, 1), 1);
    EXPECT_EQ(s.cell_clears[2][3].reasons, std::vector<int>{1});
    EXPECT_EQ(s.cell_clears[2][3].footcloth, 1);
    EXPECT_TRUE(s.cell_clears[2][2].reasons.empty());
    EXPECT_EQ(str(s.screen_clear->swap_history), "(2,2)(2,3)");
}

TEST_F(Swap, APlainMoveRunsTheMarkingPass) {
    TiloScreen s(level({"SSSS", "0012", "2102", "SSSS"}));
    for (TiloCell& k : s.cells) k.stone_color = 5;  // coloured stones of another colour stay
    // The swap completes 0 0 0 in row 2, so three cells are marked, each with reason 1. The
    // picture has the top row first, which puts row 2 on its second line.
    EXPECT_EQ(play(s, {2, 2}, {1, 2}, 1), 3);
    EXPECT_EQ(reasons(s),
              ". . . .\n"
              "1 1 1 .\n"
              ". . . .\n"
              ". . . .\n");
}

TEST_F(Swap, CombinationsMarkTheirCellsAndQueueTheirActivations) {
    struct Case {
        const char* name;
        Piece a, b;  // a is swapped from (2,2) to (2,3), b the other way
        int action;
        const char* marks;
        const char* pending;
    } cases[] = {
        {"line and line", Piece::row, Piece::col, 2,
         ". . . 3 .\n"
         ". . . 3 .\n"
         "3 3 13 1 3\n"
         ". . . 3 .\n"
         ". . . 3 .\n",
         "3@(2,3)c1 "},
        {"bomb and bomb", Piece::bomb, Piece::bomb, 3,
         ". . . . .\n"
         ". . . . .\n"
         ". . 1 1 .\n"
         ". . . . .\n"
         ". . . . .\n",
         ""},
        {"bomb and line across", Piece::bomb, Piece::row, 4,
         ". . . . .\n"
         ". . 4 4 4\n"
         ". . 4 4 4\n"
         ". . 4 4 4\n"
         ". . . . .\n",
         "7@(2,3)c1s1 "},
        {"fish and fish", Piece::fish, Piece::fish, 12,
         ". . . . .\n"
         ". . . . .\n"
         ". . 1 7 .\n"
         ". . . . .\n"
         ". . . . .\n",
         "4@(2,3)c0 "},
    };
    for (const Case& k : cases) {
        // Marking changes tools, flags and queues, so every case needs a board of its own. In the
        // pictures piece a is already at (2,3), the second point, and the blasts are centred
        // there: the square of bomb and line covers rows 1 to 3 and columns 2 to 4.
        TiloScreen s(quiet());
        put(s.of_cell(2, 2), k.a);
        put(s.of_cell(2, 3), k.b);
        ASSERT_EQ(int(s.screen_clear->of_get_action(2, 2, 2, 3)), k.action) << k.name;
        play(s, {2, 2}, {2, 3}, static_cast<ClearAction>(k.action));
        EXPECT_EQ(reasons(s), k.marks) << k.name;
        EXPECT_EQ(needs(s), k.pending) << k.name;
    }
}

TEST_F(Swap, LineAndLineBlastsTheCrossThroughTheSecondCell) {
    TiloScreen s(quiet());
    put(s.of_cell(2, 2), Piece::row);
    put(s.of_cell(2, 3), Piece::col);
    play(s, {2, 2}, {2, 3}, 2);
    // Both lines are flagged as used up by the combination. Two bombs, in the next test, do not
    // get this flag because each of them still has to blast.
    EXPECT_TRUE(s.of_cell(2, 2)->combined);
    EXPECT_TRUE(s.of_cell(2, 3)->combined);
}

TEST_F(Swap, BombAndBombArmsTheDoubleBlastOfBoth) {
    TiloScreen s(quiet());
    put(s.of_cell(2, 2), Piece::bomb);
    put(s.of_cell(3, 2), Piece::bomb);
    // State 3 replaces the fresh state 1 on both bombs. Nothing is taken off the cells, so the
    // blast itself is left to the bombs.
    play(s, {2, 2}, {3, 2}, 3);
    EXPECT_EQ(s.of_cell(2, 2)->bomb_state, 3);
    EXPECT_EQ(s.of_cell(3, 2)->bomb_state, 3);
    EXPECT_FALSE(s.of_cell(2, 2)->combined) << "each bomb still goes off by itself";
}

TEST_F(Swap, BombAndLineTakeTheLinesColourAndBlastRowsOrColumnsFirst) {
    TiloScreen s(quiet());
    put(s.of_cell(2, 2), Piece::row);
    put(s.of_cell(3, 2), Piece::bomb);
    play(s, {2, 2}, {3, 2}, 4);
    // The direction of the swap decides, not the kind of line: a row line swapped within a column
    // gives kind 8. The colour is 1, that of the line, although the bomb has colour 3. Both tools
    // are set to 0, so neither can go off a second time alone.
    EXPECT_EQ(needs(s), "8@(3,2)c1s1 ") << "swapped in a column: columns first";
    EXPECT_EQ(s.of_cell(2, 2)->tool, 0);
    EXPECT_EQ(s.of_cell(3, 2)->tool, 0);
    EXPECT_TRUE(s.of_cell(2, 2)->combined && s.of_cell(3, 2)->combined);

    // A corner keeps the square on the board.
    TiloScreen t(quiet());
    put(t.of_cell(0, 1), Piece::bomb);
    put(t.of_cell(0, 0), Piece::col);
    play(t, {0, 1}, {0, 0}, 4);
    // Around (0,0) the 3 x 3 square loses everything below and to the left of the board and keeps
    // 2 x 2 = 4 cells. The swap went across, so the kind is 7 even though the line was a column
    // line.
    EXPECT_EQ(t.of_count_clearing(), 4);
    EXPECT_EQ(needs(t), "7@(0,0)c2s1 ");
}

TEST_F(Swap, AColourBombTakesTheColourOfItsPartner) {
    struct Case {
        const char* name;
        Piece partner;
        int action, kind, same_bomb_type;
    } cases[] = {
        {"plain", Piece::plain, 5, 9, 1},
        {"line", Piece::row, 6, 10, 1},
        {"bomb, type 2", Piece::bomb, 7, 11, 2},
        {"bomb, type 3", Piece::bomb, 7, 11, 3},
    };
    for (const Case& k : cases) {
        TiloScreen s(quiet());
        // Has to be set before the move, because the type decides how a colour bomb and a bomb
        // combine. Types 2 and 3 are checked here; type 1 behaves differently and has its own
        // test.
        s.same_bomb_type = k.same_bomb_type;
        put(s.of_cell(2, 2), Piece::same);
        put(s.of_cell(2, 3), k.partner);
        // Read before the move, since the exchange puts the colour bomb at (2,3) and its symbol 8
        // in place of the partner's colour.
        const int colour = s.of_cell(2, 3)->symbol;
        ASSERT_EQ(int(s.screen_clear->of_get_action(2, 2, 2, 3)), k.action) << k.name;
        play(s, {2, 2}, {2, 3}, static_cast<ClearAction>(k.action));
        // The colour bomb now stands at (2,3).
        ASSERT_EQ(s.tool_needs.size(), 1u) << k.name;
        const ToolNeeding& n = s.tool_needs[0];
        EXPECT_EQ(n.doing, k.kind) << k.name;
        EXPECT_EQ(str({n.point}), "(2,3)") << k.name;
        EXPECT_EQ(n.color, colour) << k.name;
        EXPECT_EQ(n.same_color, colour) << k.name;
        // The two points off the board name no real cell. The fish combination below passes the
        // two swapped cells instead, so the lists of aims are not built alike.
        EXPECT_EQ(n.same_aims, s.of_get_same_aims(colour, {-1, -1}, {-1, -1})) << k.name;
        EXPECT_TRUE(s.of_cell(2, 3)->combined) << k.name;
        EXPECT_FALSE(s.of_cell(2, 2)->combined) << k.name;
        EXPECT_EQ(s.cell_clears[2][3].reasons, std::vector<int>{1}) << k.name;
    }
}

TEST_F(Swap, ColourBombAndBombOfTheFirstKindMakesASecondColourBomb) {
    TiloScreen s(quiet());
    s.same_bomb_type = 1;
    put(s.of_cell(2, 2), Piece::bomb);
    put(s.of_cell(2, 3), Piece::same);
    play(s, {2, 2}, {2, 3}, 7);
    const TiloCell* second = s.of_cell(2, 3);  // where the bomb went
    EXPECT_EQ(second->symbol, 8);
    EXPECT_EQ(second->tool, 5);
    // The new colour bomb already counts as set off, may not be cleared and has no clear reason,
    // so it survives this marking step. The one queued activation belongs to the original colour
    // bomb, which moved to (2,2), and aims at colour 3, the colour the bomb had.
    EXPECT_TRUE(second->activated);
    EXPECT_FALSE(second->can_clear);
    EXPECT_TRUE(s.cell_clears[2][3].reasons.empty());
    ASSERT_EQ(s.tool_needs.size(), 1u);
    EXPECT_EQ(s.tool_needs[0].doing, 11);
    EXPECT_EQ(str({s.tool_needs[0].point}), "(2,2)");
    EXPECT_EQ(s.tool_needs[0].same_color, 3);
    EXPECT_EQ(s.tool_needs[0].same_aims, s.of_get_same_aims(3, {-1, -1}, {-1, -1}));
}

TEST_F(Swap, TwoColourBombsAimAtTheWholeBoardColumnByColumn) {
    TiloScreen s(quiet());
    put(s.of_cell(2, 2), Piece::same);
    put(s.of_cell(2, 3), Piece::same);
    put(s.of_cell(0, 0), Piece::empty);  // nothing there for the pair to clear
    put(s.of_cell(4, 4), Piece::fruit);  // neither
    play(s, {2, 2}, {2, 3}, 8);
    // This pair has a slot of its own, tool_need_same_same, and leaves the ordinary queue empty.
    // Code that waits for pending activations has to look at both.
    EXPECT_TRUE(s.tool_needs.empty());
    const ToolNeeding& pair = *s.tool_need_same_same;
    EXPECT_EQ(pair.doing, 12);
    EXPECT_EQ(str({pair.point, pair.point2, pair.point3}), "(2,3)(2,2)(2,3)");
    // Of the 25 places, the empty one, the fruit and the two colour bombs are left out, which
    // gives 21. Column 0 starts at (1,0), as (0,0) is empty, and supplies four aims, so index 4 is
    // the first of column 1, (0,1).
    ASSERT_EQ(pair.pair_aims.size(), 25u - 4u);
    EXPECT_EQ(str({pair.pair_aims[0], pair.pair_aims[1], pair.pair_aims[4]}), "(1,0)(2,0)(0,1)");
    EXPECT_EQ(s.cell_clears[2][2].reasons, std::vector<int>{9});
    EXPECT_EQ(s.cell_clears[2][3].reasons, std::vector<int>{9});
}

TEST_F(Swap, AFishWithALineOrABombCarriesItToOneTargetAndLeavesASmallBomb) {
    // The row line gives kind 15 and the bomb kind 14. The rest of the outcome is the same for
    // both, so one body checks them.
    for (const auto& [partner, kind] : {std::pair(Piece::row, 15), std::pair(Piece::bomb, 14)}) {
        TiloScreen s(quiet());
        put(s.of_cell(2, 2), Piece::fish);
        put(s.of_cell(2, 3), partner);
        const ClearAction action = s.screen_clear->of_get_action(2, 2, 2, 3);
        play(s, {2, 2}, {2, 3}, action);
        ASSERT_EQ(s.tool_needs.size(), 2u) << kind;
        const ToolNeeding& fish = s.tool_needs[0];
        EXPECT_EQ(fish.doing, kind);
        EXPECT_EQ(str({fish.point}), "(2,3)");
        EXPECT_EQ(fish.fish_color, 4);
        ASSERT_EQ(fish.fish_aims.size(), 1u);
        // The target may be neither of the two swapped cells. The test does not fix which other
        // cell is chosen.
        EXPECT_NE(fish.fish_aims[0], CellPoint(2, 2));
        EXPECT_NE(fish.fish_aims[0], CellPoint(2, 3));
        // Cuts off the first entry at its closing space and compares the remainder, which has to
        // be exactly one small bomb, kind 5, in the fish's colour 4.
        EXPECT_EQ(needs(s).substr(needs(s).find(' ') + 1), "5@(2,3)c4 ");
    }
}

TEST_F(Swap, AFishWithAColourBombTurnsTheFishColourIntoFish) {
    TiloScreen s(quiet());
    put(s.of_cell(2, 2), Piece::fish);
    put(s.of_cell(2, 3), Piece::same);
    play(s, {2, 2}, {2, 3}, 9);
    ASSERT_EQ(s.tool_needs.size(), 1u);
    const ToolNeeding& n = s.tool_needs[0];
    EXPECT_EQ(n.doing, 17);
    // After the exchange the colour bomb stands at (2,2) and the fish at (2,3). The activation
    // starts at the colour bomb but carries colour 4, taken from the fish.
    EXPECT_EQ(str({n.point}), "(2,2)");
    EXPECT_EQ(n.same_color, 4);
    EXPECT_EQ(n.same_aims, s.of_get_same_aims(4, {2, 2}, {2, 3}));
    EXPECT_TRUE(s.cell_clears[2][3].reasons.empty()) << "the fish itself gets nothing";
}

TEST_F(Swap, WheelsTakeTheirPartnersToolAndPointAtIt) {
    // wheel_tool has its own numbering and is not the partner's tool number: a column line is tool
    // 2 but gives 1, and a colour bomb is tool 5 but gives 2.
    struct Case {
        Piece partner;
        int action, wheel_tool;
    } cases[] = {{Piece::plain, 13, 0},
                 {Piece::col, 14, 1},
                 {Piece::bomb, 15, 4},
                 {Piece::same, 16, 2},
                 {Piece::fish, 17, 5}};
    // The wheel ends at (2,2) and points to where its partner went, which is the wheel's own old
    // place. That yields 1 for right, 2 for down, 3 for left and 4 for up.
    const struct {
        CellPoint partner;
        int dir;  // of the wheel after the exchange, at (2,2) coming from the partner's place
    } sides[] = {{{2, 3}, 1}, {{2, 1}, 3}, {{3, 2}, 4}, {{1, 2}, 2}};
    for (const Case& k : cases) {
        for (const auto& side : sides) {
            TiloScreen s(quiet());
            put(s.of_cell(2, 2), k.partner);
            put(s.of_cell(side.partner.row, side.partner.col), Piece::wheel);
            // The wheel moves into (2,2); its partner into the wheel's old place.
            ASSERT_EQ(int(s.screen_clear->of_get_action(side.partner.row, side.partner.col, 2, 2)),
                      k.action);
            play(s, side.partner, {2, 2}, static_cast<ClearAction>(k.action));
            const TiloCell* wheel = s.of_cell(2, 2);
            EXPECT_EQ(wheel->wheel_tool, k.wheel_tool) << k.action;
            EXPECT_EQ(wheel->wheel_dir, side.dir) << k.action << " from " << str({side.partner});
            // Just the two swapped cells are marked at this point, and nothing is queued in
            // tool_needs. The direction and tool stored on the wheel are what the move leaves
            // behind.
            EXPECT_EQ(s.of_count_clearing(), 2) << k.action;
            EXPECT_TRUE(s.tool_needs.empty());
        }
    }
}

TEST_F(Swap, TwoWheelsPointAtEachOther) {
    TiloScreen s(quiet());
    put(s.of_cell(1, 1), Piece::wheel);
    put(s.of_cell(2, 1), Piece::wheel);
    // Each wheel points at the other's place after the exchange: the lower one up with 4, the
    // upper one down with 2. The second board does the same in a row, started from the right-hand
    // cell, to show that the directions follow the positions and not the order of the points.
    play(s, {1, 1}, {2, 1}, 18);
    EXPECT_EQ(s.of_cell(1, 1)->wheel_dir, 4);
    EXPECT_EQ(s.of_cell(2, 1)->wheel_dir, 2);
    EXPECT_EQ(s.of_cell(1, 1)->wheel_tool, 3);
    EXPECT_EQ(s.of_cell(2, 1)->wheel_tool, 3);

    TiloScreen t(quiet());
    put(t.of_cell(1, 1), Piece::wheel);
    put(t.of_cell(1, 2), Piece::wheel);
    play(t, {1, 2}, {1, 1}, 18);
    EXPECT_EQ(t.of_cell(1, 2)->wheel_dir, 3);
    EXPECT_EQ(t.of_cell(1, 1)->wheel_dir, 1);
}

TEST_F(Swap, ACombinationOnCarpetCarpetsBothPlacesAndEveryMarkedCell) {
    TiloScreen s(quiet());
    put(s.of_cell(2, 2), Piece::row);
    put(s.of_cell(2, 3), Piece::col);
    // Only one of the two places has carpet before the move. Afterwards the other has it too, and
    // every cell with a clear reason carries the flag.
    s.of_cell(2, 3)->footcloth = 1;
    play(s, {2, 2}, {2, 3}, 2);
    EXPECT_EQ(s.of_cell(2, 2)->footcloth, 1);
    int flagged = 0;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (s.cell_clears[r][c].reasons.empty()) continue;
            EXPECT_EQ(s.cell_clears[r][c].footcloth, 1) << r << "," << c;
            ++flagged;
        }
    }
    // The cross through (2,3) has five cells in the row and five in the column, with one shared: 5
    // + 5 - 1 = 9. The count also guards against a loop that found no marked cell and so checked
    // nothing.
    EXPECT_EQ(flagged, 9);

    // Without carpet nothing is flagged.
    TiloScreen t(quiet());
    put(t.of_cell(2, 2), Piece::row);
    put(t.of_cell(2, 3), Piece::col);
    play(t, {2, 2}, {2, 3}, 2);
    EXPECT_EQ(t.cell_clears[2][0].footcloth, 0);
}

TEST_F(Swap, EveryMoveAPlayerCanMakeOnTheFixturesMarksSomething) {
    std::vector<std::string> texts;
    for (const auto& dir : {tk::Fresh::fixture("board"), std::string(TILO_ASSET_ROOT) + "/level"}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.is_regular_file()) texts.push_back(tk::read_file(entry.path().string()));
        }
    }
    // Guards against a wrong directory, with which the loops below would run over nothing and
    // still pass.
    ASSERT_GT(texts.size(), 10u);
    int accepted = 0;
    for (const std::string& text : texts) {
        PRandom::seed(kSeed);
        // Supplies the board size and the bounds test. It is never played on, so it can serve all
        // the moves tried on this level.
        TiloScreen probe(text);
        for (int r = 0; r < probe.row_count; ++r) {
            for (int c = 0; c < probe.column_count; ++c) {
                for (const CellPoint to :
                     {CellPoint(r, c), CellPoint(r, c + 1), CellPoint(r + 1, c)}) {
                    if (!probe.is_on_board(to.row, to.col)) continue;
                    // Seeded again before each board, so that anything random in loading or
                    // marking repeats and a failing move can be reproduced by itself.
                    PRandom::seed(kSeed);
                    TiloScreen s(text);
                    TiloScreenClear& clear = *s.screen_clear;
                    const ClearAction action = clear.of_get_action(r, c, to.row, to.col);
                    ASSERT_LE(int(action), 18);
                    // The touch handler lets only swappable cells without a wall between them
                    // through; for those the strict form agrees with the touch form.
                    ClearAction strict = action;
                    // A tap has no second cell, so it keeps the touch answer. For a swap the
                    // strict form may refuse, but when it accepts it must name the same action.
                    if (to != CellPoint(r, c)) {
                        ColorMatrix M = s.of_get_color_matrix();
                        strict = clear.of_get_action(r, c, to.row, to.col, M, true);
                        if (strict != 0) {
                            EXPECT_EQ(int(strict), int(action));
                        }
                    }
                    if (strict == 0) continue;
                    ++accepted;
                    EXPECT_GT(play(s, {r, c}, to, action), 0)
                        << "action " << int(action) << " at " << r << "," << c << " to "
                        << str({to}) << "\n"
                        << text.substr(0, 80);
                }
            }
        }
    }
    // Makes sure that a fair number of moves got as far as the marking check. If every swap were
    // refused, the test would otherwise pass without checking any.
    EXPECT_GT(accepted, 50);
}

// ---- the hint ----

TEST_F(Swap, TheHintProposesTheLowestLeftmostMove) {
    // Diagonal stripes of three colours: no swap makes a match.
    TiloScreen s(level({"20120", "12012", "01201", "20120", "12012"}));
    EXPECT_TRUE(s.screen_clear->of_get_help_points().empty());

    // A line barred in on every side can only be tapped.
    put(s.of_cell(3, 3), Piece::row);
    TiloCell* k = s.of_cell(3, 3);
    k->wall_up = k->wall_down = k->wall_left = k->wall_right = true;
    // The neighbours get the facing walls as well, because walls are read from the first cell of a
    // swap. Without them the hint could still offer the swap from the other side.
    s.of_cell(4, 3)->wall_down = s.of_cell(2, 3)->wall_up = true;
    s.of_cell(3, 2)->wall_right = s.of_cell(3, 4)->wall_left = true;
    EXPECT_EQ(str(s.screen_clear->of_get_help_points()), "(3,3)") << "only a double tap";

    // Two tiles of a fourth colour at the right of the bottom row and a third one above the
    // cell beside them: moving it down is the first move, and it comes before the tap.
    s.of_cell(0, 3)->symbol = 4;
    s.of_cell(0, 4)->symbol = 4;
    s.of_cell(1, 2)->symbol = 4;
    EXPECT_EQ(str(s.screen_clear->of_get_help_points()), "(0,2)(1,2)");
}

TEST_F(Swap, TheHintPrefersTheSwapAcrossAndSkipsBarredSwaps) {
    // (2,1) takes a 0 from its right or from above: a line in its column or in its row.
    TiloScreen s(level({"SSSS", "S0SS", "010S", "S0SS", "SSSS"}));
    // Column 1 has a 0 above and below (2,1), and row 2 has one on either side. With (1,1) and
    // (2,0) locked, the 0 can come from (2,2), completing the column, or from (3,1), completing
    // the row. The swap to the right is tried first.
    s.of_cell(1, 1)->lock = 1;  // still matches, but is not moved
    s.of_cell(2, 0)->lock = 1;
    EXPECT_EQ(str(s.screen_clear->of_get_help_points()), "(2,1)(2,2)");
    // With the way to the right barred the hint moves on to the swap upwards. Locking (2,1) then
    // ends both options, as that cell takes part in each.
    s.of_cell(2, 1)->wall_right = s.of_cell(2, 2)->wall_left = true;
    EXPECT_EQ(str(s.screen_clear->of_get_help_points()), "(2,1)(3,1)");
    s.of_cell(2, 1)->lock = 1;
    EXPECT_TRUE(s.screen_clear->of_get_help_points().empty());
}

TEST_F(Swap, TheHintShowsTheTutorialOrTheGuidedBoosterFirst) {
    TiloScreen s(level({"20120", "12012", "01201", "20120", "12012"}));
    s.helping_magic_gaming = "hammer";
    // A single guided point is returned twice, in the same form as a double tap. The list of three
    // points below comes back unchanged.
    s.helping_magic_gaming_points = {{2, 2}};
    EXPECT_EQ(str(s.screen_clear->of_get_help_points()), "(2,2)(2,2)");
    s.helping_magic_gaming_points = {{2, 2}, {3, 1}, {0, 0}};
    EXPECT_EQ(str(s.screen_clear->of_get_help_points()), "(2,2)(3,1)(0,0)");
    // The tutorial points win while the booster points are still set, so the order is tutorial,
    // booster, then the search of the board.
    s.has_help = true;
    s.help_points = {{1, 1}, {1, 2}};
    EXPECT_EQ(str(s.screen_clear->of_get_help_points()), "(1,1)(1,2)");
    s.has_help = false;
    // The booster points are still filled in, but with the name cleared they no longer count. The
    // search takes over and finds nothing, because the striped board has no move.
    s.helping_magic_gaming.clear();
    EXPECT_TRUE(s.screen_clear->of_get_help_points().empty());
}

}  // namespace
