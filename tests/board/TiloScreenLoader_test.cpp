/*
 * Turns short board texts into TiloScreen objects and checks the cells, links and lists that come
 * out. Most tests join named sections with sec() and level(), or read a fixture, construct the
 * board from the text and look at cells by row and column, with row 0 at the bottom. The drop
 * schedule tests also drive TiloScreenLoader directly, on a string or on a DropSchedule they own.
 * Random results come from the shared PRandom state, so tests that depend on a draw either seed it
 * before the call or accept a range of values.
 */
#include "board/TiloScreenLoader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "board/BoardText.h"
#include "board/TiloScreen.h"
#include "foundation/PF.h"
#include "foundation/PRandom.h"

namespace {

using board_text::grid;
using board_text::level;
using board_text::sec;

class TiloScreenLoaderTest : public BoardTest {
protected:
    // Parsing happens in the TiloScreen constructor, so the returned board is ready to be
    // inspected and belongs to the test.
    static std::unique_ptr<TiloScreen> load(const std::string& text) {
        return std::make_unique<TiloScreen>(text);
    }
    // An EXPECT is used since an ASSERT cannot stand in a function that returns a value. With an
    // empty fixture the failure is recorded and the board is still built from the empty text.
    std::unique_ptr<TiloScreen> load_fixture(const std::string& name) {
        const std::string text = fixture_text("board/" + name);
        EXPECT_FALSE(text.empty()) << name;
        return load(text);
    }
};

using Field = std::function<int(const TiloCell&)>;

// The field over the whole board, rows from the bottom.
std::vector<std::vector<int>> field_of(const TiloScreen& s, const Field& f) {
    // The outer list gets its full size up front because rows are indexed below; the inner lists
    // start empty and grow by one value per column.
    std::vector<std::vector<int>> out(static_cast<size_t>(s.row_count));
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) out[r].push_back(f(*s.of_cell(r, c)));
    }
    return out;
}

// One layer of the board and the values expected in it. The text runs from the top line down while
// rows runs from the bottom up, so the two look upside down to each other: "012\n300\n000\n111" is
// expected as {1,1,1} first and {0,1,2} last.
struct GridCase {
    const char* name;
    std::string screen;  // board sections besides the full map
    Field field;
    std::vector<std::vector<int>> rows;  // expected, row 0 first
};

TEST_F(TiloScreenLoaderTest, GridsPutTheLastLineAtTheBottom) {
    // 4 rows x 3 columns; plain stones where a layer only stays under a stone.
    const std::string stones = sec("symbol", "9,9,9\n9,9,9\n9,9,9\n9,9,9");
    // Length limits count line breaks: "010\n00\n11" has 3+1+2+1+2 = 9 characters and is dropped,
    // while one more digit makes 10 and is read, although that digit lies past the third column.
    // Too large values are cut to the layer's limit: oil 9 gives 2, jelly 7 gives 5, timer 40
    // gives 30 and second colour 9 gives 7. Some cases pack two fields into one number: tool 4
    // with bomb_state 1 reads 41, and a timer of 5 turns tool 2 into tool 10, so 10 * 100 + 5 =
    // 1005.
    const GridCase cases[] = {
        {"lock",
         sec("lock", "012\n300\n000\n111"),
         [](const TiloCell& c) { return c.lock; },
         {{1, 1, 1}, {0, 0, 0}, {3, 0, 0}, {0, 1, 2}}},
        {"lock of 9 characters is ignored",
         sec("lock", "010\n00\n11"),
         [](const TiloCell& c) { return c.lock; },
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"lock of 10 characters writes every cell",
         sec("lock", "0100\n00\n11"),
         [](const TiloCell& c) { return c.lock; },
         {{1, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}}},
        {"oil is clamped",
         sec("oil", "000\n000\n000\n192"),
         [](const TiloCell& c) { return c.oil; },
         {{1, 2, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"jelly has no minimum",
         sec("jelly", "17"),
         [](const TiloCell& c) { return c.jelly; },
         {{1, 5, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"letters and commas in a character grid read 0",
         sec("jelly", "a1,\n2"),
         [](const TiloCell& c) { return c.jelly; },
         {{2, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"blank lines do not count as rows",
         sec("jelly", "1\n\n\n2\n\n"),
         [](const TiloCell& c) { return c.jelly; },
         {{2, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"carpet",
         sec("footcloth", "1\n01"),
         [](const TiloCell& c) { return c.footcloth; },
         {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"coin",
         sec("coin", "000\n000\n000\n120"),
         [](const TiloCell& c) { return c.coin; },
         {{1, 2, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"moving oil",
         sec("moveoil", "000\n000\n000\n021"),
         [](const TiloCell& c) { return c.moveoil; },
         {{0, 2, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"collectables",
         sec("collect_type", "000\n000\n090\n300"),
         [](const TiloCell& c) { return c.collect; },
         {{3, 0, 0}, {0, 9, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"wind empties the place",
         sec("wind", "000\n000\n000\n200"),
         [](const TiloCell& c) { return c.wind * 10 + (c.symbol == -1 ? 1 : 0); },
         {{21, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"hidden chocolate under stones",
         stones + sec("havechocolate", "000\n000\n000\n102"),
         [](const TiloCell& c) { return c.havechocolate; },
         {{1, 0, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"hidden tool under stones, 3 is none",
         stones + sec("havetool", "000\n000\n000\n436"),
         [](const TiloCell& c) { return c.havetool; },
         {{4, 0, 6}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"hidden obstacle letters",
         stones + sec("haveobstacle", "000\n000\n000\nAzX"),
         [](const TiloCell& c) { return static_cast<int>(c.haveobstacle[0]); },
         {{'A', '0', 'X'}, {'0', '0', '0'}, {'0', '0', '0'}, {'0', '0', '0'}}},
        {"tool, bomb fresh",
         sec("tool", "4,0,0\n1,2,6\n0,0,0\n0,0,0"),
         [](const TiloCell& c) { return c.tool * 10 + c.bomb_state; },
         {{0, 0, 0}, {0, 0, 0}, {10, 20, 60}, {41, 0, 0}}},
        {"tool of 9 characters is ignored",
         sec("tool", "4,0\n1,2,6"),
         [](const TiloCell& c) { return c.tool; },
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"timer makes timer bombs where above 0",
         sec("tool", "0,0,0\n0,0,0\n0,0,0\n1,2,0") + sec("timer", "0,0,0\n0,0,0\n0,0,0\n0,5,40"),
         [](const TiloCell& c) { return c.tool * 100 + c.timer; },
         {{100, 1005, 1030}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"second colours",
         sec("symbol", "1,2,1\n2,1,2\n1,2,1\n1,1,2") +
             sec("color2", "-1,-1,-1\n-1,-1,-1\n-1,-1,-1\n2,x,9"),
         [](const TiloCell& c) { return c.color2; },
         {{2, 0, 7}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}},
    };
    for (const GridCase& k : cases) {
        // A fresh board per case keeps one layer's values from leaking into the next. The case
        // name is printed on a mismatch because the matrices alone do not tell which layer failed.
        auto s = load(level(4, 3, k.screen));
        EXPECT_EQ(field_of(*s, k.field), k.rows) << k.name;
    }
}

// A positive number in the timer grid clears timer_fresh on its cell, here column 1 of the bottom
// row. The 0 beside it places nothing, so that cell keeps true.
TEST_F(TiloScreenLoaderTest, TimerBombsFromTheGridHaveLivedThroughATurn) {
    auto s = load(level(4, 3, sec("timer", "0,0,0\n0,0,0\n0,0,0\n0,5,0")));
    EXPECT_FALSE(s->of_cell(0, 1)->timer_fresh);
    EXPECT_TRUE(s->of_cell(0, 0)->timer_fresh);
}

// The expected top row is one above the highest row with a playable cell, held to the last row of
// the board. With four rows, a highest playable row of 1 gives 2, a highest of 3 stays 3, and a
// map with no playable cell gives 0. A short map fills from the bottom, so the lone "1" lands at
// (0, 0) and gives top row 1.
TEST_F(TiloScreenLoaderTest, MapSetsKindsAndTheTopRow) {
    const struct {
        const char* map;
        int top_row;
        std::vector<int> row0;
    } cases[] = {
        {"111\n111\n111\n111", 3, {1, 1, 1}},
        {"000\n000\n010\n111", 2, {1, 1, 1}},       // top row just above the highest playable row
        {"000\n111\n111\n111\n101", 3, {1, 0, 1}},  // five lines: the top one is not read
        {"000\n000\n000\n000", 0, {0, 0, 0}},
        {"1", 1, {1, 0, 0}},
    };
    for (const auto& k : cases) {
        // The text is put together by hand because level() brings a full map of its own, which
        // would compete with the map under test.
        auto s = load("[row_count]4[row_count][screen]" + sec("map", k.map) + "[screen]");
        EXPECT_EQ(s->top_row, k.top_row) << k.map;
        std::vector<int> row0;
        for (int c = 0; c < 3; ++c) row0.push_back(s->of_cell(0, c)->kind);
        EXPECT_EQ(row0, k.row0) << k.map;
    }
    // The result has three entries, taken from the last line; the shorter line above it adds
    // nothing.
    auto half = load(level(4, 3, sec("map_top_half", "12\n345")));
    EXPECT_EQ(half->map_top_half, (std::vector<int>{3, 4, 5}));
}

// A token and the content it must leave in the cell. Fields that do not belong to the content are
// expected to be 0 too, so a token that sets a stray field fails here.
struct TokenCase {
    const char* token;
    int symbol, subtype, hits, chocolate, move_type, move_hits;
};

TEST_F(TiloScreenLoaderTest, SymbolTokensMakeTheirContent) {
    // Letters work in either case, and numbers carry their details in the digits after the symbol:
    // 902 is symbol 9 with 2 hits, 910 is symbol 9 of subtype 1 with 1 hit, 1103 is symbol 11 with
    // move_hits 3, and 1140 is move_type 4 with move_hits 2. A letter counts only when it is the
    // whole token, so "x" gives 12 but "X3" gives 0. Otherwise the leading number is used, as with
    // "3abc", and text without one reads 0.
    const TokenCase cases[] = {
        {"A", 9, 0, 1, 0, 0, 0},     {"a", 9, 0, 1, 0, 0, 0},     {"e", 9, 0, 5, 0, 0, 0},
        {"902", 9, 0, 2, 0, 0, 0},   {"f", 9, 1, 1, 0, 0, 0},     {"910", 9, 1, 1, 0, 0, 0},
        {"9", 9, 0, 1, 0, 0, 0},     {"h", 10, 0, 0, 1, 0, 0},    {"I", 10, 0, 0, 2, 0, 0},
        {"10", 10, 0, 0, 1, 0, 0},   {"1002", 10, 0, 0, 2, 0, 0}, {"j", 11, 0, 0, 0, 0, 1},
        {"11", 11, 0, 0, 0, 0, 1},   {"k", 11, 0, 0, 0, 0, 2},    {"O", 11, 0, 0, 0, 0, 3},
        {"p", 11, 0, 0, 0, 0, 4},    {"q", 11, 0, 0, 0, 0, 5},    {"1103", 11, 0, 0, 0, 0, 3},
        {"n", 11, 0, 0, 0, 1, 1},    {"1120", 11, 0, 0, 0, 1, 1}, {"w", 11, 0, 0, 0, 4, 2},
        {"1140", 11, 0, 0, 0, 4, 2}, {"x", 12, 0, 0, 0, 0, 0},    {"Y", 13, 0, 0, 0, 0, 0},
        {"z", -1, 0, 0, 0, 0, 0},    {"-1", -1, 0, 0, 0, 0, 0},   {"l", 0, 0, 0, 0, 0, 0},
        {"r", 0, 0, 0, 0, 0, 0},     {"v", 0, 0, 0, 0, 0, 0},     {"X3", 0, 0, 0, 0, 0, 0},
        {"3abc", 3, 0, 0, 0, 0, 0},  {"", 0, 0, 0, 0, 0, 0},      {"5", 5, 0, 0, 0, 0, 0},
        {"40", 13, 0, 0, 0, 0, 0},  // clamped to the last symbol
    };
    for (const TokenCase& k : cases) {
        // The token opens the last line and so lands at (0, 0). The other cells hold plain
        // colours, which keeps them from adding content of their own.
        auto s = load(
            level(4, 3, sec("symbol", std::string("1,2,1\n2,1,2\n1,2,1\n") + k.token + ",1,2")));
        const TiloCell* c = s->of_cell(0, 0);
        EXPECT_EQ(c->symbol, k.symbol) << "token " << k.token;
        EXPECT_EQ(c->subtype, k.subtype) << "token " << k.token;
        EXPECT_EQ(c->hits, k.hits) << "token " << k.token;
        EXPECT_EQ(c->chocolate, k.chocolate) << "token " << k.token;
        EXPECT_EQ(c->move_type, k.move_type) << "token " << k.token;
        EXPECT_EQ(c->move_hits, k.move_hits) << "token " << k.token;
    }
    // This content starts without a colour, and -1 marks that, since 0 is itself a colour.
    auto bottle = load(level(4, 3, sec("symbol", "w")));
    EXPECT_EQ(bottle->of_cell(0, 0)->bottle_color, -1);
}

// A numeric code outside the known ones must leave a plain tile, with no half-made stone behind
// it: subtype and hits stay 0. The values sit just past valid ranges, such as 1003 after 1002 and
// 906 after five hits, and the 14-digit one is larger than a 32-bit int can hold.
TEST_F(TiloScreenLoaderTest, UnknownCodesBecomeRandomColours) {
    for (const char* token : {"1999", "1003", "906", "500", "1150", "99999999999999", "100"}) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            // The seed is set before loading because the colours are drawn while the board is
            // built. Five seeds make it less likely that a wrong range passes through one lucky
            // draw; the bound of 4 matches the colour count given to level().
            PRandom::seed(seed);
            auto s = load(level(
                4, 3, sec("symbol", std::string("*,*,*\n*,*,*\n*,*,*\n") + token + ",*,*"), "", 4));
            const TiloCell* c = s->of_cell(0, 0);
            EXPECT_GE(c->symbol, 0) << token;
            EXPECT_LT(c->symbol, 4) << token;
            EXPECT_EQ(c->subtype, 0) << token;
            EXPECT_EQ(c->hits, 0) << token;
        }
    }
}

// An anchor is the bottom-left cell of a 2x2 group. The parts are numbered clockwise from it: base
// at (0, 0), base + 1 above, base + 2 diagonally, base + 3 to the right. Code that walks a group
// can thus find the anchor from the subtype of any part.
TEST_F(TiloScreenLoaderTest, GroupAnchorsNeedRoomAboveAndRight) {
    // Pie anchor (921 / g) and stone-group anchor (931 / m) at the bottom left, with room.
    const struct {
        const char* token;
        int base, hits;
    } anchors[] = {{"921", 10, 3}, {"g", 10, 3}, {"931", 20, 6}, {"M", 20, 6}};
    // The four parts hold the same number of hits, while the neighbour at (0, 2) must keep its own
    // content, which shows that the group stops at two columns.
    for (const auto& k : anchors) {
        auto s = load(
            level(4, 3, sec("symbol", std::string("1,2,1\n2,1,2\n1,2,1\n") + k.token + ",1,2")));
        EXPECT_EQ(s->of_cell(0, 0)->subtype, k.base) << k.token;
        EXPECT_EQ(s->of_cell(1, 0)->subtype, k.base + 1) << k.token;
        EXPECT_EQ(s->of_cell(1, 1)->subtype, k.base + 2) << k.token;
        EXPECT_EQ(s->of_cell(0, 1)->subtype, k.base + 3) << k.token;
        for (const CellPoint& p :
             {CellPoint(0, 0), CellPoint(1, 0), CellPoint(1, 1), CellPoint(0, 1)}) {
            EXPECT_EQ(s->of_cell(p.row, p.col)->symbol, 9) << k.token;
            EXPECT_EQ(s->of_cell(p.row, p.col)->hits, k.hits) << k.token;
        }
        EXPECT_NE(s->of_cell(0, 2)->symbol, 9) << k.token;
    }
    // In the top row or the right column there is no room: a random colour instead.
    for (const char* text : {"g,1,2\n2,1,2\n1,2,1\n2,1,2", "1,2,1\n2,1,2\n1,2,1\n2,1,m"}) {
        auto s = load(level(4, 3, sec("symbol", text)));
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) EXPECT_NE(s->of_cell(r, c)->symbol, 9) << text;
        }
    }
    // Two anchors side by side: the left group's part overwrites the right anchor.
    auto s = load(level(4, 4, sec("symbol", "1,2,1,2\n2,1,2,1\n1,2,1,2\ng,g,1,2")));
    // Subtype 13 is the pie base 10 plus 3, the bottom-right part of the left group. Had the
    // second anchor still acted, (1, 2) and (0, 2) would be symbol 9 instead of the colour 1
    // written in the text.
    EXPECT_EQ(s->of_cell(0, 1)->subtype, 13);
    EXPECT_EQ(s->of_cell(1, 2)->symbol, 1) << "the right anchor made no group";
    EXPECT_EQ(s->of_cell(0, 2)->symbol, 1);
}

TEST_F(TiloScreenLoaderTest, SecondColourStarAvoidsTheTileColour) {
    // Three colours; around (0, 2) colours 1 and 2 are struck, so the only colour left is 0, which
    // is the tile's own colour: the second colour becomes colour_count - 1.
    auto s = load(level(4, 3,
                        sec("symbol", "0,1,0\n1,0,2\n0,1,2\n1,1,0") +
                            sec("color2", "-1,-1,-1\n-1,-1,-1\n-1,-1,-1\n-1,-1,*"),
                        "", 3));
    // Two 1s stand to the left of the tile and two 2s above it. The fallback is 3 - 1 = 2, a
    // struck colour, so differing from the tile ranks above avoiding a run.
    EXPECT_EQ(s->of_cell(0, 2)->color2, 2);
    for (unsigned seed = 1; seed <= 30; ++seed) {
        PRandom::seed(seed);
        // Thirty seeds of twelve cells give 360 draws. A result equal to the tile's colour is an
        // error, and so is -1, the value of a cell without a second colour.
        auto t = load(level(4, 3, sec("color2", "*,*,*\n*,*,*\n*,*,*\n*,*,*")));
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) {
                const TiloCell* k = t->of_cell(r, c);
                EXPECT_NE(k->color2, k->symbol) << seed;
                EXPECT_GE(k->color2, 0) << seed;
            }
        }
    }
}

TEST_F(TiloScreenLoaderTest, BigStonesTakeWholeFreeAreasOnly) {
    auto s = load_fixture("bigstones");
    // 2x2 at (1, 0) and 3x3 at (3, 1); the rest of the codes find no room.
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            const TiloCell* k = s->of_cell(r, c);
            // The two areas are written as half-open to the board's edge where they touch it: the
            // small stone fills rows 1 and 2 of columns 0 and 1, the large one rows 3 to 5 of
            // columns 1 to 3.
            const bool small = r >= 1 && r <= 2 && c <= 1;
            const bool large = r >= 3 && c >= 1 && c <= 3;
            if (!small && !large) {
                // Outside both areas a trace of a rejected big stone would show as subtype 100 or
                // a non-zero bigstone_type, which would mean that an area was written before its
                // room was fully checked.
                EXPECT_FALSE(k->symbol == 9 && k->subtype == 100) << r << "," << c;
                EXPECT_EQ(k->bigstone_type, 0) << r << "," << c;
                continue;
            }
            EXPECT_EQ(k->symbol, 9) << r << "," << c;
            EXPECT_EQ(k->subtype, 100) << r << "," << c;
            EXPECT_EQ(k->hits, 1) << r << "," << c;
            EXPECT_EQ(k->bigstone_type, small ? 1 : 5) << r << "," << c;
            // Size and anchor position are repeated in each covered cell, so from any part one can
            // reach the anchor.
            EXPECT_EQ(k->bigstone_height, small ? 2 : 3);
            EXPECT_EQ(k->bigstone_width, small ? 2 : 3);
            EXPECT_EQ(k->bigstone_row, small ? 1 : 3);
            EXPECT_EQ(k->bigstone_col, small ? 0 : 1);
            const bool anchor = (small && r == 1 && c == 0) || (large && r == 3 && c == 1);
            EXPECT_EQ(k->bigstone_anchor, anchor ? 1 : 0) << r << "," << c;
            // The hits of the big stone, 9 or 16, are kept on the anchor alone, so the area shares
            // one counter. The other parts hold 0 there, and the ordinary hits field stays 1
            // across the whole area.
            EXPECT_EQ(k->bigstone_hits, anchor ? (small ? 9 : 16) : 0) << r << "," << c;
        }
    }
    // The existing group and the hole are kept as they were; big stones have to fit around them.
    EXPECT_TRUE(s->of_cell(2, 4)->is_stone_10_13()) << "the pie group stays";
    EXPECT_EQ(s->of_cell(0, 4)->kind, 0);
}

TEST_F(TiloScreenLoaderTest, GeneratorExitPortalWallAndRoadLines) {
    auto s = load_fixture("lines");
    // The lambda holds a reference to the owning pointer, so the cell pointers it hands out are
    // good only while this board lives.
    auto at = [&s](int r, int c) { return s->of_cell(r, c); };

    // Generators: only the listed cells, with the seven-field settings.
    EXPECT_TRUE(at(8, 3)->generator);
    EXPECT_EQ(at(8, 3)->new_type, 0);
    EXPECT_TRUE(at(8, 1)->generator);
    EXPECT_EQ(at(8, 1)->new_type, 0) << "a negative kind is none";
    EXPECT_EQ(at(8, 1)->new_type2, -1);
    EXPECT_TRUE(at(8, 0)->generator);
    // A full setting for one generator: two kinds, two numbers and the counting mode. Each field
    // is checked on its own, because a shift by one position could still leave plausible values in
    // the others.
    EXPECT_EQ(at(8, 0)->new_type, 2);
    EXPECT_EQ(at(8, 0)->new_type2, 0);
    EXPECT_EQ(at(8, 0)->new_n1, 10);
    EXPECT_TRUE(at(8, 0)->new_by_moves);
    EXPECT_EQ(at(8, 0)->new_n2, 1);
    EXPECT_FALSE(at(8, 2)->generator) << "six fields are ignored";
    EXPECT_FALSE(at(8, 4)->generator);
    EXPECT_TRUE(at(7, 4)->generator);
    EXPECT_EQ(at(7, 4)->new_type, 1);
    EXPECT_EQ(at(7, 4)->new_type2, 1);
    EXPECT_EQ(at(7, 4)->new_n1, 3);
    EXPECT_FALSE(at(7, 4)->new_by_moves) << "only the word true sets counting mode";
    // This flag belongs to the board, not to a cell, and sums up what the generator lines contain.
    EXPECT_TRUE(s->has_fruit_generator);

    // Exits: only (0, 2).
    for (int c = 0; c < 5; ++c) EXPECT_EQ(at(0, c)->exit, c == 2) << c;

    // Portals.
    EXPECT_EQ(at(5, 0)->portal_to, (std::vector<CellPoint>{CellPoint(3, 0)}));
    EXPECT_TRUE(at(5, 0)->portal_source);
    EXPECT_EQ(at(3, 0)->portal_from, (std::vector<CellPoint>{CellPoint(5, 0)}));
    EXPECT_TRUE(at(3, 0)->portal_target);
    EXPECT_EQ(at(5, 1)->portal_to, (std::vector<CellPoint>{CellPoint(3, 1), CellPoint(4, 1)}));
    EXPECT_EQ(at(4, 1)->portal_from, (std::vector<CellPoint>{CellPoint(5, 1)}));
    EXPECT_FALSE(at(4, 4)->portal_source) << "a cell is not linked to itself";
    EXPECT_FALSE(at(4, 0)->portal_source) << "no link into a hole";
    EXPECT_TRUE(at(1, 0)->portal_from.empty()) << "links from off the board";

    // Walls.
    EXPECT_TRUE(at(1, 1)->wall_right);
    EXPECT_TRUE(at(1, 2)->wall_left);
    EXPECT_TRUE(at(1, 4)->wall_left);
    EXPECT_TRUE(at(1, 3)->wall_right);
    EXPECT_TRUE(at(3, 0)->wall_up);
    EXPECT_TRUE(at(4, 0)->wall_down);
    EXPECT_TRUE(at(6, 1)->wall_down);
    EXPECT_TRUE(at(5, 1)->wall_up);
    EXPECT_FALSE(at(2, 2)->wall_left || at(2, 2)->wall_down) << "diagonal";
    // The wall must mark one edge and leave the other three sides of the cell open.
    EXPECT_FALSE(at(1, 1)->wall_up || at(1, 1)->wall_left || at(1, 1)->wall_down);
    EXPECT_FALSE(at(2, 4)->wall_left) << "wall to a hole";

    // Roads.
    ASSERT_EQ(s->roads.size(), 3u);
    EXPECT_EQ(s->roads[0], (std::vector<CellPoint>{CellPoint(1, 1), CellPoint(1, 2)}));
    EXPECT_EQ(s->roads[1],
              (std::vector<CellPoint>{CellPoint(3, 0), CellPoint(3, 1), CellPoint(3, 2)}));
    // The two points lie far apart, so a road is kept as the listed points and no cells are filled
    // in between them.
    EXPECT_EQ(s->roads[2], (std::vector<CellPoint>{CellPoint(0, 4), CellPoint(5, 0)}));
    EXPECT_TRUE(at(1, 2)->road);
    EXPECT_TRUE(at(5, 0)->road);
    EXPECT_FALSE(at(0, 0)->road) << "a road of one point is no road";
}

// A section that is present replaces the default completely: "8,3" has exactly the three
// characters needed and leaves one generator in row 8. Without it, the cells of the top row become
// generators of kind 0 with new_n1 equal to 1, and the row below gets none.
TEST_F(TiloScreenLoaderTest, AbsentLineSectionsTakeTheirDefaults) {
    auto s = load(level(9, 5, sec("new", "8,3")));
    for (int c = 0; c < 5; ++c) EXPECT_EQ(s->of_cell(8, c)->generator, c == 3) << c;
    auto d = load(level(9, 5, sec("new", "8")));  // fewer than 3 characters: absent
    for (int c = 0; c < 5; ++c) {
        EXPECT_TRUE(d->of_cell(8, c)->generator) << c;
        EXPECT_EQ(d->of_cell(8, c)->new_type, 0);
        EXPECT_EQ(d->of_cell(8, c)->new_n1, 1);
        EXPECT_TRUE(d->of_cell(0, c)->exit) << "no exit section: the bottom row";
        EXPECT_FALSE(d->of_cell(7, c)->generator);
    }
    EXPECT_TRUE(d->roads.empty());
}

TEST_F(TiloScreenLoaderTest, CoveringsThatOverlapAreSkipped) {
    auto s = load_fixture("coverings");
    auto at = [&s](int r, int c) { return s->of_cell(r, c); };
    // The board has two layers here: of_cell() gives the covering as seen from above, and
    // of_cell_under() gives the tile that comes back once the covering is gone.
    auto under = [&s](int r, int c) { return s->of_cell_under(r, c); };

    const TiloCell* anchor = at(2, 3);
    EXPECT_EQ(anchor->covering, 1);
    EXPECT_EQ(anchor->covering_anchor, 1);
    EXPECT_EQ(anchor->covering_height, 2);
    EXPECT_EQ(anchor->covering_width, 2);
    EXPECT_EQ(anchor->covering_kind, 4);
    EXPECT_EQ(anchor->covering_need, 15);
    // Covered cells look like an ordinary stone, symbol 9 of subtype 80 with 1 hit. The stored row
    // and column lead from any of the four cells to the anchor at (2, 3), where the count is kept.
    for (const CellPoint& p :
         {CellPoint(2, 3), CellPoint(2, 4), CellPoint(3, 3), CellPoint(3, 4)}) {
        const TiloCell* k = at(p.row, p.col);
        EXPECT_EQ(k->covering, 1);
        EXPECT_EQ(k->covering_row, 2);
        EXPECT_EQ(k->covering_col, 3);
        EXPECT_EQ(k->symbol, 9);
        EXPECT_EQ(k->subtype, 80);
        EXPECT_EQ(k->hits, 1);
    }
    EXPECT_EQ(at(3, 4)->covering_anchor, 0);
    EXPECT_EQ(at(3, 4)->covering_need, 0) << "count and colour stand on the anchor only";
    EXPECT_EQ(under(2, 3)->symbol, 1);
    EXPECT_EQ(under(2, 4)->symbol, 2);
    EXPECT_EQ(under(3, 3)->symbol, 0);
    EXPECT_EQ(under(3, 4)->symbol, 1) << "what lies under is the tile, never another covering";

    // The second line overlaps the first: nothing of it is placed.
    EXPECT_EQ(at(4, 4)->covering, 0);
    EXPECT_EQ(at(4, 4)->symbol, 0);
    EXPECT_EQ(at(3, 5)->covering, 0);

    // Height and width 0: the anchor alone.
    EXPECT_EQ(at(0, 0)->covering_anchor, 1);
    EXPECT_EQ(at(0, 0)->covering_need, 6);
    EXPECT_EQ(at(0, 1)->covering, 0);
    EXPECT_EQ(at(1, 0)->covering, 0);

    // Fields out of range are clamped, and the area stops at the board's edge.
    const TiloCell* tall = at(4, 0);
    EXPECT_EQ(tall->covering_height, 2);
    EXPECT_EQ(tall->covering_width, 1);
    EXPECT_EQ(tall->covering_kind, 7);
    EXPECT_EQ(tall->covering_need, 300);
    EXPECT_EQ(at(5, 0)->covering, 1);
    EXPECT_EQ(at(5, 0)->covering_row, 4);
    EXPECT_EQ(under(5, 0)->symbol, 0);

    // Short lines and an anchor off the board do nothing.
    EXPECT_EQ(at(1, 1)->covering, 0);
    // Summing the flag over the board catches a stray covering in a cell that no check above
    // names: 4 cells of the 2x2, 1 lone anchor and 2 of the tall one.
    int covered = 0;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) covered += at(r, c)->covering;
    }
    EXPECT_EQ(covered, 4 + 1 + 2);
}

TEST_F(TiloScreenLoaderTest, JellyBearsSitOnJellyAndNeverOverlap) {
    auto s = load_fixture("bears");
    // Collects the anchors row by row from the bottom. Later checks lean on this order: the small
    // bear starts in row 1 or 2 and so comes first, the large one in row 3 comes last.
    auto anchors = [](const TiloScreen& b) {
        std::vector<CellPoint> out;
        for (int r = 0; r < b.row_count; ++r) {
            for (int c = 0; c < b.column_count; ++c) {
                if (b.of_cell(r, c)->bear == 1) out.emplace_back(r, c);
            }
        }
        return out;
    };
    // b (2x4 over a dry cell) and the v and u that overlap or lack jelly are gone; B and the lower
    // v stay. The digit 2 is no bear.
    EXPECT_EQ(anchors(*s), (std::vector<CellPoint>{CellPoint(1, 4), CellPoint(3, 0)}));
    EXPECT_EQ(s->of_cell(3, 0)->bear_height, 2);
    EXPECT_EQ(s->of_cell(3, 0)->bear_width, 4);
    EXPECT_EQ(s->of_cell(1, 4)->bear_height, 2);
    EXPECT_EQ(s->of_cell(1, 4)->bear_width, 2);
    EXPECT_EQ(s->of_cell(0, 0)->bear_height, 0);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            const TiloCell* k = s->of_cell(r, c);
            // (-1, -1) stands for a cell without a bear. Comparing it on the whole board proves
            // that the removed bears left nothing behind in the cells they would have filled.
            CellPoint expect(-1, -1);
            if (r >= 1 && r <= 2 && c >= 4) expect = CellPoint(1, 4);
            if (r >= 3 && r <= 4 && c <= 3) expect = CellPoint(3, 0);
            EXPECT_EQ(CellPoint(k->bear_row, k->bear_col), expect) << r << "," << c;
        }
    }

    // With moving allowed a bear may step up or right onto free jelly, never off it or onto
    // another bear. Here only the small bear has room (up, onto row 3).
    std::string moving = fixture_text("board/bears");
    // Just the case of one letter changes, and that is enough to allow moving: the setting is
    // switched off by the exact lower-case word, not by False.
    PF::replaceall(moving, "[jelly_bear_auto_move]false", "[jelly_bear_auto_move]False");
    int moved = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        PRandom::seed(seed);
        auto m = load(moving);
        const auto a = anchors(*m);
        // Stopping here protects front() and back() below, which are undefined on an empty list.
        ASSERT_EQ(a.size(), 2u) << seed;
        EXPECT_EQ(a.back(), CellPoint(3, 0)) << seed;
        const CellPoint small = a.front();
        EXPECT_TRUE(small == CellPoint(1, 4) || small == CellPoint(2, 4)) << seed;
        if (small == CellPoint(2, 4)) ++moved;
        EXPECT_TRUE(m->is_bear_can_clear(small.row, small.col) == false) << "it sits on jelly";
        // After a step up the small bear fills rows 2 and 3, so (3, 5) must name row 2. Without
        // the step the cell stays free with -1. This shows that the area moved together with the
        // anchor.
        EXPECT_EQ(m->of_cell(3, 5)->bear_row, small.row == 2 ? 2 : -1) << seed;
    }
    // Both outcomes must turn up within the 30 seeds. A count of 0 would mean that bears stay put,
    // and 30 that the step is no longer left to chance.
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 30);
}

// The sections of a case and the content expected at (0, 0). A stone_color of -1 means no colour,
// which keeps it apart from colour 0.
struct PlacingCase {
    const char* name;
    std::string screen;
    int symbol, subtype, hits, stone_color, move_type, move_hits, charge_tool;
};

TEST_F(TiloScreenLoaderTest, PlacingGridsPutStonesWithTheirRules) {
    // Each case writes its token at (0, 0) of a 4 x 3 board of colours.
    auto g = [](const char* key, const char* token) {
        return sec(key, std::string("000\n000\n000\n") + token + "00");
    };
    // The grids that hold colours are filled with Z instead, because in them a 0 could be read as
    // a colour.
    auto z = [](const char* key, const char* token) {
        return sec(key, std::string("ZZZ\nZZZ\nZZZ\n") + token + "ZZ");
    };
    const std::string stone = sec("symbol", "1,2,1\n2,1,2\n1,2,1\n902,1,2");
    // Where a token makes nothing, the tile written by the symbol grid must survive, so those rows
    // expect symbol 1, no hits and colour -1. Some results are not the number in the text: charge
    // tool 3 is stored as 4, which is also the value without a tool grid, and firefly M has 200
    // hits. The colour grid changes a plain stone but keeps its 2 hits from the token 902.
    const PlacingCase cases[] = {
        {"factory of colour 3", z("factory_symbol", "3"), 9, 30, 4, 3, 0, 0, 0},
        {"factory token A is colour 0", z("factory_symbol", "A"), 9, 30, 4, 0, 0, 0, 0},
        {"factory token 8 makes nothing", z("factory_symbol", "8"), 1, 0, 0, -1, 0, 0, 0},
        {"factory token z makes nothing", z("factory_symbol", "z"), 1, 0, 0, -1, 0, 0, 0},
        {"charge stone, tool 3 charges a bomb", z("charge_need_color", "2") + g("charge_tool", "3"),
         9, 40, 101, 2, 0, 0, 4},
        {"charge stone, tool 1", z("charge_need_color", "2") + g("charge_tool", "1"), 9, 40, 101, 2,
         0, 0, 1},
        {"charge stone without tool text", z("charge_need_color", "5"), 9, 40, 101, 5, 0, 0, 4},
        {"stone colour on a plain stone", stone + z("stone_0_color", "6"), 9, 0, 2, 6, 0, 0, 0},
        {"stone colour on a tile does nothing", z("stone_0_color", "6"), 1, 0, 0, -1, 0, 0, 0},
        {"firefly M", g("firefly", "M"), 9, 50, 200, -1, 0, 0, 0},
        {"firefly 7", g("firefly", "7"), 9, 50, 7, -1, 0, 0, 0},
        {"firefly 0", g("firefly", "0"), 1, 0, 0, -1, 0, 0, 0},
        {"hard stone", g("hardstone", "3"), 9, 60, 3, -1, 0, 0, 0},
        {"hard stone 6 is out of range", g("hardstone", "6"), 1, 0, 0, -1, 0, 0, 0},
        {"mushroom", g("mushroom", "2"), 9, 70, 2, -1, 0, 0, 0},
        {"mushroom 3 is out of range", g("mushroom", "3"), 1, 0, 0, -1, 0, 0, 0},
        {"lotus", g("lotus", "1"), 9, 90, 1, -1, 0, 0, 0},
        {"static moving stone", g("move_static_stone", "4"), 11, 0, 0, -1, 2, 4, 0},
        {"hard moving stone", g("hard_move_stone", "5"), 11, 0, 0, -1, 3, 5, 0},
        {"a grid of fewer than 3 characters is ignored", sec("hardstone", "3"), 1, 0, 0, -1, 0, 0,
         0},
    };
    for (const PlacingCase& k : cases) {
        // A default symbol grid is added unless the case brings one. The search includes the
        // opening bracket; without it, "symbol" would also be found inside factory_symbol and the
        // default would be left out.
        auto s = load(level(4, 3,
                            (k.screen.find("[symbol]") == std::string::npos
                                 ? sec("symbol", "1,2,1\n2,1,2\n1,2,1\n1,1,2")
                                 : std::string()) +
                                k.screen));
        const TiloCell* c = s->of_cell(0, 0);
        EXPECT_EQ(c->symbol, k.symbol) << k.name;
        EXPECT_EQ(c->subtype, k.subtype) << k.name;
        EXPECT_EQ(c->hits, k.hits) << k.name;
        EXPECT_EQ(c->stone_color, k.stone_color) << k.name;
        EXPECT_EQ(c->move_type, k.move_type) << k.name;
        EXPECT_EQ(c->move_hits, k.move_hits) << k.name;
        EXPECT_EQ(c->charge_tool, k.charge_tool) << k.name;
        // The tool of a charge stone lives in charge_tool. The cell's own tool must stay 0, or the
        // cell would hold a stone and a tool at once.
        EXPECT_EQ(c->tool, 0) << k.name;
    }
}

TEST_F(TiloScreenLoaderTest, PlacingGridsSpareTwoByTwoGroups) {
    const std::string groups = sec("symbol", "1,2,1\n2,1,2\n1,2,1\ng,1,2");
    for (const char* key : {"factory_symbol", "charge_need_color", "firefly", "hardstone",
                            "mushroom", "lotus", "move_static_stone", "hard_move_stone"}) {
        // The grid asks for a placement in all twelve cells, including the four of the pie group.
        // The cell at (0, 2) is the counter-check: it must become a stone or a moving stone, so
        // the group was spared and the section was not simply ignored.
        auto s = load(level(4, 3, groups + sec(key, "111\n111\n111\n111")));
        EXPECT_EQ(s->of_cell(0, 0)->subtype, 10) << key;
        EXPECT_EQ(s->of_cell(1, 1)->subtype, 12) << key;
        const int other = s->of_cell(0, 2)->symbol;
        EXPECT_TRUE(other == 9 || other == 11) << key << ": other cells are placed";
    }
}

// ---- drop schedules ----

TEST_F(TiloScreenLoaderTest, RepeatExpandsIntoCopiesEachFollowedByAComma) {
    // Since each copy brings its own comma, a comma after the closing bracket leaves an empty
    // field: "REPEAT(1:A),REPEAT(2:B)" becomes "A,,B,B,". A closed call with a count of 0 or less,
    // a count that is no number or the wrong number of parts is removed. A call that lacks one of
    // its brackets stays in the line as it is.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"3,4,REPEAT(3:T1)", "3,4,T1,T1,T1,"},
        {"3,4,REPEAT(2:X)5", "3,4,X,X,5"},
        {"1,REPEAT(1:A),REPEAT(2:B)", "1,A,,B,B,"},
        {"REPEAT(0:X),1", ",1"},
        {"REPEAT(-2:X)", ""},
        {"REPEAT(2:X:Y)", ""},
        {"REPEAT(2X)", ""},
        {"REPEAT(x:X)", ""},
        {"1,2,REPEAT(2:X", "1,2,REPEAT(2:X"},
        {"1,2,REPEAT2:X)", "1,2,REPEAT2:X)"},
        {"1,2,3", "1,2,3"},
    };
    for (const auto& k : cases) {
        // The function rewrites its argument in place, so the literal is first copied into a
        // string.
        std::string line = k.in;
        TiloScreenLoader::of_load_data_new_replace_repeat(line);
        EXPECT_EQ(line, k.out) << k.in;
    }
}

TEST_F(TiloScreenLoaderTest, RepeatIsBoundedInCountAndLength) {
    // The count is too large for a 32-bit int. It must end up at kMaxRepeat, neither wrapping to a
    // negative number nor dropping the call.
    std::string line = "0,0,REPEAT(99999999999:1)";
    TiloScreenLoader::of_load_data_new_replace_repeat(line);
    std::string hundred = "0,0,";
    for (int i = 0; i < TiloScreenLoader::kMaxRepeat; ++i) hundred += "1,";
    EXPECT_EQ(line, hundred);

    // One copy is 50 letters and a comma, 51 characters, and the twelve calls ask for 1200 of
    // them. The margin of 60 below leaves room for one copy that no longer fits, so the line has
    // to be filled nearly to the bound.
    std::string wide = "0,0";
    for (int i = 0; i < 12; ++i) wide += ",REPEAT(100:" + std::string(50, 'X') + ")";
    TiloScreenLoader::of_load_data_new_replace_repeat(wide);
    EXPECT_LE(wide.size(), TiloScreenLoader::kMaxScheduleLine);
    EXPECT_GT(wide.size(), TiloScreenLoader::kMaxScheduleLine - 60) << "fills up to the bound";
    // Calls that find no room left are consumed too; none may stay in the line as text.
    EXPECT_EQ(wide.find("REPEAT"), std::string::npos);

    // An expansion that holds the word again is searched once more but cannot grow unbounded.
    std::string nested = "REPEAT(100:REPEAT(";
    // The extra brackets give repeated searches something to close on. What counts is that the
    // call returns and keeps the bound; the resulting text is not checked.
    for (int i = 0; i < 20; ++i) nested += ")";
    TiloScreenLoader::of_load_data_new_replace_repeat(nested);
    EXPECT_LE(nested.size(), TiloScreenLoader::kMaxScheduleLine);
}

TEST_F(TiloScreenLoaderTest, ScheduleTokensGiveTheirCodes) {
    auto s = load(level(4, 3, ""));
    // The loader gets a plain pointer to the board, so the board must outlive it.
    TiloScreenLoader loader(4, 3, s.get());
    DropSchedule stage = PF::create_matrix<std::vector<int>>(4, 3, {});
    // The first two fields name the cell and the rest form its list, one code per field. Unlike in
    // the symbol grid, the case of a letter matters here: J gives 11, but j gives 0, as do T3 and
    // an empty field. Numbers pass through unchanged, including -4.
    loader.of_load_data_new(
        "0,0,3,j,T3,,J,K,O,P,Q,R,S,T,U,V,W,X,Y,8123,9,-4\n"
        "0,1,*,T1,T2,T4,T6,T11,T12,TA,TB,TC,B7,B,B2,B4,B99,b7,BX",
        stage);
    EXPECT_EQ(stage[0][0],
              (std::vector<int>{3,    0,    0,    0,    11,   1102, 1103, 1104, 1105, 1131,
                                1132, 1133, 1134, 1135, 1140, 12,   13,   8123, 9,    -4}));
    const std::vector<int>& v = stage[0][1];
    ASSERT_EQ(v.size(), 17u);
    auto colour_of = [](int code) { return code % 10; };
    EXPECT_GE(v[0], 0);
    EXPECT_LT(v[0], 5);
    // A tool code is 9000 plus ten times the tool plus a colour digit: T4 with colour 3 is 9043,
    // and T11 with the same colour is 9113. The colour is random, so it is taken off before the
    // comparison.
    const int bases[] = {9010, 9020, 9040, 9060, 9110, 9120};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[1 + i] - colour_of(v[1 + i]), bases[i]) << i;
        EXPECT_LT(colour_of(v[1 + i]), 5) << i;
    }
    EXPECT_TRUE(v[7] / 10 == 901 || v[7] / 10 == 902) << v[7];
    // TB and TC choose among several tools, so a set of kinds is accepted. Kind 905 is allowed for
    // TC alone.
    for (int code : {v[8], v[9]}) {
        const int kind = code / 10;
        EXPECT_TRUE(kind == 901 || kind == 902 || kind == 906 || kind == 904 ||
                    (code == v[9] && kind == 905))
            << code;
    }
    // A timer code is 8000 plus a hundred times the colour plus the turns, so B7 with colour 3 is
    // 8307. The turns are held between 5 and 30: B2 and B4 rise to 5, B99 falls to 30, and B alone
    // starts at 5.
    const int timers[] = {7, 5, 5, 5, 30};
    for (int i = 0; i < 5; ++i) {
        const int code = v[10 + i];
        EXPECT_EQ(code / 1000, 8) << code;
        EXPECT_EQ(code % 100, timers[i]) << code;
        EXPECT_LT((code % 1000) / 100, 5) << code;
    }
    EXPECT_EQ(v[15], 0) << "lower case b is no timer bomb";
    EXPECT_EQ(v[16], 0) << "B without a number after it is no timer bomb";
}

TEST_F(TiloScreenLoaderTest, ScheduleDrawsAColourForEveryField) {
    auto s = load(level(4, 3, ""));
    TiloScreenLoader loader(4, 3, s.get());
    DropSchedule stage = PF::create_matrix<std::vector<int>>(4, 3, {});
    // The seed is set after the board is built, so draws made while loading the board cannot shift
    // the sequence compared below.
    PRandom::seed(99);
    loader.of_load_data_new("1,2,*,3,TA,*", stage);
    // Starting again from the same seed replays the draws by hand in the order the loader makes
    // them. For TA the colour comes before the choice of 9010 or 9020; swapping the two, or
    // skipping the unused draw, would change what a given seed produces.
    PRandom::seed(99);
    const int c1 = PRandom::below(5);
    PRandom::below(5);  // drawn for the 3 as well
    const int c3 = PRandom::below(5);
    const int line = PRandom::next() % 2 == 0 ? 9010 : 9020;
    const int c4 = PRandom::below(5);
    EXPECT_EQ(stage[1][2], (std::vector<int>{c1, 3, line + c3, c4}));
}

TEST_F(TiloScreenLoaderTest, ScheduleLinesNameACellOnTheBoard) {
    auto s = load(level(4, 3, ""));
    TiloScreenLoader loader(4, 3, s.get());
    DropSchedule stage = PF::create_matrix<std::vector<int>>(4, 3, {});
    // Rows run from 0 to 3 and columns from 0 to 2, so 4,0 and 0,3 and -1,0 are dropped. The first
    // line ends in \r\n to check that such a line end does not disturb the lines after it.
    loader.of_load_data_new("0,0,1,1\r\n0,1\n4,0,2\n0,3,2\n-1,0,2\n3,2,X\n0,0,4\n2,2,REPEAT(2:5)",
                            stage);
    EXPECT_EQ(stage[0][0], (std::vector<int>{4})) << "a later line replaces the list";
    EXPECT_TRUE(stage[0][1].empty()) << "fewer than 3 fields";
    EXPECT_EQ(stage[3][2], (std::vector<int>{12}));
    EXPECT_EQ(stage[2][2], (std::vector<int>{5, 5, 0})) << "a closing REPEAT adds a colour 0";
    int filled = 0;
    for (const auto& row : stage) {
        for (const auto& list : row) filled += list.empty() ? 0 : 1;
    }
    // The three lists are those at (0, 0), (3, 2) and (2, 2), so no dropped line was written to
    // some other cell.
    EXPECT_EQ(filled, 3);

    DropSchedule small = PF::create_matrix<std::vector<int>>(4, 3, {});
    // This text has 4 characters. Its empty last field would otherwise add a colour 0, so an empty
    // list proves that the length check came first; the next call has 5 and is read.
    loader.of_load_data_new("0,0,", small);
    EXPECT_TRUE(small[0][0].empty()) << "a section under 5 characters is ignored";
    loader.of_load_data_new("0,0,7", small);
    EXPECT_EQ(small[0][0], (std::vector<int>{7}));
}

TEST_F(TiloScreenLoaderTest, BoardReadsEverySchedule) {
    const std::string stages[] = {"new_cell_data",         "new_cell_data_step_5",
                                  "new_cell_data_step_10", "new_cell_data_step_15",
                                  "new_cell_data_step_20", "new_cell_data_step_25",
                                  "new_cell_data_step_30"};
    std::string screen;
    // Each section carries its own index as the first code, so two stages that were mixed up would
    // show. The plain name is also the beginning of the six others, and a lookup has to match the
    // whole name to tell them apart.
    for (int i = 0; i < 7; ++i) screen += sec(stages[i], "3,1," + std::to_string(i) + ",12");
    auto s = load(level(4, 3, screen));
    const int numbers[] = {0, 5, 10, 15, 20, 25, 30};
    for (int i = 0; i < 7; ++i) {
        // The lookup takes the step number from the section's name, with 0 for the section that
        // has none, and returns a pointer to the schedule.
        EXPECT_EQ((*s->of_get_new_cell_data(numbers[i]))[3][1], (std::vector<int>{i, 12}))
            << stages[i];
    }
}

}  // namespace
