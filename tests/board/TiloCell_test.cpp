/*
 * Pins down the rules of a single board cell: bringing it into a legal state, making it from
 * codes, falling and swapping, copying, generator drops, picture names and damage. Most tests walk
 * a table in which a setup changes a few fields of a default cell, one cell method runs, and the
 * result is compared with the expectation. The cases lean on the default cell being an empty,
 * playable place with symbol -1. Cells are built afresh for the table cases, so one case does not
 * feed the next.
 */
#include "board/TiloCell.h"

#include <functional>
#include <string>
#include <vector>

#include "board/CellState.h"
#include "foundation/PRandom.h"
#include "testkit/TestKit.h"

namespace {

// Rests on the engine fixture and not on the plain test class because formatting and generators
// draw random numbers, and the fixture seeds them.
class TiloCellTest : public tk::Fresh {};

using Setup = std::function<void(TiloCell&)>;
using Check = std::function<bool(const TiloCell&)>;

struct FormatCase {
    const char* name;
    Setup setup;
    // Looks at the fields the case is about; a change that of_format makes to another field goes
    // unnoticed here.
    Check expect;
};

// Symbols 0 to 5 are colours, 8 is the colourless tile, 9 a stone, 10 chocolate, 11 a moving
// obstacle, 12 and 13 fruit, and -1 an empty place. Of the tools, 1 and 2 are row and column
// lines, 4 a bomb, 5 a colour bomb, 6 a fish, 7 a wheel and 10 a timer bomb. Formatting has to
// settle combinations of these that contradict each other.
TEST_F(TiloCellTest, FormatBringsEveryCellIntoItsLegalState) {
    const FormatCase cases[] = {
        {"colour bomb on a colour becomes colourless",
         [](TiloCell& c) {
             // The tool wins over the colour: 3 with tool 5 becomes 8 with tool 5, and the wheel
             // case below gives up its colour in the same way.
             c.symbol = 3;
             c.tool = 5;
         },
         [](const TiloCell& c) { return c.symbol == 8 && c.tool == 5; }},
        {"wheel on a colour becomes colourless",
         [](TiloCell& c) {
             c.symbol = 2;
             c.tool = 7;
         },
         [](const TiloCell& c) { return c.symbol == 8 && c.tool == 7; }},
        {"colourless tile without tool carries a colour bomb", [](TiloCell& c) { c.symbol = 8; },
         [](const TiloCell& c) { return c.symbol == 8 && c.tool == 5; }},
        {"tool 3 on a colour is a row line",
         [](TiloCell& c) {
             // Tool 3 does not survive formatting; the tile under it decides what it turns into, 1
             // on colour 4 and 5 on the colourless tile.
             c.symbol = 4;
             c.tool = 3;
         },
         [](const TiloCell& c) { return c.symbol == 4 && c.tool == 1; }},
        {"tool 3 on the colourless tile is a colour bomb",
         [](TiloCell& c) {
             c.symbol = 8;
             c.tool = 3;
         },
         [](const TiloCell& c) { return c.tool == 5; }},
        {"second colour 0 on colour 0 becomes 1",
         [](TiloCell& c) {
             // The second colour must differ from the first and moves to a neighbour when they are
             // equal: 0 goes up to 1, and in the next case 4 goes down to 3, so both results are
             // still colours.
             c.symbol = 0;
             c.color2 = 0;
         },
         [](const TiloCell& c) { return c.color2 == 1; }},
        {"second colour 4 on colour 4 becomes 3",
         [](TiloCell& c) {
             c.symbol = 4;
             c.color2 = 4;
         },
         [](const TiloCell& c) { return c.color2 == 3; }},
        {"second colour on an empty place stays",
         [](TiloCell& c) {
             // With no tile there is no first colour to clash with, so the second colour is left
             // as it is.
             c.symbol = -1;
             c.color2 = 2;
         },
         [](const TiloCell& c) { return c.color2 == 2; }},
        {"wind holds no tile and no tool",
         [](TiloCell& c) {
             c.symbol = 2;
             c.tool = 1;
             // The wind takes precedence: tile and tool go, and the wind keeps its strength of 2.
             c.wind = 2;
         },
         [](const TiloCell& c) { return c.symbol == -1 && c.tool == 0 && c.wind == 2; }},
        {"a place that is not playable holds nothing",
         [](TiloCell& c) {
             // Kind 0 is a hole. The setup fills contents and floor layers alike, because a
             // leftover of either sort would belong to a place that is not on the board.
             c.kind = 0;
             c.symbol = 3;
             c.jelly = 2;
             c.lock = 1;
             c.oil = 1;
             c.footcloth = 1;
             c.bear = 1;
             c.collect = 3;
             c.haveobstacle = "A";
         },
         [](const TiloCell& c) {
             return c.symbol == -1 && c.jelly == 0 && c.lock == 0 && c.oil == 0 &&
                    c.footcloth == 0 && c.bear == 0 && c.collect == 0 && c.haveobstacle == "0";
         }},
        {"havetool 3 is no tool",
         [](TiloCell& c) {
             // The stone with one hit is needed here: on a plain tile the hidden tool is dropped
             // anyway, so the case would pass whatever formatting thinks of the value 3.
             c.symbol = 9;
             c.hits = 1;
             c.havetool = 3;
         },
         [](const TiloCell& c) { return c.havetool == 0; }},
        {"unknown obstacle letter is none",
         [](TiloCell& c) {
             c.symbol = 9;
             c.hits = 1;
             c.haveobstacle = "Z";
         },
         [](const TiloCell& c) { return c.haveobstacle == "0"; }},
        {"lower-case obstacle letter is none",
         [](TiloCell& c) {
             c.symbol = 9;
             c.hits = 1;
             c.haveobstacle = "a";
         },
         [](const TiloCell& c) { return c.haveobstacle == "0"; }},
        {"obstacle text holding a letter is not a letter",
         [](TiloCell& c) {
             c.symbol = 9;
             c.hits = 1;
             // The text has to be a letter as a whole; a test of the first character alone would
             // accept this as "A".
             c.haveobstacle = "AB";
         },
         [](const TiloCell& c) { return c.haveobstacle == "0"; }},
        {"a NUL byte is no obstacle letter",
         [](TiloCell& c) {
             c.symbol = 9;
             c.hits = 1;
             // Built by count because the literal "\0" would give an empty string. A search such
             // as strchr finds the terminating NUL of its list, so this character could slip
             // through as a known letter.
             c.haveobstacle = std::string(1, '\0');
         },
         [](const TiloCell& c) { return c.haveobstacle == "0"; }},
        {"obstacle letter under a stone stays",
         [](TiloCell& c) {
             c.symbol = 9;
             c.hits = 1;
             c.haveobstacle = "X";
         },
         [](const TiloCell& c) { return c.haveobstacle == "X"; }},
        {"obstacle letter on a plain tile goes",
         [](TiloCell& c) {
             // A hidden letter or tool needs something to hide under, and a plain tile of colour 1
             // is nothing of the kind, so both fields go back to none.
             c.symbol = 1;
             c.haveobstacle = "A";
             c.havetool = 2;
         },
         [](const TiloCell& c) { return c.haveobstacle == "0" && c.havetool == 0; }},
        {"generator without special kind has no second kind",
         [](TiloCell& c) {
             c.generator = true;
             // The second kind depends on the first: with new_type 0 it becomes -1 and its odds
             // return to 1.
             c.new_type = 0;
             c.new_type2 = 3;
         },
         [](const TiloCell& c) { return c.new_type2 == -1 && c.new_n2 == 1; }},
        {"generator odds are at least 1",
         [](TiloCell& c) {
             c.new_type = 2;
             // Odds of 0 have no meaning as "one in n", so they rise to 1; at the other end 99999
             // comes down to 10000.
             c.new_n1 = 0;
             c.new_n2 = 99999;
         },
         [](const TiloCell& c) { return c.new_n1 == 1 && c.new_n2 == 10000; }},
        {"plain stone keeps hits up to 5 and its colour",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 0;
             c.hits = 9;
             c.stone_color = 3;
         },
         [](const TiloCell& c) { return c.hits == 5 && c.stone_color == 3; }},
        {"oil stone has one hit and no colour",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 1;
             // An oil stone has a single strength, so 4 hits become 1 where the plain stone above
             // may keep up to 5. Its colour goes to -1 and not to 0, since 0 is a colour.
             c.hits = 4;
             c.stone_color = 3;
         },
         [](const TiloCell& c) { return c.hits == 1 && c.stone_color == -1; }},
        {"charge stone takes up to 201 hits",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 40;
             // This subtype has its own ceiling: 500 comes down to 201, not to the plain stone's
             // 5. The stone colour is bounded too, from 9 to 7.
             c.hits = 500;
             c.stone_color = 9;
         },
         [](const TiloCell& c) { return c.hits == 201 && c.stone_color == 7; }},
        {"lotus forgets its touch",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 90;
             c.hits = 2;
             // The touch is what lets a lotus take a hit in do_clear, so a formatted cell starts
             // without it while the 2 hits stay.
             c.lotus_touched = 1;
         },
         [](const TiloCell& c) { return c.lotus_touched == 0 && c.hits == 2; }},
        {"stone carries no tool, lock, oil or coin",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 0;
             c.hits = 2;
             // These belong to tiles and moving obstacles; left on a stone they would be layers
             // that take blows before the stone does.
             c.tool = 4;
             c.lock = 1;
             c.oil = 1;
             c.coin = 1;
             c.move_hits = 3;
         },
         [](const TiloCell& c) {
             return c.tool == 0 && c.lock == 0 && c.oil == 0 && c.coin == 0 && c.move_hits == 0;
         }},
        {"stone fields leave a tile that is no stone",
         [](TiloCell& c) {
             c.symbol = 2;
             // The subtype and hits of a former stone must not linger on a colour, where code that
             // reads them without looking at the symbol would be misled.
             c.subtype = 30;
             c.hits = 3;
             c.stone_color = 2;
         },
         [](const TiloCell& c) { return c.subtype == 0 && c.hits == 0 && c.stone_color == -1; }},
        {"chocolate carries no tool or lock but keeps its hidden tool",
         [](TiloCell& c) {
             c.symbol = 10;
             c.chocolate = 5;
             c.tool = 1;
             c.lock = 2;
             // The hidden tool is content under the chocolate and stays, whereas a tool on top
             // would need a tile. The layers come down from 5 to the limit of 2.
             c.havetool = 4;
         },
         [](const TiloCell& c) {
             return c.chocolate == 2 && c.tool == 0 && c.lock == 0 && c.havetool == 4;
         }},
        {"bug keeps no moving oil or hidden chocolate",
         [](TiloCell& c) {
             c.symbol = 11;
             // The move type decides: type 1 loses moving oil and hidden chocolate, while type 0
             // in the next case keeps both and has its 9 hits cut to 5.
             c.move_type = 1;
             c.move_hits = 1;
             c.moveoil = 1;
             c.havechocolate = 1;
         },
         [](const TiloCell& c) { return c.moveoil == 0 && c.havechocolate == 0; }},
        {"moving stone keeps moving oil and hidden chocolate",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_type = 0;
             c.move_hits = 9;
             c.moveoil = 1;
             c.havechocolate = 1;
         },
         [](const TiloCell& c) {
             return c.move_hits == 5 && c.moveoil == 1 && c.havechocolate == 1;
         }},
        {"fruit carries no tool or lock",
         [](TiloCell& c) {
             c.symbol = 12;
             c.tool = 1;
             c.lock = 1;
             c.collect = 2;
         },
         [](const TiloCell& c) { return c.tool == 0 && c.lock == 0 && c.collect == 2; }},
        {"empty place carries no collectable",
         [](TiloCell& c) {
             c.symbol = -1;
             c.collect = 2;
         },
         [](const TiloCell& c) { return c.collect == 0; }},
        {"road keeps no jelly",
         [](TiloCell& c) {
             // The road lies where the jelly would be, so the floor layer goes although the tile
             // on it is an ordinary colour.
             c.road = true;
             c.jelly = 2;
             c.symbol = 1;
         },
         [](const TiloCell& c) { return c.jelly == 0; }},
        {"factory keeps no jelly",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 30;
             c.hits = 4;
             c.jelly = 1;
         },
         [](const TiloCell& c) { return c.jelly == 0; }},
        {"strong firefly keeps no jelly, a weak one does",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 50;
             c.hits = 99;
             c.jelly = 1;
         },
         [](const TiloCell& c) { return c.jelly == 1; }},
        {"symbol and ranges clamp",
         [](TiloCell& c) {
             // An unknown symbol is not moved to the nearest known one: 40 becomes -1, an empty
             // place. The kind is clamped instead, from 9 to 5, and jelly rises from -3 to 0.
             c.symbol = 40;
             c.kind = 9;
             c.jelly = -3;
             c.timer = 99;
             c.tool = 20;
             c.lock = 7;
         },
         [](const TiloCell& c) {
             return c.kind == 5 && c.symbol == -1 && c.jelly == 0 && c.tool == 0;
         }},
        {"timer and lock clamp on a tile",
         [](TiloCell& c) {
             // A tile with a timer bomb is needed to see these limits, since an empty place would
             // hold neither: the timer goes from 99 to 30, the lock from 7 to 3 and the oil from
             // -1 to 0.
             c.symbol = 1;
             c.timer = 99;
             c.tool = 10;
             c.lock = 7;
             c.oil = -1;
         },
         [](const TiloCell& c) {
             return c.timer == 30 && c.tool == 10 && c.lock == 3 && c.oil == 0;
         }},
    };
    for (const FormatCase& k : cases) {
        TiloCell c;
        k.setup(c);
        c.of_format();
        // A failing case is named and the loop goes on, so one run shows the other broken rules as
        // well.
        EXPECT_TRUE(k.expect(c)) << k.name;
    }
}

TEST_F(TiloCellTest, FormatDealsExtraColoursAsOneOfSix) {
    bool seen[6] = {};
    // Symbols 6 and 7 take turns and both must turn into a colour from 0 to 5. With even draws a
    // given colour is missed in 200 tries with a chance of (5/6)^200, about 1.5e-16, so demanding
    // that each of the six appears is fair.
    for (int i = 0; i < 200; ++i) {
        TiloCell c;
        c.symbol = 6 + i % 2;
        c.of_format();
        // These two must stop the test and not merely report, because the symbol is the index into
        // seen.
        ASSERT_GE(c.symbol, 0);
        ASSERT_LE(c.symbol, 5);
        seen[c.symbol] = true;
    }
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(seen[k]) << "colour " << k;
}

struct CodeCase {
    int code;
    // False means the code is refused with a null cell; the numbers after it are then fillers that
    // are not compared.
    bool makes;
    int symbol, tool, move_type, move_hits, timer;
};

// Codes from 9010 up carry tool and colour: 9112 is 9000 + 11 * 10 + 2, so tool 11 on colour 2,
// while 9053 has the colour bomb and ends up colourless. Codes from 8001 up carry colour and
// timer: 8123 is colour 1 with 23. Both parts are limited, so 8700 becomes colour 5 with timer 1,
// and 8999 colour 5 with 30.
TEST_F(TiloCellTest, NewCellCodesMakeTheirCells) {
    // In the 1100s the tens give the move type and the ones the hits: 1135 is type 3 with 5 hits,
    // but 1140 is a bottle with 2. Neighbouring codes are refused: a moving stone with one hit is
    // 11 and not 1101, 1106 has too many hits, and 9016 has no such colour.
    const CodeCase cases[] = {
        {0, true, 0, 0, 0, 0, 0},      {5, true, 5, 0, 0, 0, 0},      {12, true, 12, 0, 0, 0, 0},
        {13, true, 13, 0, 0, 0, 0},    {8, true, 8, 5, 0, 0, 0},      {11, true, 11, 0, 0, 1, 0},
        {1102, true, 11, 0, 0, 2, 0},  {1105, true, 11, 0, 0, 5, 0},  {1131, true, 11, 0, 3, 1, 0},
        {1135, true, 11, 0, 3, 5, 0},  {1140, true, 11, 0, 4, 2, 0},  {9013, true, 3, 1, 0, 0, 0},
        {9025, true, 5, 2, 0, 0, 0},   {9041, true, 1, 4, 0, 0, 0},   {9060, true, 0, 6, 0, 0, 0},
        {9112, true, 2, 11, 0, 0, 0},  {9124, true, 4, 12, 0, 0, 0},  {9053, true, 8, 5, 0, 0, 0},
        {8123, true, 1, 10, 0, 0, 23}, {8700, true, 5, 10, 0, 0, 1},  {8199, true, 1, 10, 0, 0, 30},
        {8001, true, 0, 10, 0, 0, 1},  {8999, true, 5, 10, 0, 0, 30}, {1101, false, 0, 0, 0, 0, 0},
        {1120, false, 0, 0, 0, 0, 0},  {6, false, 0, 0, 0, 0, 0},     {9, false, 0, 0, 0, 0, 0},
        {10, false, 0, 0, 0, 0, 0},    {9016, false, 0, 0, 0, 0, 0},  {9030, false, 0, 0, 0, 0, 0},
        {9070, false, 0, 0, 0, 0, 0},  {8000, false, 0, 0, 0, 0, 0},  {-1, false, 0, 0, 0, 0, 0},
        {1106, false, 0, 0, 0, 0, 0},
    };
    for (const CodeCase& k : cases) {
        auto c = TiloCell::of_create_by_code(k.code);
        // Stops the test on a mismatch, since the lines below read through the pointer; a code
        // that is rightly refused is skipped by the next line.
        ASSERT_EQ(c != nullptr, k.makes) << "code " << k.code;
        if (!c) continue;
        EXPECT_EQ(c->symbol, k.symbol) << "code " << k.code;
        EXPECT_EQ(c->tool, k.tool) << "code " << k.code;
        EXPECT_EQ(c->move_type, k.move_type) << "code " << k.code;
        EXPECT_EQ(c->move_hits, k.move_hits) << "code " << k.code;
        EXPECT_EQ(c->timer, k.timer) << "code " << k.code;
    }
    // Starting states the table has no column for: a new bomb begins in state 1, from which it
    // survives its first blow, a new timer bomb is marked fresh, and a new bottle has no colour.
    auto bomb = TiloCell::of_create_by_code(9042);
    EXPECT_EQ(bomb->bomb_state, 1);
    auto timer = TiloCell::of_create_by_code(8305);
    EXPECT_TRUE(timer->timer_fresh);
    auto bottle = TiloCell::of_create_by_code(1140);
    EXPECT_EQ(bottle->bottle_color, -1);
}

struct WallCase {
    const char* name;
    // 1 is a fall from straight above, 2 from the upper left and 3 from the upper right, seen from
    // the destination.
    int direction;
    bool src_down, src_left, src_right, dst_up, dst_left, dst_right;
    bool expect;
};

// A straight fall is stopped by the source's floor or the destination's roof. The slanting cases
// fit two routes round the corner: from the left, either over the source's right wall and down
// through the roof, or down through the source's floor and in past the left wall. One blocked
// route leaves the other, so a right wall alone lets the tile pass, but roof and floor together
// stop it. From the right it is mirrored.
TEST_F(TiloCellTest, FallRespectsTheWallsOfBothPlaces) {
    const WallCase cases[] = {
        {"straight, open", 1, false, false, false, false, false, false, true},
        {"straight, source floor", 1, true, false, false, false, false, false, false},
        {"straight, destination roof", 1, false, false, false, true, false, false, false},
        {"straight ignores side walls", 1, false, true, true, false, true, true, true},
        {"from left, open", 2, false, false, false, false, false, false, true},
        {"from left, over the roof blocked, under open", 2, false, false, true, false, false, false,
         true},
        {"from left, roof and floor", 2, true, false, false, true, false, false, false},
        {"from left, right wall and left wall", 2, false, false, true, false, true, false, false},
        {"from left, roof only", 2, false, false, false, true, false, false, true},
        {"from right, open", 3, false, false, false, false, false, false, true},
        {"from right, left wall and right wall", 3, false, true, false, false, false, true, false},
        {"from right, roof and floor", 3, true, false, false, true, false, false, false},
        {"from right, left wall only", 3, false, true, false, false, false, false, true},
    };
    for (const WallCase& k : cases) {
        TiloCell src, dst;
        // A plain tile that is free to fall, so that the walls are the one possible reason for a
        // refusal.
        src.symbol = 1;
        src.wall_down = k.src_down;
        src.wall_left = k.src_left;
        src.wall_right = k.src_right;
        dst.wall_up = k.dst_up;
        dst.wall_left = k.dst_left;
        dst.wall_right = k.dst_right;
        EXPECT_EQ(dst.can_down_from(&src, k.direction), k.expect) << k.name;
    }
    // The walls are left open here, so the refusals come from the source: none at all, a stone
    // that does not fall, and a tile held by a lock.
    TiloCell dst, stone, locked;
    EXPECT_FALSE(dst.can_down_from(nullptr, 1));
    stone.symbol = 9;
    EXPECT_FALSE(dst.can_down_from(&stone, 1));
    locked.symbol = 1;
    locked.lock = 1;
    EXPECT_FALSE(dst.can_down_from(&locked, 1));
}

TEST_F(TiloCellTest, SwapAndFallTestsFollowLayersAndWalls) {
    TiloCell c;
    c.symbol = 2;
    EXPECT_TRUE(c.can_move());
    EXPECT_TRUE(c.can_move_exchange());
    // Moving oil separates the two questions: the tile can still fall, but the player cannot swap
    // it.
    c.moveoil = 1;
    EXPECT_TRUE(c.can_move());
    EXPECT_FALSE(c.can_move_exchange());
    // Taken off again, or the refused swap below could be blamed on the oil and not on the walls.
    c.moveoil = 0;
    c.wall_up = c.wall_down = c.wall_left = c.wall_right = true;
    EXPECT_FALSE(c.can_move());
    // The same cell asked without regard to walls; the true answer shows that nothing but the
    // walls held it.
    EXPECT_TRUE(c.can_move_except_bar());
    EXPECT_FALSE(c.can_move_exchange()) << "walled-in plain tile";
    c.tool = 6;
    EXPECT_TRUE(c.can_move_exchange()) << "walled-in fish can still be double-tapped";

    TiloCell s;
    s.symbol = 11;
    // Type 2 may fall but not be swapped. Back at type 0 the swap is allowed, so it is the type
    // and not the symbol that forbids it.
    s.move_type = 2;
    s.move_hits = 1;
    EXPECT_TRUE(s.can_move());
    EXPECT_FALSE(s.can_move_exchange()) << "static moving stone";
    s.move_type = 0;
    EXPECT_TRUE(s.can_move_exchange());
}

TEST_F(TiloCellTest, ToolsGoOnlyOnFreeColouredTiles) {
    TiloCell c;
    c.symbol = 3;
    c.tool = 10;
    EXPECT_TRUE(c.can_create_tool()) << "timer bomb can be replaced";
    // The timer bomb above counts as replaceable, a fish does not: having a tool is not by itself
    // a reason to refuse.
    c.tool = 6;
    EXPECT_FALSE(c.can_create_tool()) << "fish";
    c.tool = 0;
    c.lock = 1;
    EXPECT_FALSE(c.can_create_tool()) << "locked";
    TiloCell e;
    // A default cell has no tile to put a tool on, but its free place can take a new tile, which
    // the wider question allows until a wind stands there.
    EXPECT_FALSE(e.can_create_tool());
    EXPECT_TRUE(e.can_create_symbol_or_tool());
    e.wind = 2;
    EXPECT_FALSE(e.can_create_symbol_or_tool());

    TiloCell t;
    t.symbol = 2;
    EXPECT_TRUE(t.of_create_tool(2, 4));
    EXPECT_EQ(t.bomb_state, 1);
    // The first argument is the colour and the second the tool. A wheel has no colour, so the 2 is
    // overruled and the cell becomes colourless, as formatting would have it.
    EXPECT_TRUE(t.of_create_tool(2, 7));
    EXPECT_EQ(t.symbol, 8);
    // Refused because 9 is no colour; the next call is refused because 0 is no tool, and the last
    // one because the place has become a hole.
    EXPECT_FALSE(t.of_create_tool(9, 1));
    EXPECT_FALSE(t.of_create_tool(1, 0));
    t.kind = 0;
    EXPECT_FALSE(t.of_create_tool(1, 1));
}

TEST_F(TiloCellTest, ExchangeMovesTheTileAndLeavesThePlace) {
    TiloCell a, b;
    // The two cells differ in what should travel (tile and lock) and in what belongs to the place
    // (jelly on one, carpet and generator on the other). A swap of whole cells would fail on the
    // second group, a swap of the symbol alone on the lock.
    a.jelly = 1;
    a.symbol = 1;
    b.footcloth = 1;
    b.symbol = 2;
    b.lock = 1;
    b.generator = true;
    ASSERT_TRUE(TiloCell::do_exchange(&a, &b));
    EXPECT_EQ(a.symbol, 2);
    EXPECT_EQ(a.lock, 1);
    EXPECT_EQ(a.jelly, 1);
    EXPECT_EQ(a.footcloth, 0);
    EXPECT_FALSE(a.generator);
    EXPECT_EQ(b.symbol, 1);
    EXPECT_EQ(b.lock, 0);
    EXPECT_EQ(b.footcloth, 1);
    EXPECT_TRUE(b.generator);
    // A missing partner is answered with false, so a caller at the board's edge need not test for
    // it first.
    EXPECT_FALSE(TiloCell::do_exchange(&a, nullptr));
}

TEST_F(TiloCellTest, CloneLeavesCoveringPortalsAndFallBehind) {
    TiloCell c;
    c.symbol = 9;
    c.subtype = 80;
    c.hits = 1;
    c.jelly = 2;
    // These fields tie the cell to its position or to other cells: parts of a covering, portal
    // links, and a fall in progress. A clone that kept them would claim relations the board does
    // not know.
    c.covering = 1;
    c.covering_anchor = 1;
    c.covering_need = 15;
    c.covering_row = 2;
    c.portal_to.push_back(CellPoint(1, 1));
    c.portal_from.push_back(CellPoint(2, 2));
    c.moving = true;
    auto k = c.of_clone();
    EXPECT_EQ(k->symbol, 9);
    EXPECT_EQ(k->subtype, 80);
    EXPECT_EQ(k->jelly, 2);
    EXPECT_EQ(k->covering, 0);
    EXPECT_EQ(k->covering_anchor, 0);
    EXPECT_EQ(k->covering_need, 0);
    // -1 stands for no row, because 0 is a real one.
    EXPECT_EQ(k->covering_row, -1);
    EXPECT_TRUE(k->portal_to.empty());
    EXPECT_TRUE(k->portal_from.empty());
    EXPECT_FALSE(k->moving);
}

// A copy takes the plain fields as one block and the lists and the obstacle letter only when
// either side has something: every mix of empty and filled must still come out equal.
TEST_F(TiloCellTest, CopyTakesListsAndObstacleWhateverEitherSideHolds) {
    TiloCell plain;
    plain.symbol = 3;
    plain.jelly = 2;
    plain.moving = true;
    TiloCell linked = plain;
    linked.symbol = 9;
    linked.portal_to = {CellPoint(1, 2), CellPoint(3, 4)};
    linked.portal_from = {CellPoint(5, 6)};
    linked.haveobstacle = "B";
    TiloCell odd_letter;
    odd_letter.haveobstacle = "";
    // A text this long lives in memory of its own outside the string object, so a copy that took
    // the cell as raw bytes would make two cells share it and release it twice.
    TiloCell long_letter;
    long_letter.haveobstacle = "a text longer than a short string keeps inside itself";
    const TiloCell* sources[] = {&plain, &linked, &odd_letter, &long_letter};
    // Four sources onto four targets give 16 pairs, among them filled onto empty, empty onto
    // filled and a cell onto its equal.
    for (const TiloCell* from : sources) {
        for (const TiloCell* onto : sources) {
            // The target first gets the old content through the copy constructor; the assignment
            // then has to replace it, and an empty source must clear lists that were filled.
            TiloCell to = *onto;
            to = *from;
            EXPECT_EQ(to.symbol, from->symbol);
            EXPECT_EQ(to.jelly, from->jelly);
            EXPECT_EQ(to.moving, from->moving);
            EXPECT_EQ(to.portal_to, from->portal_to);
            EXPECT_EQ(to.portal_from, from->portal_from);
            EXPECT_EQ(to.haveobstacle, from->haveobstacle);
        }
    }
    TiloCell self = linked;
    const TiloCell& same = self;
    // Assigning a cell to itself: a copy that emptied its own lists before reading the source
    // would lose them here.
    self = same;
    EXPECT_EQ(self.portal_to, linked.portal_to);
    EXPECT_EQ(self.haveobstacle, "B");
}

TEST_F(TiloCellTest, AroundListsRightLeftUpDown) {
    // The first coordinate is the row and grows upwards. Neighbours are not cut at the board's
    // edge: (0, 0) yields (0, -1) and (-1, 0), so callers must check the range before using them
    // as indices. The fixed order matters where the first match wins.
    const auto p = CellPoint::get_around(0, 0);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], CellPoint(0, 1));
    EXPECT_EQ(p[1], CellPoint(0, -1));
    EXPECT_EQ(p[2], CellPoint(1, 0));
    EXPECT_EQ(p[3], CellPoint(-1, 0));
}

TEST_F(TiloCellTest, CountingGeneratorDropsOnceItsMovesAreCounted) {
    TiloCell g;
    g.generator = true;
    g.new_type = 3;
    // The generator waits for 2 counted moves: at 1 it refuses, at 2 it drops a moving stone with
    // one hit and the count goes back to 0. Raising new_moves is the caller's part, which the test
    // plays by setting it.
    g.new_n1 = 2;
    g.new_by_moves = true;
    TiloCell out;
    g.new_moves = 1;
    EXPECT_FALSE(g.of_create_by_new_type(5, 10, false, false, false, false, &out));
    g.new_moves = 2;
    ASSERT_TRUE(g.of_create_by_new_type(5, 10, false, false, false, false, &out));
    EXPECT_EQ(out.symbol, 11);
    EXPECT_EQ(out.move_hits, 1);
    EXPECT_EQ(g.new_moves, 0);
    EXPECT_EQ(g.new_burst_done, 0);

    // A burst of three: the trigger and two more drops, then a rest.
    g.new_burst = 3;
    g.new_moves = 2;
    int drops = 0;
    // Two calls more than the burst holds. The first three drop, after which the count of moves is
    // used up and the last two refuse; new_burst_done back at 0 lets the next burst begin from the
    // start.
    for (int i = 0; i < 5; ++i) {
        TiloCell o;
        if (g.of_create_by_new_type(5, 10, false, false, false, false, &o)) ++drops;
    }
    EXPECT_EQ(drops, 3);
    EXPECT_EQ(g.new_burst_done, 0);
}

TEST_F(TiloCellTest, RandomGeneratorWithSecondOddsOfOneAlwaysDropsTheSecondKind) {
    TiloCell g;
    g.generator = true;
    g.new_type = 1;
    g.new_type2 = 2;
    // Odds of 3 for the first kind against 1 for the second. If the first kind were tried and
    // taken before the second, some of the 20 rounds below would give fruit and not a timer bomb.
    g.new_n1 = 3;
    g.of_format();  // new_n2 becomes 1
    for (int i = 0; i < 20; ++i) {
        TiloCell out;
        // The 4 is the number of colours, so drops stay within 0 to 3, and the 12 becomes the new
        // bomb's timer.
        ASSERT_TRUE(g.of_create_by_new_type(4, 12, true, true, false, false, &out));
        EXPECT_EQ(out.tool, 10);
        EXPECT_EQ(out.timer, 12);
        EXPECT_GE(out.symbol, 0);
        EXPECT_LT(out.symbol, 4);
    }
    // Forced fruit beats the draws.
    TiloCell out;
    // The third flag forces fruit: even with second odds of 1, which took the drop in the loop
    // above, the result is fruit 12.
    ASSERT_TRUE(g.of_create_by_new_type(4, 12, true, false, true, false, &out));
    EXPECT_EQ(out.symbol, 12);
    // Fruit nobody wants is no drop.
    TiloCell f;
    f.generator = true;
    f.new_type = 1;
    // Both kinds are fruit, so no draw can end in something else and a refusal must come from
    // fruit not being wanted.
    f.new_type2 = 1;
    f.of_format();
    EXPECT_FALSE(f.of_create_by_new_type(4, 12, false, false, false, false, &out));
    TiloCell plain;
    plain.generator = true;
    // A generator without a special kind answers false even with the flags all set; the ordinary
    // tile is then up to the caller.
    EXPECT_FALSE(plain.of_create_by_new_type(4, 12, true, true, true, true, &out));
}

struct NameCase {
    const char* name;
    Setup setup;
    // Passed to the symbol picture query alone. The other two queries take no argument, so a case
    // gives one answer for them whatever this flag is.
    bool movie;
    const char* symbol;
    const char* face;
    const char* overlay;
};

TEST_F(TiloCellTest, AppearanceNamesFollowTheCell) {
    const NameCase cases[] = {
        {"plain colour", [](TiloCell& c) { c.symbol = 2; }, false, "f2.png", "", ""},
        {"row line",
         [](TiloCell& c) {
             c.symbol = 3;
             c.tool = 1;
         },
         false, "row3.png", "row3", ""},
        {"row line with line movie",
         [](TiloCell& c) {
             // The same cell as before, but with the movie running the line drawing moves to the
             // face and the picture falls back to the plain colour f3.png, so the line is not
             // drawn twice.
             c.symbol = 3;
             c.tool = 1;
         },
         true, "f3.png", "row3", ""},
        {"column line",
         [](TiloCell& c) {
             c.symbol = 1;
             c.tool = 2;
         },
         false, "col1.png", "col1", ""},
        {"bomb",
         [](TiloCell& c) {
             c.symbol = 0;
             c.tool = 4;
         },
         false, "bomb0.png", "bomb0", ""},
        {"fish",
         [](TiloCell& c) {
             c.symbol = 5;
             c.tool = 6;
         },
         false, "fish5.png", "", ""},
        {"extra seconds",
         [](TiloCell& c) {
             c.symbol = 4;
             // An extra keeps the plain colour picture and shows its sign as an overlay. The egg
             // and fish cases do it the other way, with a picture of their own and no overlay.
             c.tool = 8;
         },
         false, "f4.png", "", "add5seconds.png"},
        {"extra moves",
         [](TiloCell& c) {
             c.symbol = 4;
             c.tool = 9;
         },
         false, "f4.png", "", "add5moves.png"},
        {"timer bomb",
         [](TiloCell& c) {
             c.symbol = 0;
             c.tool = 10;
             c.timer = 7;
         },
         false, "timer_bomb0.png", "", "num7.png"},
        {"timer bomb below zero",
         [](TiloCell& c) {
             c.symbol = 0;
             c.tool = 10;
             // There is no number picture below zero, so the overlay is left empty, while the bomb
             // itself is still drawn.
             c.timer = -1;
         },
         false, "timer_bomb0.png", "", ""},
        {"egg",
         [](TiloCell& c) {
             c.symbol = 2;
             c.tool = 11;
         },
         false, "egg2.png", "", ""},
        {"luck",
         [](TiloCell& c) {
             c.symbol = 2;
             c.tool = 12;
         },
         false, "luck2.png", "", ""},
        {"tool 3 on a colour",
         [](TiloCell& c) {
             c.symbol = 2;
             // Formatting would turn tool 3 on a colour into a row line. The names are asked of
             // unformatted cells, and such a combination gets no picture in place of a wrong one.
             c.tool = 3;
         },
         false, "", "", ""},
        {"tool 5 on a colour",
         [](TiloCell& c) {
             c.symbol = 2;
             c.tool = 5;
         },
         false, "", "", ""},
        {"colour bomb",
         [](TiloCell& c) {
             c.symbol = 8;
             c.tool = 5;
         },
         false, "same.png", "same", ""},
        {"wheel",
         [](TiloCell& c) {
             c.symbol = 8;
             c.tool = 7;
         },
         false, "wheel.png", "wheel", ""},
        {"colourless without tool", [](TiloCell& c) { c.symbol = 8; }, false, "", "", ""},
        {"coloured stone",
         [](TiloCell& c) {
             c.symbol = 9;
             c.hits = 2;
             // The colour comes before the hits: 5 and 2 give stone_color5_2.png. The next case
             // leaves the colour at its default and gets stone2.png.
             c.stone_color = 5;
         },
         false, "stone_color5_2.png", "", ""},
        {"plain stone",
         [](TiloCell& c) {
             c.symbol = 9;
             c.hits = 2;
         },
         false, "stone2.png", "", ""},
        {"spent stone", [](TiloCell& c) { c.symbol = 9; }, false, "", "", ""},
        {"oil stone",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 1;
             c.hits = 1;
         },
         false, "stone_oil.png", "", ""},
        {"pie part",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 12;
             // Pie parts, big stone parts, chocolate and fruit share this one name, so it cannot
             // be used to tell them apart.
             c.hits = 1;
         },
         false, "batch_back_128.png", "", ""},
        {"big stone part",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 100;
         },
         false, "batch_back_128.png", "", ""},
        {"hard stone",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 60;
             c.hits = 3;
         },
         false, "hardstone3.png", "", ""},
        {"mushroom",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 70;
             c.hits = 1;
         },
         false, "mushroom1.png", "", ""},
        {"spent lotus",
         [](TiloCell& c) {
             c.symbol = 9;
             // A lotus without hits keeps a picture, lotus0.png, whereas a plain stone without
             // hits has none.
             c.subtype = 90;
         },
         false, "lotus0.png", "", ""},
        {"unknown stone",
         [](TiloCell& c) {
             c.symbol = 9;
             // A subtype without a picture of its own gives an empty name even though the stone
             // has a hit left.
             c.subtype = 7;
             c.hits = 1;
         },
         false, "", "", ""},
        {"chocolate",
         [](TiloCell& c) {
             c.symbol = 10;
             c.chocolate = 1;
         },
         false, "batch_back_128.png", "", ""},
        {"fruit", [](TiloCell& c) { c.symbol = 13; }, false, "batch_back_128.png", "", ""},
        {"moving stone",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_hits = 3;
         },
         false, "move_stone3.png", "", ""},
        {"bug",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_type = 1;
             // The bug's name carries no number; the other movers put their hits into it, as in
             // move_stone3.png.
             c.move_hits = 1;
         },
         false, "move_stone_bug.png", "", ""},
        {"static moving stone",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_type = 2;
             c.move_hits = 2;
         },
         false, "move_static_stone2.png", "", ""},
        {"hard moving stone",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_type = 3;
             c.move_hits = 4;
         },
         false, "hard_move_stone4.png", "", ""},
        {"empty bottle",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_type = 4;
             c.move_hits = 2;
         },
         false, "bottle_empty.png", "", ""},
        {"filled bottle",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_type = 4;
             // A bottle's hits tell its state: 2 is empty and 1 is filled, and once filled its
             // colour picks the picture.
             c.move_hits = 1;
             c.bottle_color = 4;
         },
         false, "bottle4.png", "", ""},
        {"empty place", [](TiloCell& c) { c.tool = 8; }, false, "", "", ""},
        {"hole",
         [](TiloCell& c) {
             // The tile and tool are set on purpose: the place not being playable must outweigh
             // them in all three queries.
             c.kind = 0;
             c.symbol = 3;
             c.tool = 1;
         },
         false, "", "", ""},
    };
    for (const NameCase& k : cases) {
        TiloCell c;
        k.setup(c);
        // The three queries run on the same cell in a row, without formatting in between, so the
        // setup is what they see.
        EXPECT_EQ(c.of_get_tex_file_symbol(k.movie), k.symbol) << k.name;
        EXPECT_EQ(c.of_get_spine_symbol_face(), k.face) << k.name;
        EXPECT_EQ(c.of_get_tex_file_tool(), k.overlay) << k.name;
    }
}

TEST_F(TiloCellTest, FinishBonusCountsOnlyRealTools) {
    // Lines and the fish are worth 1, the bomb, colour bomb and wheel 2, and timer bombs, extra
    // seconds and the undecided tool 3 nothing. The pairs 9/4 and -1/1 show that a tool number on
    // a stone or an empty place earns no bonus.
    const struct {
        int symbol, tool, bonus;
    } cases[] = {{2, 1, 1}, {2, 2, 1}, {2, 3, 0},  {2, 4, 2}, {8, 5, 2}, {2, 6, 1},
                 {8, 7, 2}, {2, 8, 0}, {2, 10, 0}, {9, 4, 0}, {-1, 1, 0}};
    for (const auto& k : cases) {
        TiloCell c;
        c.symbol = k.symbol;
        c.tool = k.tool;
        EXPECT_EQ(c.of_get_tool_award_finish(), k.bonus) << k.symbol << "/" << k.tool;
    }
}

// ---- damage ----

struct DamageCase {
    const char* name;
    Setup setup;                       // the cell before
    std::vector<ClearReason> reasons;  // the record applied
    bool took;                         // do_clear's answer
    // Because it starts from the cell before, a case names just what changes, and an empty
    // function says that nothing may.
    Setup expect;                      // applied to a copy of the cell before: the cell after
};

void tile(TiloCell& c, int colour) { c.symbol = colour; }
void stone(TiloCell& c, int subtype, int hits) {
    c.symbol = 9;
    c.subtype = subtype;
    c.hits = hits;
}

// A record holds the blows of one phase in queued order. Reason 1 is a direct hit, 3 a line and 12
// a wind moving in. Most obstacles take one step per phase however many blows are queued, so the
// cases queue more blows than needed. The returned flag tells whether the clear shows an effect,
// which is not the same as whether the cell changed.
TEST_F(TiloCellTest, ClearRecordStrikesLayerByLayer) {
    const DamageCase cases[] = {
        // Jelly.
        {"a tile on two jelly layers loses one layer with the tile",
         [](TiloCell& c) {
             tile(c, 2);
             c.jelly = 2;
         },
         {1, 1, 3},
         true,
         [](TiloCell& c) {
             // Three blows take the tile and one layer, leaving jelly 1. Without a tile above it,
             // as in the next case, three blows take three layers.
             c.symbol = -1;
             c.jelly = 1;
         }},
        {"an empty place loses a jelly layer per line, bomb or direct hit, and says no effect",
         [](TiloCell& c) { c.jelly = 3; },
         {3, 3, 3},
         false,
         [](TiloCell& c) { c.jelly = 0; }},
        {"colour-bomb and stone-group blows leave the jelly of an empty place",
         [](TiloCell& c) { c.jelly = 2; },
         {5, 2, 9, 7, 12},
         false,
         [](TiloCell&) {}},
        {"fish and pie blows take jelly from an empty place",
         [](TiloCell& c) { c.jelly = 3; },
         {6, 8, 1},
         false,
         [](TiloCell& c) { c.jelly = 0; }},
        // Lock and oil.
        {"a lock takes the first blow and the tile stays",
         [](TiloCell& c) {
             tile(c, 1);
             // Both blows fall in the same phase, so the lock goes from 2 to 1 and not to 0.
             c.lock = 2;
         },
         {1, 1},
         true,
         [](TiloCell& c) { c.lock = 1; }},
        {"oil goes after the lock",
         [](TiloCell& c) {
             tile(c, 1);
             c.oil = 1;
         },
         {3},
         true,
         [](TiloCell& c) { c.oil = 0; }},
        {"moving oil absorbs before the lock",
         [](TiloCell& c) {
             tile(c, 1);
             // The moving oil goes from 2 to 1 and the lock under it is untouched, as the outer
             // layer takes the phase.
             c.moveoil = 2;
             c.lock = 1;
         },
         {1},
         true,
         [](TiloCell& c) { c.moveoil = 1; }},
        {"an activated tool sheds lock, oil and moving oil and is used up by one blow",
         [](TiloCell& c) {
             tile(c, 3);
             c.tool = 1;
             c.lock = 2;
             c.oil = 1;
             // Being activated lets one blow go through 2 lock layers, the oil and the tile at
             // once; without it the lock alone would have taken the blow.
             c.activated = true;
         },
         {1},
         true,
         [](TiloCell& c) {
             c.symbol = -1;
             c.lock = 0;
             c.oil = 0;
             c.activated = false;
         }},
        {"an activated tool is used up by its blows and leaves the jelly to its own blast",
         [](TiloCell& c) {
             tile(c, 3);
             c.tool = 2;
             // Both layers must still be there afterwards although two line blows are queued,
             // since the tool's own blast deals with the jelly later.
             c.jelly = 2;
             c.activated = true;
         },
         {1, 3, 3},
         true,
         [](TiloCell& c) {
             c.symbol = -1;
             c.activated = false;
         }},
        // Bombs.
        {"a fresh bomb survives its first blow, armed and not clearable",
         [](TiloCell& c) {
             tile(c, 4);
             c.tool = 4;
             // State 1 means a bomb that has not blasted. The first blow moves it to 2 and closes
             // it against clearing, so the second queued blow cannot remove it before its blast.
             // The jelly under it and the second colour go all the same.
             c.bomb_state = 1;
             c.jelly = 1;
             c.color2 = 2;
         },
         {1, 1},
         true,
         [](TiloCell& c) {
             c.bomb_state = 2;
             c.can_clear = false;
             c.activated = true;
             c.jelly = 0;
             c.color2 = -1;
         }},
        {"a bomb of a bomb pair arms its double blast",
         [](TiloCell& c) {
             tile(c, 4);
             c.tool = 4;
             // The pair follows its own states, 3 to 4, and sets second_blast besides, so its
             // blast can be told from a single bomb's.
             c.bomb_state = 3;
         },
         {1},
         true,
         [](TiloCell& c) {
             c.bomb_state = 4;
             c.can_clear = false;
             c.second_blast = true;
             c.activated = true;
         }},
        {"a bomb used in a combination goes at once",
         [](TiloCell& c) {
             tile(c, 4);
             c.tool = 4;
             c.bomb_state = 1;
             // A combination already uses the bomb's blast, so it goes with the blow instead of
             // being armed from state 1 to 2.
             c.combined = true;
         },
         {1},
         true,
         [](TiloCell& c) { c.symbol = -1; }},
        {"a bomb that blasted once goes with its next blow",
         [](TiloCell& c) {
             tile(c, 4);
             c.tool = 4;
             // The second half of the fresh bomb's path: in state 2, with clearing allowed again,
             // the next blow removes it.
             c.bomb_state = 2;
             c.activated = true;
         },
         {1},
         true,
         [](TiloCell& c) {
             c.symbol = -1;
             c.activated = false;
         }},
        {"an armed bomb that cannot be cleared ignores the record",
         [](TiloCell& c) {
             tile(c, 4);
             c.tool = 4;
             c.bomb_state = 2;
             // The closed flag protects the bomb between its first blow and its blast, whatever is
             // queued.
             c.can_clear = false;
         },
         {1, 3},
         false,
         [](TiloCell&) {}},
        {"an emptied cell drops its second colour, flags and collectable",
         [](TiloCell& c) {
             tile(c, 0);
             // These describe the tile that is gone; left behind they would pass to the next tile
             // that lands here.
             c.color2 = 3;
             c.second_blast = true;
             c.collect = 4;
         },
         {1},
         true,
         [](TiloCell& c) {
             c.symbol = -1;
             c.color2 = -1;
             c.second_blast = false;
             c.collect = 0;
         }},
        // Stones.
        {"a plain stone takes every queued hit and only its last one counts",
         [](TiloCell& c) { stone(c, 0, 3); },
         {1, 1},
         false,
         [](TiloCell& c) { c.hits = 1; }},
        {"a plain stone's last hit removes it",
         [](TiloCell& c) { stone(c, 0, 2); },
         {1, 4, 1},
         true,
         [](TiloCell& c) {
             // Two of the three blows are enough, and the hits stop at 0. The subtype becomes -1
             // here, where formatting gives 0 to a cell that is no stone.
             c.hits = 0;
             c.symbol = -1;
             c.subtype = -1;
         }},
        {"a factory keeps its last hit",
         [](TiloCell& c) { stone(c, 30, 2); },
         {1, 1, 1},
         false,
         [](TiloCell& c) { c.hits = 1; }},
        {"a charge stone without hits ignores blows",
         [](TiloCell& c) { stone(c, 40, 0); },
         {1, 3},
         false,
         [](TiloCell&) {}},
        {"a covering part ignores blows",
         [](TiloCell& c) {
             stone(c, 80, 1);
             // A part under a covering is not struck by blows of its own, although it has a hit
             // and plain stones react to both reasons.
             c.covering = 1;
         },
         {1, 4},
         false,
         [](TiloCell&) {}},
        {"a pie part loses one hit per phase",
         [](TiloCell& c) { stone(c, 11, 3); },
         {1, 3},
         true,
         [](TiloCell& c) { c.hits = 2; }},
        {"a pie part at its last hit waits for the armed last blow",
         [](TiloCell& c) { stone(c, 12, 1); },
         {1, 4, 8},
         false,
         [](TiloCell&) {}},
        {"the armed pie part breaks with its last blow",
         [](TiloCell& c) {
             stone(c, 13, 1);
             // Parts of a group have to break together, so a part waits at its last hit until it
             // is armed. The same blow without this flag changes nothing, as the case above shows.
             c.final_blow = true;
         },
         {8},
         true,
         [](TiloCell& c) {
             c.hits = 0;
             c.symbol = -1;
             c.subtype = -1;
         }},
        {"a stone-group part goes down to its last hit without effect",
         [](TiloCell& c) { stone(c, 21, 3); },
         {2, 2, 2},
         false,
         [](TiloCell& c) { c.hits = 1; }},
        {"the armed stone-group part breaks with reason 10 only",
         [](TiloCell& c) {
             stone(c, 22, 1);
             // Arming alone is not enough for this subtype: reason 10 has to be in the record, and
             // the 2 and 8 before it are passed over.
             c.final_blow = true;
         },
         {2, 8, 10},
         true,
         [](TiloCell& c) {
             c.hits = 0;
             c.symbol = -1;
             c.subtype = -1;
         }},
        {"armed mushrooms break with reason 11",
         [](TiloCell& c) {
             stone(c, 70, 1);
             // Mushrooms have a reason of their own as well, here 11 after a direct hit that does
             // not count.
             c.final_blow = true;
         },
         {1, 11},
         true,
         [](TiloCell& c) {
             c.hits = 0;
             c.symbol = -1;
             c.subtype = -1;
         }},
        {"an untouched lotus takes no hit",
         [](TiloCell& c) { stone(c, 90, 2); },
         {1, 1},
         false,
         [](TiloCell&) {}},
        {"a touched lotus loses one hit per phase however often it is hit",
         [](TiloCell& c) {
             stone(c, 90, 2);
             // The touch admits one hit, so three blows bring the hits from 2 to 1. Without it, in
             // the case above, the same stone loses nothing.
             c.lotus_touched = 1;
         },
         {1, 1, 1},
         false,
         [](TiloCell& c) {
             c.hits = 1;
             c.lotus_touched = 0;
         }},
        {"a big stone's anchor takes at most four hits per phase",
         [](TiloCell& c) {
             stone(c, 100, 1);
             c.bigstone_type = 2;
             c.bigstone_anchor = 1;
             // Six blows are queued and four count: 9 becomes 5. The count of the whole stone is
             // kept on the anchor, and the ordinary hits of this cell stay at 1.
             c.bigstone_hits = 9;
         },
         {1, 1, 1, 1, 1, 1},
         true,
         [](TiloCell& c) { c.bigstone_hits = 5; }},
        {"a big stone's other cells ignore direct hits",
         [](TiloCell& c) {
             stone(c, 100, 1);
             c.bigstone_type = 2;
             // Without the anchor mark the cell passes over the blows; counting them here as well
             // would wear the stone down once per cell it covers.
             c.bigstone_hits = 9;
         },
         {1, 3},
         false,
         [](TiloCell&) {}},
        // Chocolate and moving obstacles.
        {"chocolate loses one layer per phase",
         [](TiloCell& c) {
             c.symbol = 10;
             // One layer per phase: two direct hits bring 2 down to 1, and it takes another phase
             // to empty the place.
             c.chocolate = 2;
         },
         {1, 1},
         true,
         [](TiloCell& c) { c.chocolate = 1; }},
        {"chocolate's last layer empties the place",
         [](TiloCell& c) {
             c.symbol = 10;
             c.chocolate = 1;
         },
         {3},
         true,
         [](TiloCell& c) {
             c.chocolate = 0;
             c.symbol = -1;
         }},
        {"a moving stone loses a hit",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_hits = 2;
         },
         {4},
         true,
         [](TiloCell& c) { c.move_hits = 1; }},
        {"an empty bottle fills from a direct hit only",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_type = 4;
             // The line is passed over and the direct hit fills the bottle, which takes its hits
             // from 2 to 1. The record carries no symbols here, and the colour then comes out as
             // 0.
             c.move_hits = 2;
         },
         {3, 1},
         true,
         [](TiloCell& c) {
             c.move_hits = 1;
             c.bottle_color = 0;
         }},
        {"a bug is never cleared by a record",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_type = 1;
             // One hit left and two blows queued would finish a moving stone; the bug stays
             // because of its type.
             c.move_hits = 1;
         },
         {1, 4},
         false,
         [](TiloCell&) {}},
        // Fruit and wind.
        {"fruit goes only with a direct hit",
         [](TiloCell& c) { c.symbol = 12; },
         {3, 4, 1},
         true,
         [](TiloCell& c) { c.symbol = -1; }},
        {"a line blows a standing wind off and the place ignores the rest",
         [](TiloCell& c) {
             c.wind = 2;
             // The first line takes the wind from 2 to 1 and ends the phase for this place, so the
             // second does not reach the jelly.
             c.jelly = 2;
         },
         {3, 3},
         true,
         [](TiloCell& c) { c.wind = 1; }},
        {"a blown-off wind ignores the record",
         [](TiloCell& c) {
             // 1 is a wind already blown off. It still shields the place, so the jelly stays until
             // the wind is gone.
             c.wind = 1;
             c.jelly = 1;
         },
         {3},
         false,
         [](TiloCell&) {}},
        {"a wind moving in sweeps a locked tile away",
         [](TiloCell& c) {
             tile(c, 2);
             // Reason 12 does not work through layers: a lock of 2, the oil and the tile go at one
             // blow, where a direct hit would have taken one lock layer.
             c.lock = 2;
             c.oil = 1;
         },
         {12},
         true,
         [](TiloCell& c) {
             c.symbol = -1;
             c.lock = 0;
             c.oil = 0;
         }},
        {"a wind moving in sweeps a moving stone away without effect",
         [](TiloCell& c) {
             c.symbol = 11;
             // Three hits would last three phases against ordinary blows, but the wind removes
             // them together. The answer is false although the cell changed.
             c.move_hits = 3;
         },
         {12},
         false,
         [](TiloCell& c) {
             c.symbol = -1;
             c.move_hits = 0;
         }},
        {"a place that is not playable takes nothing",
         [](TiloCell& c) {
             // The jelly is a leftover that formatting would have removed; a blow must not count
             // it.
             c.kind = 0;
             c.jelly = 1;
         },
         {1},
         false,
         [](TiloCell&) {}},
    };
    for (const DamageCase& k : cases) {
        SCOPED_TRACE(k.name);
        TiloCell cell;
        k.setup(cell);
        // Copied before do_clear runs, or the expectation would start from the struck cell.
        TiloCell expected = cell;
        k.expect(expected);
        TiloCellClear record;
        // Written directly and not through of_add_reason, so the record's list of symbols stays
        // empty in these cases.
        record.reasons = k.reasons;
        EXPECT_EQ(cell.do_clear(record), k.took);
        // Compared as text so that a failure shows the whole state. The tool, the lotus's touch
        // and the final-blow mark are not part of that text and are therefore not compared.
        EXPECT_EQ(damage_state(cell), damage_state(expected));
    }
}

TEST_F(TiloCellTest, MovingOilAndALockTakeOnePhaseEach) {
    TiloCell cell;
    cell.symbol = 2;
    cell.moveoil = 2;
    cell.lock = 1;
    // Four blows are queued in each phase, more than the cell has layers, and still one layer goes
    // per phase; the surplus is not saved. The cell needs two phases for the moving oil, one for
    // the lock and one for the tile.
    const std::string phases[] = {"moveoil 1 lock 1 symbol 2", "moveoil 0 lock 1 symbol 2",
                                  "moveoil 0 lock 0 symbol 2", "moveoil 0 lock 0 symbol -1"};
    for (const std::string& after : phases) {
        TiloCellClear record;
        record.reasons = {1, 1, 1, 1};
        EXPECT_TRUE(cell.do_clear(record));
        EXPECT_EQ("moveoil " + std::to_string(cell.moveoil) + " lock " + std::to_string(cell.lock) +
                      " symbol " + std::to_string(cell.symbol),
                  after);
    }
}

TEST_F(TiloCellTest, SymbolAndLockReasonsFollowTheLayers) {
    TiloCellClear record;
    // The three reasons differ, so an answer shows which blow in the queue it was taken from.
    record.reasons = {3, 1, 5};
    TiloCell cell;
    cell.symbol = 1;
    // With nothing on top, the first blow reaches the tile and there is no lock to explain.
    EXPECT_EQ(cell.of_get_clear_symbol_reason(record), 3);
    EXPECT_EQ(cell.of_get_clear_lock_reason(record), 0);
    cell.lock = 1;
    cell.oil = 1;
    // Lock and oil use up the 3 and the 1, so the third blow, 5, is the one that reaches the tile,
    // while the first blow is the one on the lock.
    EXPECT_EQ(cell.of_get_clear_symbol_reason(record), 5);
    EXPECT_EQ(cell.of_get_clear_lock_reason(record), 3);
    // Now 3 lock layers and the oil need four blows before the tile, one more than the record
    // holds.
    cell.lock = 3;
    EXPECT_EQ(cell.of_get_clear_symbol_reason(record), 0);  // not enough hits to reach it
    // The lock is still set, but on a stone both questions answer 0.
    cell.symbol = 9;
    EXPECT_EQ(cell.of_get_clear_symbol_reason(record), 0);
    EXPECT_EQ(cell.of_get_clear_lock_reason(record), 0);
    record.reasons.clear();
    // A colour with a lock again, so the 0 below comes from the empty record and not from the
    // stone.
    cell.symbol = 1;
    EXPECT_EQ(cell.of_get_clear_lock_reason(record), 0);
}

TEST_F(TiloCellTest, SecondColourSwapsOnlyBetweenTwoColours) {
    TiloCell cell;
    cell.symbol = 1;
    cell.color2 = 4;
    // Both colours are kept and change places, 1 and 4 becoming 4 and 1, so a second call would
    // bring the first one back.
    EXPECT_TRUE(cell.do_color2());
    EXPECT_EQ(cell.symbol, 4);
    EXPECT_EQ(cell.color2, 1);
    cell.color2 = -1;
    EXPECT_FALSE(cell.do_color2());
    cell.color2 = 2;
    // A second colour is present this time, so the stone is what refuses the change.
    cell.symbol = 9;
    EXPECT_FALSE(cell.do_color2());
    cell.symbol = 3;
    // Colour 3 with second colour 2 would be a proper pair; the kind of the place alone stops it.
    cell.kind = 2;
    EXPECT_FALSE(cell.do_color2());
}

TEST_F(TiloCellTest, FallenAwayContentLeavesThePlaceLayers) {
    TiloCell cell;
    // Stone, tool, lock and moving oil would not stay together after formatting. They are put on
    // one cell so that a single call has to clear the various kinds of content.
    cell.symbol = 9;
    cell.subtype = 0;
    cell.hits = 2;
    cell.tool = 4;
    cell.bomb_state = 2;
    cell.lock = 1;
    cell.moveoil = 1;
    cell.haveobstacle = "A";
    cell.havetool = 2;
    cell.collect = 3;
    cell.jelly = 2;
    cell.footcloth = 1;
    cell.wall_up = true;
    cell.generator = true;
    EXPECT_TRUE(cell.do_clear_symbol_for_down());
    EXPECT_EQ(cell.symbol, -1);
    // The raw field holds -1 while of_get_tool answers 0, so code that compares the field itself
    // with 0 would take this cell for one with a tool.
    EXPECT_EQ(cell.tool, -1);
    EXPECT_EQ(cell.of_get_tool(), 0);
    EXPECT_EQ(cell.hits + cell.lock + cell.moveoil + cell.havetool + cell.collect + cell.bomb_state,
              0);
    EXPECT_EQ(cell.haveobstacle, "0");
    EXPECT_FALSE(cell.timer_fresh);
    // From here on the checks cover what belongs to the place and must outlast the tile that fell:
    // jelly, carpet, wall and generator.
    EXPECT_EQ(cell.jelly, 2);
    EXPECT_EQ(cell.footcloth, 1);
    EXPECT_TRUE(cell.wall_up);
    EXPECT_TRUE(cell.generator);
}

}  // namespace
