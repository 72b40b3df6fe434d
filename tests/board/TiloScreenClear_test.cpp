#include "board/TiloScreenClear.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "board/BoardPicture.h"
#include "board/BoardText.h"
#include "board/CellState.h"
#include "board/TiloBoardSettings.h"
#include "board/TiloScreen.h"
#include "foundation/PR.h"

namespace {

using board_text::level;
using board_text::sec;

class TiloScreenClearTest : public BoardTest {
protected:
    static std::unique_ptr<TiloScreen> board(const std::string& fixture_name) {
        return std::make_unique<TiloScreen>(fixture_text("board/" + fixture_name));
    }
};

struct Tool {
    int row, col, tool;
    bool operator==(const Tool& o) const { return row == o.row && col == o.col && tool == o.tool; }
};

std::string describe(const std::vector<Tool>& tools) {
    std::ostringstream out;
    for (const Tool& t : tools) out << "(" << t.row << "," << t.col << ")=" << t.tool << " ";
    return out.str();
}

std::vector<Tool> tools_of(const TiloScreen& s) {
    std::vector<Tool> out;
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            const int t = s.tool_create[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (t != 0) out.push_back({r, c, t});
        }
    }
    return out;
}

// Positions whose record holds a reason, row-major from row 0.
std::vector<CellPoint> marked(const TiloScreen& s) {
    std::vector<CellPoint> out;
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            if (!s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)].reasons.empty()) {
                out.emplace_back(r, c);
            }
        }
    }
    return out;
}

std::string describe(const std::vector<CellPoint>& cells) {
    std::ostringstream out;
    for (const CellPoint& p : cells) out << "(" << p.row << "," << p.col << ") ";
    return out.str();
}

struct ShapeCase {
    const char* fixture;
    std::vector<CellPoint> swaps;   // swap history, oldest first
    std::vector<CellPoint> marked;  // cells queued with reason 1, row-major
    std::vector<Tool> tools;
};

TEST_F(TiloScreenClearTest, MatchShapesMakeTheirToolsOnTheMostRecentlySwappedCell) {
    const std::vector<CellPoint> four_across = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
    const std::vector<CellPoint> four_down = {{1, 2}, {2, 2}, {3, 2}, {4, 2}};
    const ShapeCase cases[] = {
        // A horizontal four makes a column line, a vertical four a row line; without a swap the
        // tool goes to the rightmost / topmost cell.
        {"match_four_across", {}, four_across, {{1, 4, 2}}},
        {"match_four_across", {{1, 2}, {2, 2}}, four_across, {{1, 2, 2}}},
        // The newest swap wins over an older one.
        {"match_four_across", {{1, 3}, {0, 3}, {1, 1}, {2, 1}}, four_across, {{1, 1, 2}}},
        {"match_four_down", {}, four_down, {{4, 2, 1}}},
        {"match_four_down", {{2, 2}, {2, 3}}, four_down, {{2, 2, 1}}},
        {"match_five", {}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}, {{2, 4, 5}}},
        {"match_five", {{2, 0}, {1, 0}}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}, {{2, 0, 5}}},
        // Crossing runs: the bomb goes on the crossing cell whatever was swapped.
        {"match_l", {{3, 1}, {3, 2}}, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}}, {{1, 1, 4}}},
        {"match_t", {}, {{1, 2}, {2, 2}, {3, 1}, {3, 2}, {3, 3}}, {{3, 2, 4}}},
        // A square makes a fish, on the last of bottom-left, top-left, top-right, bottom-right.
        {"match_square", {}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, {{1, 2, 6}}},
        {"match_square", {{2, 1}, {3, 1}}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, {{2, 1, 6}}},
        // A square on a four: the fish takes the square, the rest of the four makes nothing.
        {"match_square_four", {}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2}}, {{1, 2, 6}}},
        // A square on a five: the colour bomb takes the line, the square's top makes nothing.
        {"match_square_five",
         {},
         {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}},
         {{1, 5, 5}}},
    };
    for (const ShapeCase& k : cases) {
        SCOPED_TRACE(std::string(k.fixture) + " swaps " + describe(k.swaps));
        auto s = board(k.fixture);
        s->screen_clear->swap_history = k.swaps;
        const int n = s->screen_clear->do_clear_by_status(false);
        EXPECT_EQ(n, static_cast<int>(k.marked.size()));
        EXPECT_EQ(describe(marked(*s)), describe(k.marked));
        EXPECT_EQ(describe(tools_of(*s)), describe(k.tools));
        for (const CellPoint& p : k.marked) {
            const TiloCellClear& rec = s->cell_clears[p.row][p.col];
            EXPECT_EQ(rec.reasons, std::vector<ClearReason>{1});
            EXPECT_EQ(rec.symbols, std::vector<int>{5});
        }
    }
}

// Applies every record the way the play controller does (row-major), then resets the records.
void apply_phase(TiloScreen& s) {
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            TiloCellClear& rec = s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (!rec.reasons.empty()) s.of_cell(r, c)->do_clear(rec);
        }
    }
    s.screen_clear->do_remove_clear_and_combine_status();
}

// Colour 0 matches along row 1 beside the place X at (1, 3); nothing else matches.
const std::vector<std::string> kBesideMatch = {
    "2121",
    "1212",
    "000X",
    "2121",
};

using BoardSetup = std::function<void(TiloScreen&, TiloCell& x)>;

struct BlowCase {
    const char* name;
    char x;                                 // what the picture puts at X
    BoardSetup setup;                       // more on the board, X given
    CellPoint watch;                        // the cell looked at
    std::vector<ClearReason> queued;        // its record after the marking pass
    std::function<void(TiloCell&)> expect;  // applied to its state before: the state after
};

TEST_F(TiloScreenClearTest, ANeighbouringClearBlowsEachObstacleByItsKind) {
    const CellPoint X(1, 3);
    auto none = [](TiloScreen&, TiloCell&) {};
    const BlowCase cases[] = {
        {"a plain stone takes a hit",
         'S',
         [](TiloScreen&, TiloCell& x) { x.hits = 2; },
         X,
         {1},
         [](TiloCell& c) { c.hits = 1; }},
        {"a plain stone's last hit breaks it",
         'S',
         none,
         X,
         {1},
         [](TiloCell& c) {
             c.hits = 0;
             c.symbol = -1;
             c.subtype = -1;
         }},
        {"a stone of another colour is spared",
         'S',
         [](TiloScreen&, TiloCell& x) { x.stone_color = 3; },
         X,
         {},
         [](TiloCell&) {}},
        {"a stone of the match's colour breaks",
         'S',
         [](TiloScreen&, TiloCell& x) { x.stone_color = 0; },
         X,
         {1},
         [](TiloCell& c) {
             c.hits = 0;
             c.symbol = -1;
             c.subtype = -1;
         }},
        {"a stone-group part takes its own blow, without effect",
         'S',
         [](TiloScreen&, TiloCell& x) {
             x.subtype = 21;
             x.hits = 3;
         },
         X,
         {2},
         [](TiloCell& c) { c.hits = 2; }},
        {"a pie part takes a hit",
         'S',
         [](TiloScreen&, TiloCell& x) {
             x.subtype = 11;
             x.hits = 3;
         },
         X,
         {1},
         [](TiloCell& c) { c.hits = 2; }},
        {"a hard stone is spared before its last hit",
         'S',
         [](TiloScreen&, TiloCell& x) {
             x.subtype = 60;
             x.hits = 2;
         },
         X,
         {},
         [](TiloCell&) {}},
        {"a hard stone at its last hit breaks",
         'S',
         [](TiloScreen&, TiloCell& x) { x.subtype = 60; },
         X,
         {1},
         [](TiloCell& c) {
             c.hits = 0;
             c.symbol = -1;
             c.subtype = -1;
         }},
        {"a charge stone is never blown",
         'S',
         [](TiloScreen&, TiloCell& x) {
             x.subtype = 40;
             x.hits = 5;
         },
         X,
         {},
         [](TiloCell&) {}},
        {"a covering is never blown",
         'S',
         [](TiloScreen&, TiloCell& x) {
             x.subtype = 80;
             x.covering = 1;
         },
         X,
         {},
         [](TiloCell&) {}},
        {"a big stone's part passes the blow to the anchor",
         'S',
         [](TiloScreen& s, TiloCell& x) {
             TiloCell* anchor = s.of_cell(2, 3);
             for (TiloCell* k : {&x, anchor}) {
                 k->symbol = 9;
                 k->subtype = 100;
                 k->hits = 1;
                 k->bigstone_type = 1;
                 k->bigstone_row = 2;
                 k->bigstone_col = 3;
             }
             anchor->bigstone_anchor = 1;
             anchor->bigstone_hits = 9;
         },
         CellPoint(2, 3),
         {1},
         [](TiloCell& c) { c.bigstone_hits = 8; }},
        {"chocolate loses a layer",
         'C',
         [](TiloScreen&, TiloCell& x) { x.chocolate = 2; },
         X,
         {1},
         [](TiloCell& c) { c.chocolate = 1; }},
        {"oil on a tile beside the match goes",
         '3',
         [](TiloScreen&, TiloCell& x) { x.oil = 1; },
         X,
         {1},
         [](TiloCell& c) { c.oil = 0; }},
        {"a lock beside the match stays",
         '3',
         [](TiloScreen&, TiloCell& x) { x.lock = 1; },
         X,
         {},
         [](TiloCell&) {}},
        {"jelly beside the match stays",
         '.',
         [](TiloScreen&, TiloCell& x) { x.jelly = 2; },
         X,
         {},
         [](TiloCell&) {}},
        {"jelly under the match loses a layer",
         'S',
         [](TiloScreen& s, TiloCell&) { s.of_cell(1, 2)->jelly = 2; },
         CellPoint(1, 2),
         {1},
         [](TiloCell& c) {
             c.symbol = -1;
             c.jelly = 1;
         }},
        {"a moving stone takes a hit",
         'M',
         [](TiloScreen&, TiloCell& x) { x.move_hits = 2; },
         X,
         {1},
         [](TiloCell& c) { c.move_hits = 1; }},
        {"a hard moving stone is spared",
         'M',
         [](TiloScreen&, TiloCell& x) { x.move_type = 3; },
         X,
         {},
         [](TiloCell&) {}},
        {"a bug is spared", 'B', none, X, {}, [](TiloCell&) {}},
        {"an empty bottle fills with the match's colour",
         'M',
         [](TiloScreen&, TiloCell& x) {
             x.move_type = 4;
             x.move_hits = 2;
             x.bottle_color = -1;
         },
         X,
         {1},
         [](TiloCell& c) {
             c.move_hits = 1;
             c.bottle_color = 0;
         }},
        {"a filled bottle breaks beside its own colour",
         'M',
         [](TiloScreen&, TiloCell& x) {
             x.move_type = 4;
             x.move_hits = 1;
             x.bottle_color = 0;
         },
         X,
         {1},
         [](TiloCell& c) {
             c.move_hits = 0;
             c.symbol = -1;
         }},
        {"a filled bottle is spared beside another colour",
         'M',
         [](TiloScreen&, TiloCell& x) {
             x.move_type = 4;
             x.move_hits = 1;
             x.bottle_color = 2;
         },
         X,
         {},
         [](TiloCell&) {}},
        {"fruit beside the match stays", 'F', none, X, {}, [](TiloCell&) {}},
    };
    for (const BlowCase& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> picture = kBesideMatch;
        picture[2][3] = k.x;
        TiloScreen s(board_picture::level(picture));
        k.setup(s, *s.of_cell(X.row, X.col));
        TiloCell* watched = s.of_cell(k.watch.row, k.watch.col);
        TiloCell expected = *watched;
        k.expect(expected);

        s.screen_clear->do_clear_auto();
        EXPECT_EQ(s.cell_clears[k.watch.row][k.watch.col].reasons, k.queued);
        apply_phase(s);
        EXPECT_EQ(damage_state(*watched), damage_state(expected));
    }
}

TEST_F(TiloScreenClearTest, LinesAndBombsBreakChocolateAndOilButNotStones) {
    // A blast reason on the tile at (1, 1), no match anywhere.
    const std::vector<std::string> picture = {
        "212",
        "1S2",
        "C31",
        "2M2",
    };
    struct Case {
        ClearReason reason;
        bool chocolate, stone;
    };
    const Case cases[] = {
        {1, true, true}, {5, true, true}, {3, true, false}, {4, true, false}, {6, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        TiloScreen s(board_picture::level(picture));
        s.of_cell(1, 2)->oil = 1;
        s.cell_clears[1][1].of_add_reason(k.reason);
        s.cell_clears[1][1].effect_time = 0.25f;
        s.screen_clear->do_exp_around();
        EXPECT_EQ(s.cell_clears[1][0].reasons.size(), k.chocolate ? 1u : 0u);  // chocolate
        EXPECT_EQ(s.cell_clears[1][2].reasons.size(), k.chocolate ? 1u : 0u);  // oil
        EXPECT_EQ(s.cell_clears[2][1].reasons.size(), k.stone ? 1u : 0u);      // stone
        EXPECT_EQ(s.cell_clears[0][1].reasons.size(), k.stone ? 1u : 0u);      // moving stone
        // A blow plays together with the clear that caused it.
        if (k.chocolate) {
            EXPECT_FLOAT_EQ(s.cell_clears[1][0].effect_time, 0.25f);
        }
    }
}

TEST_F(TiloScreenClearTest, ALockedTileBlowsOnlyWhenItsLockTakesADirectHitOrABomb) {
    const std::vector<std::string> picture = {"C1C", "212"};
    for (ClearReason r : {1, 3, 4}) {
        SCOPED_TRACE(r);
        TiloScreen s(board_picture::level(picture));
        s.of_cell(1, 1)->lock = 1;
        s.cell_clears[1][1].of_add_reason(r);
        s.screen_clear->do_exp_around();
        const size_t expected = r == 3 ? 0u : 1u;
        EXPECT_EQ(s.cell_clears[1][0].reasons.size(), expected);
        EXPECT_EQ(s.cell_clears[1][2].reasons.size(), expected);
    }
}

TEST_F(TiloScreenClearTest, ABlownTilePassesNothingOnInTheSameStep) {
    // Colour 0 matches at the bottom left; the three tiles to its right hold a lock and oil.
    TiloScreen s(board_picture::level({
        "121212",
        "212121",
        "343434",
        "000343",
    }));
    for (int c = 3; c < 6; ++c) {
        s.of_cell(0, c)->lock = 1;
        s.of_cell(0, c)->oil = 1;
    }
    s.screen_clear->do_clear_auto();
    EXPECT_EQ(board_picture::reasons(s),
              ". . . . . .\n"
              ". . . . . .\n"
              ". . . . . .\n"
              "1 1 1 1 . .\n")
        << "only the oiled tile beside the match takes a blow";
}

TEST_F(TiloScreenClearTest, EachSourceBlowsItsNeighboursOncePerPhase) {
    // A plain stone with 3 hits between a colour-2 tile (left) and a colour-4 tile (right).
    const std::vector<std::string> picture = {
        "0101",
        "1010",
        "2S43",
        "0101",
    };
    struct Case {
        const char* name;
        std::vector<int> colours;  // colour-bomb activations of one phase, in order
        size_t blows;
    };
    const Case cases[] = {
        {"one activation", {2}, 1},
        {"two activations of one colour", {2, 2}, 1},
        {"two activations of each colour", {2, 4, 2, 4}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TiloScreen s(board_picture::level(picture));
        TiloCell* stone = s.of_cell(1, 1);
        stone->hits = 3;
        for (int colour : k.colours) {
            ToolNeeding need(9);
            need.point = {3, 3};
            need.same_color = colour;
            s.screen_clear->do_need_tool_clearing(need);
        }
        EXPECT_EQ(s.cell_clears[1][1].reasons.size(), k.blows);
        apply_phase(s);
        EXPECT_EQ(stone->symbol, 9);
        EXPECT_EQ(stone->hits, 3 - static_cast<int>(k.blows));
    }
}

TEST_F(TiloScreenClearTest, ALockedSourcePassesEachKindOfBlowOnce) {
    // The locked tile at (1, 1) has chocolate above and a plain stone below it.
    TiloScreen s(board_picture::level({
        "0101",
        "1C10",
        "0201",
        "1S12",
    }));
    s.of_cell(1, 1)->lock = 1;
    s.of_cell(0, 1)->hits = 3;
    TiloCellClear& rec = s.cell_clears[1][1];
    // A bomb blow on the lock: chocolate and oil around take a blow, stones do not.
    rec.of_add_reason(4);
    s.screen_clear->do_exp_around();
    EXPECT_EQ(s.cell_clears[2][1].reasons.size(), 1u);
    EXPECT_EQ(s.cell_clears[0][1].reasons.size(), 0u);
    // A colour-bomb hit next reaches the tile itself: now the stone takes its blow, and the
    // chocolate no second one.
    rec.of_add_reason(5, 2);
    s.screen_clear->do_exp_around();
    s.screen_clear->do_exp_around();
    EXPECT_EQ(s.cell_clears[2][1].reasons.size(), 1u);
    EXPECT_EQ(s.cell_clears[0][1].reasons.size(), 1u);
    // A new phase starts afresh.
    s.screen_clear->do_remove_clear_and_combine_status();
    rec.of_add_reason(1);
    s.screen_clear->do_exp_around();
    EXPECT_EQ(s.cell_clears[2][1].reasons.size(), 1u);
}

TEST_F(TiloScreenClearTest, SwitchesOffAutomaticClearAndMatching) {
    const std::string text = fixture_text("board/match_four_across");
    {
        TiloBoardSettings::shared().auto_clear = false;
        TiloScreen s(text);
        EXPECT_EQ(s.screen_clear->do_clear_auto(), 0);
        EXPECT_EQ(s.screen_clear->do_clear_auto(true), 0);
        EXPECT_EQ(s.of_count_clearing(), 0);
        TiloBoardSettings::reset();
    }
    {
        // Without matching, an activated tool still goes off, but nothing matches or makes tools.
        TiloBoardSettings::shared().auto_match = false;
        TiloScreen s(text);
        s.of_cell(4, 0)->of_create_tool(s.of_cell(4, 0)->symbol, 1);
        s.of_cell(4, 0)->activated = true;
        EXPECT_EQ(s.screen_clear->do_clear_auto(), 1);
        EXPECT_EQ(s.cell_clears[4][0].reasons, std::vector<ClearReason>{1});
        EXPECT_TRUE(tools_of(s).empty());
        EXPECT_FALSE(s.screen_clear->of_have_matched());
    }
}

// A board of tiles that never match: colour (row + 2 * column) mod 5.
std::vector<std::string> quiet_board(int rows, int cols) {
    std::vector<std::string> out(static_cast<size_t>(rows),
                                 std::string(static_cast<size_t>(cols), '0'));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            out[static_cast<size_t>(rows - 1 - r)][static_cast<size_t>(c)] =
                static_cast<char>('0' + (r + 2 * c) % 5);
        }
    }
    return out;
}

void make_line(TiloScreen& s, int row, int col) {
    TiloCell* k = s.of_cell(row, col);
    k->of_create_tool(k->symbol, 1);
    k->activated = true;
}

TEST_F(TiloScreenClearTest, AtMostThreeActivatedToolsGoOffPerPassNearestTheTopFirst) {
    TiloScreen s(board_picture::level(quiet_board(6, 6)));
    make_line(s, 0, 0);
    make_line(s, 5, 5);
    make_line(s, 3, 1);
    make_line(s, 3, 4);
    EXPECT_EQ(s.screen_clear->do_clear_by_status(false), 3);
    EXPECT_EQ(describe(marked(s)), "(3,1) (3,4) (5,5) ");
    EXPECT_EQ(s.cell_clears[5][5].symbols, std::vector<int>{s.of_cell(5, 5)->symbol});
    apply_phase(s);
    EXPECT_EQ(s.screen_clear->do_clear_by_status(false), 1);
    EXPECT_EQ(describe(marked(s)), "(0,0) ");
}

TEST_F(TiloScreenClearTest, ActivatedColourBombWaitsForTheOtherTools) {
    TiloScreen s(board_picture::level(quiet_board(5, 5)));
    TiloCell* bomb = s.of_cell(4, 0);
    bomb->of_create_tool(8, 5);
    bomb->activated = true;
    make_line(s, 1, 1);
    EXPECT_EQ(s.screen_clear->do_clear_by_status(false), 1);
    EXPECT_EQ(describe(marked(s)), "(1,1) ");
    apply_phase(s);
    EXPECT_EQ(s.screen_clear->do_clear_by_status(false), 1);
    EXPECT_EQ(describe(marked(s)), "(4,0) ");
    EXPECT_EQ(s.cell_clears[4][0].symbols, std::vector<int>{8});
}

TEST_F(TiloScreenClearTest, WhileTilesFallActivatedToolsWaitAndFallingTilesNeverMatch) {
    auto s = board("match_four_across");
    make_line(*s, 4, 0);
    s->of_cell(1, 4)->moving = true;  // the four's right end is still falling: three remain
    EXPECT_EQ(s->screen_clear->do_clear_by_status(true), 3);
    EXPECT_EQ(describe(marked(*s)), "(1,1) (1,2) (1,3) ");
    EXPECT_TRUE(tools_of(*s).empty());
    s->of_cell(1, 3)->moving = true;
    EXPECT_FALSE(s->screen_clear->of_have_matched());
}

TEST_F(TiloScreenClearTest, PendingSecondBlastsAreQueuedWithoutASymbol) {
    TiloScreen s(board_picture::level(quiet_board(4, 4)));
    TiloCell* k = s.of_cell(2, 2);
    k->of_create_tool(k->symbol, 4);
    k->bomb_state = 4;
    k->second_blast = true;
    EXPECT_EQ(s.screen_clear->do_clear_by_status(true), 1);
    EXPECT_EQ(s.cell_clears[2][2].reasons, std::vector<ClearReason>{1});
    EXPECT_TRUE(s.cell_clears[2][2].symbols.empty());
    // A bomb still waiting for its blast is not cleared.
    k->can_clear = false;
    s.screen_clear->do_remove_clear_and_combine_status();
    EXPECT_EQ(s.screen_clear->do_clear_by_status(false), 0);
}

TEST_F(TiloScreenClearTest, RecordsGatherTheHitsOfSeveralPassesWithTheirSymbols) {
    auto s = board("match_four_across");
    TiloCellClear& rec = s->cell_clears[1][2];
    rec.of_add_reason(3);
    s->screen_clear->do_clear_by_status(false);
    EXPECT_EQ(rec.reasons, (std::vector<ClearReason>{3, 1}));
    EXPECT_EQ(rec.symbols, (std::vector<int>{-1, 5}));
    s->screen_clear->do_clear_by_status(false);
    EXPECT_EQ(rec.reasons, (std::vector<ClearReason>{3, 1, 1}));
    EXPECT_EQ(rec.symbols, (std::vector<int>{-1, 5, 5}));
    // The board is untouched until the records are applied.
    EXPECT_EQ(s->of_cell(1, 2)->symbol, 5);
    s->screen_clear->do_remove_clear_and_combine_status();
    EXPECT_EQ(s->of_count_clearing(), 0);
    EXPECT_TRUE(tools_of(*s).empty());
    EXPECT_FALSE(s->tool_source[1][2].is_valid());
    EXPECT_EQ(s->tool_area_size[1][4], 0);
}

TEST_F(TiloScreenClearTest, CarpetSpreadsAlongTheMatchedLine) {
    // A line of three with carpet under its left end: the others are in line with it and take
    // carpet; the left end looks only past itself.
    const std::vector<std::string> picture = {"2121", "1212", "0001", "2121"};
    TiloScreen s(board_picture::level(picture));
    s.of_cell(1, 0)->footcloth = 1;
    s.of_cell(2, 0)->footcloth = 1;  // beside the line, not matched: no carpet comes from it
    s.screen_clear->do_clear_by_status(false);
    EXPECT_EQ(s.cell_clears[1][0].footcloth, 0);
    EXPECT_EQ(s.cell_clears[1][1].footcloth, 1);
    EXPECT_EQ(s.cell_clears[1][2].footcloth, 1);
    EXPECT_EQ(s.cell_clears[2][0].footcloth, 0);
}

TEST_F(TiloScreenClearTest, ANewToolMeasuresItsClearedAreaAndSpreadsCarpetOverIt) {
    auto s = board("match_square_four");
    s->of_cell(1, 4)->footcloth = 1;  // on the four, outside the fish's square
    s->screen_clear->do_clear_by_status(false);
    ASSERT_EQ(describe(tools_of(*s)), "(1,2)=6 ");
    EXPECT_EQ(s->tool_area_size[1][2], 6);
    for (const CellPoint& p : marked(*s)) {
        EXPECT_EQ(s->cell_clears[p.row][p.col].footcloth, 1) << p.row << "," << p.col;
    }
    // Only the square flies into the fish.
    EXPECT_EQ(s->tool_source[2][1], CellPoint(1, 2));
    EXPECT_FALSE(s->tool_source[1][3].is_valid());
}

// Each pass marks its own tools: the marks and areas of an earlier pass of the phase, or of a
// tool made on a colour matrix, are gone at the next pass wherever they stood.
TEST_F(TiloScreenClearTest, EachPassStartsItsToolMarksAfresh) {
    auto s = board("match_square_four");
    TiloScreenClear& clear = *s->screen_clear;
    clear.do_clear_by_status(false);
    ASSERT_EQ(describe(tools_of(*s)), "(1,2)=6 ");
    ASSERT_GT(s->tool_area_size[1][2], 0);

    // The same phase goes on with the matches gone: the next pass makes no tool.
    for (int r = 0; r < s->row_count; ++r) {
        for (int c = 0; c < s->column_count; ++c) {
            TiloCell& k = *s->of_cell(r, c);
            if (!s->cell_clears[r][c].reasons.empty()) k.symbol = (r + c) % 2 == 0 ? 7 : 6;
        }
    }
    clear.do_clear_by_status(false);
    EXPECT_EQ(describe(tools_of(*s)), "");
    EXPECT_EQ(s->tool_area_size[1][2], 0);

    // A tool made on a colour matrix, on a row no pass has marked, is gone at the next pass.
    clear.do_remove_clear_and_combine_status();
    ColorMatrix M = s->of_get_color_matrix();
    for (auto& row : M) std::fill(row.begin(), row.end(), -1);
    const int last = s->row_count - 1;
    for (int c = 0; c < 4; ++c) M[last][c] = 2;
    ASSERT_TRUE(clear.of_match_combine_same_line(M, last, 0, 1));
    ASSERT_EQ(tools_of(*s).size(), 1u);
    clear.do_clear_by_status(false);
    EXPECT_EQ(describe(tools_of(*s)), "");
}

TEST_F(TiloScreenClearTest, FruitOnAnExitClearsUnlessMovingOilHoldsIt) {
    const std::vector<std::string> picture = {"212", "121", "F1G"};
    TiloScreen s(board_picture::level(picture));  // the bottom row is the exit
    EXPECT_TRUE(s.screen_clear->of_have_matched());
    EXPECT_EQ(s.screen_clear->do_clear_auto(), 2);
    EXPECT_EQ(s.cell_clears[0][0].reasons, std::vector<ClearReason>{1});
    EXPECT_TRUE(s.cell_clears[0][0].symbols.empty());
    apply_phase(s);
    EXPECT_EQ(s.of_cell(0, 0)->symbol, -1);

    TiloScreen held(board_picture::level(picture));
    held.of_cell(0, 0)->moveoil = 1;
    held.of_cell(0, 2)->moveoil = 2;
    EXPECT_FALSE(held.screen_clear->of_have_matched());
    EXPECT_EQ(held.screen_clear->do_clear_auto(), 0);
}

// Random boards with every kind of content: whatever the quick test says, the marking pass
// agrees, so a cascade never runs a pass that clears nothing and never misses one.
TEST_F(TiloScreenClearTest, TheQuickMatchTestAgreesWithTheMarkingPass) {
    std::mt19937 gen(7);
    auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    const char kinds[] = "0123401234SCBMFG.";
    int with_match = 0;
    for (int round = 0; round < 400; ++round) {
        const int rows = 4 + pick(6), cols = 3 + pick(7);
        std::vector<std::string> picture(static_cast<size_t>(rows));
        for (std::string& line : picture) {
            for (int c = 0; c < cols; ++c) line += kinds[pick(sizeof(kinds) - 1)];
        }
        TiloScreen s(board_picture::level(picture));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                TiloCell* k = s.of_cell(r, c);
                k->exit = pick(3) == 0;
                k->moveoil = pick(4) == 0 ? 1 : 0;
                k->moving = pick(6) == 0;
                k->lock = pick(8) == 0 ? 1 : 0;
            }
        }
        const bool quick = s.screen_clear->of_have_matched();
        const int marked_cells = s.screen_clear->do_clear_by_status(round % 2 == 0);
        EXPECT_EQ(quick, marked_cells > 0) << "round " << round;
        if (quick) ++with_match;
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(with_match, 50);
    EXPECT_LT(with_match, 350);
}

// A board picture of a drawn size, from 4 x 3 up to the largest, each place a drawn letter of
// `kinds`: the boards the marking pass is checked against its per-cell rules on.
template <class Pick>
std::vector<std::string> random_picture(Pick& pick, const std::string& kinds) {
    const int rows = 4 + pick(TiloScreen::kMaxRows - 3);
    const int cols = 3 + pick(TiloScreen::kMaxColumns - 2);
    std::vector<std::string> picture(static_cast<size_t>(rows));
    for (std::string& line : picture) {
        for (int c = 0; c < cols; ++c) line += kinds[pick(static_cast<int>(kinds.size()))];
    }
    return picture;
}

// The marking pass and the neighbour blows as their rules read, one cell at a time through the
// engine's own per-cell operations: the pass itself works in whole-board sweeps, and must mark
// exactly what this marks.
int mark_cell_by_cell(TiloScreen& s, bool falling) {
    TiloScreenClear& e = *s.screen_clear;
    const int rows = s.row_count, cols = s.column_count;
    auto at = [](auto& m, int r, int c) -> auto& {
        return m[static_cast<size_t>(r)][static_cast<size_t>(c)];
    };
    ColorMatrix M = s.of_get_color_matrix();
    bool other_tool_active = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const TiloCell& k = *s.of_cell(r, c);
            if (k.moving) at(M, r, c) = -1;
            if (k.symbol >= 0 && k.symbol <= 8 && k.can_clear && k.activated && k.tool >= 1 &&
                k.tool <= 7 && k.tool != 5) {
                other_tool_active = true;
            }
        }
    }
    int tools = 0, seconds = 0, counted = 0;
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            const TiloCell& k = *s.of_cell(r, c);
            TiloCellClear& rec = at(s.cell_clears, r, c);
            bool test = true;
            if (k.symbol >= 0 && k.symbol <= 8 && k.can_clear) {
                if (tools < 3 && k.activated && !falling) {
                    test = false;
                    if (!(k.tool == 5 && other_tool_active)) {
                        rec.of_add_reason(1, k.symbol);
                        ++tools;
                    }
                } else if (k.second_blast && seconds <= 99) {
                    test = false;
                    rec.of_add_reason(1);
                    ++seconds;
                }
            }
            if (test) {
                if (k.moveoil < 1 && (k.symbol == 12 || k.symbol == 13) && k.exit) {
                    rec.of_add_reason(1);
                } else if (e.of_match(M, r, c)) {
                    rec.of_add_reason(1, k.symbol);
                }
            }
            if (rec.reasons.empty()) {
                at(M, r, c) = -1;
            } else {
                ++counted;
            }
        }
    }
    const ColorMatrix A = M;
    ColorMatrix C(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(cols), 0));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const TiloCell& k = *s.of_cell(r, c);
            at(C, r, c) = k.kind == 1 && k.footcloth == 1 ? 1 : 0;
            at(s.tool_create, r, c) = 0;
            at(s.tool_area_size, r, c) = 0;
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (at(A, r, c) != -1 && e.of_footcolth_by_match(C, A, r, c)) {
                at(s.cell_clears, r, c).footcloth = 1;
            }
        }
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (at(M, r, c) == -1) continue;
                if (pass == 0) e.of_match_combine_same_line(M, r, c, 5);
                if (pass == 1) e.of_match_combine_bomb(M, r, c);
                if (pass == 2) e.of_match_combine_fish(M, r, c);
                if (pass == 3) e.of_match_combine_same_line(M, r, c, 1);
            }
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (at(s.tool_create, r, c) <= 0) continue;
            std::vector<std::vector<int>> marks;
            std::vector<PRPoint> area;
            at(s.tool_area_size, r, c) =
                static_cast<int>(PR::of_find_area(A, r, c, marks, rows, cols, area));
            bool carpet = false;
            for (const PRPoint& p : area) carpet = carpet || at(C, int(p.x), int(p.y)) == 1;
            for (const PRPoint& p : area) {
                if (carpet) at(s.cell_clears, int(p.x), int(p.y)).footcloth = 1;
            }
        }
    }
    // The blows: the sources are the cells that held a reason before they began.
    std::vector<CellPoint> sources;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const TiloCell& k = *s.of_cell(r, c);
            if (!at(s.cell_clears, r, c).reasons.empty() && k.kind == 1 && k.symbol >= 0 &&
                k.symbol <= 8 && k.wind <= 0) {
                sources.emplace_back(r, c);
            }
        }
    }
    for (const CellPoint& p : sources) {
        const TiloCell& k = *s.of_cell(p.row, p.col);
        TiloCellClear& rec = at(s.cell_clears, p.row, p.col);
        const ClearReason sym = k.of_get_clear_symbol_reason(rec);
        const ClearReason lock = k.of_get_clear_lock_reason(rec);
        if (sym == 1 || sym == 5) {
            e.do_exp_around_stone(p.row, p.col, rec);
            e.do_exp_around_move_stone(p.row, p.col, rec);
        }
        if (sym == 1 || sym == 3 || sym == 4 || sym == 5 || lock == 1 || lock == 4) {
            e.do_exp_around_chocolate(p.row, p.col, rec);
            e.do_exp_around_oil(p.row, p.col, rec);
        }
    }
    return counted;
}

// Gives a board loaded from the same text what the pass reads of another: its cells, its records
// and its swap history (the twin the per-cell rules run on).
void take_play_state(const TiloScreen& from, TiloScreen& to) {
    to.cells = from.cells;
    to.cell_clears = from.cell_clears;
    to.screen_clear->swap_history = from.screen_clear->swap_history;
}

std::string marks_of(const TiloScreen& s) {
    std::ostringstream out;
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            const TiloCellClear& k = s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)];
            const auto R = static_cast<size_t>(r), C = static_cast<size_t>(c);
            if (k.reasons.empty() && k.footcloth == 0 && s.tool_create[R][C] == 0 &&
                !s.tool_source[R][C].is_valid()) {
                continue;
            }
            out << "(" << r << "," << c << ")";
            for (int x : k.reasons) out << " " << x;
            out << " /";
            for (int x : k.symbols) out << " " << x;
            out << " carpet " << k.footcloth << " effect " << k.effect_time << " tool "
                << s.tool_create[R][C] << " area " << s.tool_area_size[R][C] << " from "
                << s.tool_source[R][C].row << "," << s.tool_source[R][C].col << "\n";
        }
    }
    return out.str();
}

TEST_F(TiloScreenClearTest, TheMarkingPassMarksWhatItsRuleMarksCellByCell) {
    std::mt19937 gen(11);
    auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    const char kinds[] = "0120120120123SSCMF.";
    int tools_made = 0, blown = 0;
    for (int round = 0; round < 300; ++round) {
        const int rows = 4 + pick(6), cols = 3 + pick(7);
        std::vector<std::string> picture(static_cast<size_t>(rows));
        for (std::string& line : picture) {
            for (int c = 0; c < cols; ++c) line += kinds[pick(sizeof(kinds) - 1)];
        }
        const std::string text = board_picture::level(picture, 4);
        TiloScreen s(text);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                TiloCell& k = *s.of_cell(r, c);
                k.exit = pick(4) == 0;
                k.moving = pick(12) == 0;
                k.lock = pick(10) == 0 ? 1 : 0;
                k.oil = pick(10) == 0 ? 1 : 0;
                k.footcloth = pick(8) == 0 ? 1 : 0;
                k.can_clear = pick(15) != 0;
                if (k.symbol >= 0 && k.symbol <= 7 && pick(8) == 0) {
                    k.tool = 1 + pick(6);
                    k.activated = pick(2) == 0;
                    k.second_blast = pick(3) == 0;
                }
                if (pick(20) == 0) {
                    k.symbol = 8;
                    k.tool = 5;
                    k.activated = true;
                }
                if (pick(10) == 0) s.cell_clears[r][c].of_add_reason(3);
            }
        }
        for (int i = pick(6); i > 0; --i) {
            s.screen_clear->swap_history.emplace_back(pick(rows), pick(cols));
        }
        TiloScreen twin(text);
        take_play_state(s, twin);

        const bool falling = round % 3 == 0;
        const int marked_cells = s.screen_clear->do_clear_auto(falling);
        mark_cell_by_cell(twin, falling);
        ASSERT_EQ(marks_of(s), marks_of(twin)) << "round " << round << "\n" << text;
        EXPECT_EQ(marked_cells, twin.of_count_clearing()) << "round " << round;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                tools_made += s.tool_create[r][c] > 0 ? 1 : 0;
                blown += s.of_cell(r, c)->symbol >= 9 && !s.cell_clears[r][c].reasons.empty();
            }
        }
    }
    // The boards made tools and passed blows often enough for the comparison to mean something.
    EXPECT_GT(tools_made, 50);
    EXPECT_GT(blown, 100);
}

// The quick test finds each shape on its own, at the board's edges and corners: a square, a
// line of three either way, and near misses of each.
TEST_F(TiloScreenClearTest, TheQuickMatchTestFindsEachShapeAlone) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;  // top row first
        bool match;
    };
    const std::vector<Case> cases = {
        {"square in the top right corner", {"0123400", "1234500", "2345012", "3450123"}, true},
        {"square in the bottom left corner", {"0123401", "1234512", "0045023", "0050134"}, true},
        {"line across along the top row", {"1230001", "2345012", "3450123", "4501234"}, true},
        {"line up along the right column", {"0123450", "1234510", "2345020", "3450120"}, true},
        {"line up along the left column", {"5123401", "5234512", "5345023", "0450134"}, true},
        {"square broken by a hole", {"01234#0", "1234500", "2345012", "3450123"}, false},
        {"two across and two up, no square", {"0123451", "1234500", "2345010", "3450123"}, false},
        {"no shape at all", {"0123401", "1234512", "2345023", "3450134"}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TiloScreen s(board_picture::level(k.picture, 6));
        EXPECT_EQ(s.screen_clear->of_have_matched(), k.match);
    }
}

// The quick test measures the whole board at once, reading past its edges: on boards up to the
// largest size, with falling tiles breaking lines, it finds a match exactly when the match rule
// holds at some cell.
TEST_F(TiloScreenClearTest, TheQuickMatchTestAgreesWithTheMatchRuleOnBoardsOfEverySize) {
    std::mt19937 gen(59);
    auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    const std::string kinds = "012345012345#";
    int with_match = 0, without = 0;
    for (int round = 0; round < 300; ++round) {
        const std::vector<std::string> picture = random_picture(pick, kinds);
        const int rows = static_cast<int>(picture.size());
        const int cols = static_cast<int>(picture[0].size());
        TiloScreen s(board_picture::level(picture));
        // From none to most tiles falling: boards with and without a match of every size.
        const int falling_in = 1 + round % 5;
        for (TiloCell& k : s.cells) k.moving = pick(falling_in) != 0 && round % 5 != 0;
        ColorMatrix M = s.of_get_color_matrix();
        bool any = false;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (s.of_cell(r, c)->moving) M[static_cast<size_t>(r)][static_cast<size_t>(c)] = -1;
            }
        }
        for (int r = 0; r < rows && !any; ++r) {
            for (int c = 0; c < cols && !any; ++c) any = s.screen_clear->of_match(M, r, c);
        }
        ASSERT_EQ(s.screen_clear->of_have_matched(), any)
            << "round " << round << " (" << rows << " x " << cols << ")";
        (any ? with_match : without) += 1;
    }
    EXPECT_GT(with_match, 50);
    EXPECT_GT(without, 50);
}

// The pass measures lines and squares several places at a time, reading past the board's
// edges: on boards up to the largest size, with few colours (long lines, crosses, squares) and
// holes, it marks and makes tools exactly as the per-cell rules do, up to every edge.
TEST_F(TiloScreenClearTest, TheMarkingPassAgreesWithItsRuleOnBoardsOfEverySize) {
    std::mt19937 gen(23);
    auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    const char kinds[] = "000111222012#S";
    int tools_made = 0, edge_marks = 0;
    for (int round = 0; round < 120; ++round) {
        const std::vector<std::string> picture = random_picture(pick, kinds);
        const int rows = static_cast<int>(picture.size());
        const int cols = static_cast<int>(picture[0].size());
        const std::string text = board_picture::level(picture, 3);
        TiloScreen s(text);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                TiloCell& k = *s.of_cell(r, c);
                k.moving = pick(30) == 0;
                k.footcloth = pick(10) == 0 ? 1 : 0;
            }
        }
        TiloScreen twin(text);
        twin.cells = s.cells;

        s.screen_clear->do_clear_auto(false);
        mark_cell_by_cell(twin, false);
        ASSERT_EQ(marks_of(s), marks_of(twin))
            << "round " << round << " (" << rows << " x " << cols << ")\n"
            << text;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                tools_made += s.tool_create[r][c] > 0 ? 1 : 0;
                const bool edge = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
                edge_marks += edge && !s.cell_clears[r][c].reasons.empty() ? 1 : 0;
            }
        }
    }
    EXPECT_GT(tools_made, 200);
    EXPECT_GT(edge_marks, 500);
}

// Random boards up to the largest size, of the given kinds and then changed by `prepare`, are
// marked by the pass and, on a twin, by the per-cell rules: the marks and the count of marked
// cells must agree. `tally` sees every cell of each board after its pass.
template <class Prepare, class Tally>
void expect_pass_agrees_with_its_rules(unsigned seed, const char* kinds, int rounds,
                                       Prepare prepare, Tally tally) {
    std::mt19937 gen(seed);
    auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    for (int round = 0; round < rounds; ++round) {
        const std::vector<std::string> picture = random_picture(pick, kinds);
        const int rows = static_cast<int>(picture.size());
        const int cols = static_cast<int>(picture[0].size());
        const std::string text = board_picture::level(picture, 3);
        TiloScreen s(text);
        prepare(s, pick);
        TiloScreen twin(text);
        take_play_state(s, twin);

        const int marked_cells = s.screen_clear->do_clear_auto(false);
        mark_cell_by_cell(twin, false);
        ASSERT_EQ(marks_of(s), marks_of(twin))
            << "round " << round << " (" << rows << " x " << cols << ")\n"
            << text;
        EXPECT_EQ(marked_cells, twin.of_count_clearing()) << "round " << round;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) tally(s, r, c);
    }
}

// The pass keeps the board's rows as words of one bit per column: the sources of the neighbour
// blows (cells beside a stone, chocolate, a moving stone or oil), the marked cells still in the
// pool and the rows holding each kind of shape. On boards up to the largest size, with obstacles
// and oil among long lines and squares, hits queued before the pass (also on cells of no colour)
// and carpets, it marks, blows and makes tools exactly as the per-cell rules do, up to every edge.
TEST_F(TiloScreenClearTest, TheMarkingPassAndItsBlowsAgreeWithTheirRulesOnBoardsOfEverySize) {
    int blown = 0, tools_made = 0, edge_blown = 0;
    auto prepare = [](TiloScreen& s, auto& pick) {
        for (int r = 0; r < s.row_count; ++r) {
            for (int c = 0; c < s.column_count; ++c) {
                TiloCell& k = *s.of_cell(r, c);
                k.oil = pick(12) == 0 ? 1 : 0;
                k.footcloth = pick(12) == 0 ? 1 : 0;
                k.moving = pick(40) == 0;
                if (pick(12) == 0) s.cell_clears[r][c].of_add_reason(3);
            }
        }
        for (int i = pick(4); i > 0; --i) {
            s.screen_clear->swap_history.emplace_back(pick(s.row_count), pick(s.column_count));
        }
    };
    auto tally = [&](const TiloScreen& s, int r, int c) {
        const TiloCell& k = *s.of_cell(r, c);
        const bool hit = !s.cell_clears[r][c].reasons.empty();
        tools_made += s.tool_create[r][c] > 0 ? 1 : 0;
        const bool obstacle = k.symbol >= 9 || k.oil > 0;
        blown += obstacle && hit ? 1 : 0;
        const bool edge = r == 0 || c == 0 || r == s.row_count - 1 || c == s.column_count - 1;
        edge_blown += edge && obstacle && hit ? 1 : 0;
    };
    expect_pass_agrees_with_its_rules(41, "0001112220120SCM.#", 120, prepare, tally);
    // The boards passed blows and made tools often enough, at the edges too, for the comparison
    // to mean something.
    EXPECT_GT(blown, 500);
    EXPECT_GT(tools_made, 100);
    EXPECT_GT(edge_blown, 100);
}

// The pass takes from its snapshot which marked cells pass blows on (a playable tile without
// wind) and which have something a blow may reach beside them. Tiles under wind or moving oil,
// holes and obstacles with hits queued before the pass, beside stones, chocolate, moving stones
// and oil: it lists the same sources, and so blows the same cells, as the per-cell rules.
TEST_F(TiloScreenClearTest, TheBlowSourcesOfThePassAreTheTilesThatPassBlowsOn) {
    int blown = 0, quiet_marked = 0;
    auto prepare = [](TiloScreen& s, auto& pick) {
        for (int r = 0; r < s.row_count; ++r) {
            for (int c = 0; c < s.column_count; ++c) {
                TiloCell& k = *s.of_cell(r, c);
                k.wind = pick(8) == 0 ? 2 : 0;
                k.moveoil = pick(10) == 0 ? 1 : 0;
                k.oil = pick(10) == 0 ? 1 : 0;
                if (pick(6) == 0) s.cell_clears[r][c].of_add_reason(1 + pick(4));
            }
        }
    };
    auto tally = [&](const TiloScreen& s, int r, int c) {
        const TiloCell& k = *s.of_cell(r, c);
        const bool hit = !s.cell_clears[r][c].reasons.empty();
        blown += (k.symbol >= 9 || k.oil > 0) && hit ? 1 : 0;
        const bool passes_blows = k.kind == 1 && k.symbol >= 0 && k.symbol <= 8 && k.wind <= 0;
        quiet_marked += hit && !passes_blows ? 1 : 0;
    };
    expect_pass_agrees_with_its_rules(53, "00111222012SCM.#", 150, prepare, tally);
    // Blows happened, and many marked cells passed none on.
    EXPECT_GT(blown, 300);
    EXPECT_GT(quiet_marked, 300);
}

TEST_F(TiloScreenClearTest, BoosterHitsSpareFruitAndWindUnlessAsked) {
    const std::vector<std::string> picture = {"S1F", "121"};
    TiloScreen s(board_picture::level(picture));
    TiloCell* group = s.of_cell(1, 0);
    group->subtype = 22;
    group->hits = 3;
    s.of_cell(0, 1)->wind = 2;
    TiloScreenClear& clear = *s.screen_clear;
    clear.do_clear_cell_by_magic(1, 0, true, true);
    clear.do_clear_cell_by_magic(1, 0, false, false);
    clear.do_clear_cell_by_magic(1, 2, false, false);
    clear.do_clear_cell_by_magic(1, 2, true, true);
    clear.do_clear_cell_by_magic(0, 1, true, true);
    clear.do_clear_cell_by_magic(7, 7, true, true);
    clear.do_clear_cell_by_magic(-1, 0, true, true);
    EXPECT_EQ(s.cell_clears[1][0].reasons, (std::vector<ClearReason>{2, 1}));
    EXPECT_EQ(s.cell_clears[1][2].reasons, std::vector<ClearReason>{1});
    EXPECT_TRUE(s.cell_clears[0][1].reasons.empty());
    // Fruit under moving oil may be hit: the oil takes it.
    s.of_cell(1, 2)->moveoil = 1;
    clear.do_clear_cell_by_magic(1, 2, false, false);
    EXPECT_EQ(s.cell_clears[1][2].reasons.size(), 2u);
}

TEST_F(TiloScreenClearTest, TheCakeBlowReachesEveryMovingObstacle) {
    TiloScreen s(board_picture::level({"1B2", "M3M", "2.1"}));
    s.of_cell(1, 0)->move_type = 3;
    s.cell_clears[1][1].of_add_reason(1);
    EXPECT_TRUE(s.screen_clear->do_exp_around_cake(1, 1, s.cell_clears[1][1]));
    EXPECT_EQ(s.cell_clears[2][1].reasons.size(), 1u);  // the bug
    EXPECT_EQ(s.cell_clears[1][0].reasons.size(), 1u);  // a hard moving stone
    EXPECT_EQ(s.cell_clears[1][2].reasons.size(), 1u);
    EXPECT_TRUE(s.cell_clears[0][1].reasons.empty());
}

TEST_F(TiloScreenClearTest, BlownOffWindsStandAgain) {
    TiloScreen s(board_picture::level({"...", "...", "..."}));
    s.of_cell(0, 0)->wind = 1;
    s.of_cell(1, 1)->wind = 2;
    EXPECT_TRUE(s.screen_clear->do_clear_wind());
    EXPECT_EQ(s.of_cell(0, 0)->wind, 0);
    EXPECT_EQ(s.of_cell(1, 1)->wind, 2);
}

TEST_F(TiloScreenClearTest, SquareSearchTriesTheFourCornersInOrder) {
    // Row 0 first: only (2, 0) holds another colour.
    const ColorMatrix M = {
        {1, 1, 1},
        {1, 1, 1},
        {2, 1, 1},
    };
    TiloScreen s(board_picture::level({"211", "111", "111"}));
    const TiloScreenClear& clear = *s.screen_clear;
    // As bottom-left corner first.
    EXPECT_EQ(describe(clear.of_match_box4(M, 1, 1)), "(1,1) (2,1) (2,2) (1,2) ");
    EXPECT_EQ(describe(clear.of_match_box4(M, 0, 1)), "(0,1) (1,1) (1,2) (0,2) ");
    // (1, 0): not bottom-left (its top neighbour differs), not bottom-right (left edge): top-left.
    EXPECT_EQ(describe(clear.of_match_box4(M, 1, 0)), "(0,0) (1,0) (1,1) (0,1) ");
    // (2, 2): the top-right corner of the last square tried.
    EXPECT_EQ(describe(clear.of_match_box4(M, 2, 2)), "(1,1) (2,1) (2,2) (1,2) ");
    EXPECT_EQ(describe(clear.of_match_box4(M, 2, 0)), "");
    EXPECT_TRUE(clear.of_match_box4(M, 3, 0).empty());
    EXPECT_TRUE(clear.of_match_box4_left_down(M, 2, 1, 1).empty());  // leaves the board
    EXPECT_FALSE(clear.of_match(M, -1, 0));
}

TEST_F(TiloScreenClearTest, EffectDelayGrowsWithDistanceAndKeepsTheSmallest) {
    struct Case {
        std::vector<ClearReason> reasons;
        float before;
        CellPoint source;
        ClearReason reason;
        float after;
    };
    const CellPoint cell(0, 0);
    const Case cases[] = {
        {{3}, 0.0f, {0, 5}, 3, 0.05f},    // a line blast five cells away
        {{3}, 0.0f, {0, 1}, 3, 0.0f},     // the blast's neighbour plays at once
        {{5}, 0.0f, {3, 4}, 5, 0.4f},     // other blasts spread slower
        {{1, 3}, 0.0f, {0, 5}, 3, 0.0f},  // also matched: plays at once
        {{4}, 0.3f, {0, 5}, 4, 0.05f},    // the nearer blast wins
        {{4}, 0.02f, {0, 5}, 4, 0.02f},   // an earlier delay stays
        {{8, 4}, 0.0f, {0, 10}, 8, 0.9f},
    };
    for (const Case& k : cases) {
        TiloCellClear rec;
        rec.reasons = k.reasons;
        rec.effect_time = k.before;
        rec.of_set_effect_time_post(cell, k.source, k.reason);
        EXPECT_NEAR(rec.effect_time, k.after, 1e-6) << k.source.row << "," << k.source.col;
    }
}

// The tool operations, called on a caller's colour matrix in the order the pass uses them, make
// the same tools from the same cells as the pass itself, on shapes and on random boards.
TEST_F(TiloScreenClearTest, ToolOperationsOnAColourMatrixMakeThePassesTools) {
    std::mt19937 gen(3);
    auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    int with_tools = 0;
    for (int round = 0; round < 300; ++round) {
        const int rows = 5 + pick(5), cols = 5 + pick(5);
        std::vector<std::string> picture(static_cast<size_t>(rows));
        for (std::string& line : picture) {
            for (int c = 0; c < cols; ++c) line += static_cast<char>('0' + pick(3));
        }
        TiloScreen s(board_picture::level(picture));
        s.screen_clear->swap_history = {{pick(rows), pick(cols)}, {pick(rows), pick(cols)}};
        s.screen_clear->do_clear_by_status(false);
        const auto pass_tools = s.tool_create;
        const auto pass_sources = s.tool_source;

        ColorMatrix M = s.of_get_color_matrix();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (s.cell_clears[r][c].reasons.empty()) M[r][c] = -1;
            }
        }
        s.screen_clear->do_remove_clear_and_combine_status();
        TiloScreenClear& clear = *s.screen_clear;
        for (int kind = 0; kind < 4; ++kind) {
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < cols; ++c) {
                    if (M[r][c] == -1) continue;
                    if (kind == 0) clear.of_match_combine_same_line(M, r, c, 5);
                    if (kind == 1) clear.of_match_combine_bomb(M, r, c);
                    if (kind == 2) clear.of_match_combine_fish(M, r, c);
                    if (kind == 3) clear.of_match_combine_same_line(M, r, c, 1);
                }
            }
        }
        EXPECT_EQ(s.tool_create, pass_tools) << "round " << round;
        EXPECT_EQ(s.tool_source, pass_sources) << "round " << round;
        if (!tools_of(s).empty()) ++with_tools;
    }
    EXPECT_GT(with_tools, 100);
}

TEST_F(TiloScreenClearTest, ALineToolFromAnyCellOfItsRun) {
    auto s = board("match_four_across");
    ColorMatrix M = s->of_get_color_matrix();
    // Asked at the third cell of the four, the run still counts from its left end.
    EXPECT_TRUE(s->screen_clear->of_match_combine_same_line(M, 1, 3, 1));
    EXPECT_EQ(describe(tools_of(*s)), "(1,4)=2 ");
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(M[1][c], -1) << c;
        EXPECT_EQ(s->tool_source[1][c], CellPoint(1, 4)) << c;
    }
    // Used cells are gone from the pool: the run makes nothing a second time.
    EXPECT_FALSE(s->screen_clear->of_match_combine_same_line(M, 1, 2, 1));
    EXPECT_FALSE(s->screen_clear->of_match_combine_same_line(M, 9, 9, 1));
    EXPECT_FALSE(s->screen_clear->of_match_combine_bomb(M, -1, 0));
}

TEST_F(TiloScreenClearTest, ARunWhoseCellsAllHoldToolsMakesNoToolButIsUsedUp) {
    auto s = board("match_four_across");
    for (int c = 1; c <= 4; ++c) s->of_cell(1, c)->tool = 6;
    ColorMatrix M = s->of_get_color_matrix();
    EXPECT_TRUE(s->screen_clear->of_match_combine_same_line(M, 1, 1, 1));
    EXPECT_TRUE(tools_of(*s).empty());
    EXPECT_EQ(M[1][4], -1);
    // The placement rule alone: a tool-holding candidate never replaces the choice.
    CellPoint current(1, 1), candidate(1, 2);
    s->screen_clear->of_set_combine_position(current, candidate);
    EXPECT_EQ(current, CellPoint(1, 1));
    s->of_cell(1, 2)->tool = 0;
    s->screen_clear->of_set_combine_position(current, candidate);
    EXPECT_EQ(current, CellPoint(1, 2));
    s->screen_clear->swap_history = {{1, 1}};
    CellPoint later(1, 3);
    s->of_cell(1, 3)->tool = 0;
    current = CellPoint(1, 1);
    s->screen_clear->of_set_combine_position(current, later);
    EXPECT_EQ(current, CellPoint(1, 1));  // the swapped cell keeps the tool
}

}  // namespace
