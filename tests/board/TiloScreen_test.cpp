/*
 * Builds boards from level texts and checks what loading leaves in them, then the queries that
 * read or extend a loaded board. The TiloScreen constructor parses the text, draws the random
 * colours and decides on the tutorial, so PRandom::seed and the shared has_sprite_frame answer
 * must be set before a board is built. Most query tests then change cells directly and ask again.
 * The last part loads bundled level files and compares chosen cells with what each level is meant
 * to hold. In the texts the first line of a map or symbol section is the top row, while row 0 is
 * the bottom one.
 */
#include "board/TiloScreen.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "board/BoardText.h"
#include "board/TiloBoardSettings.h"
#include "engine/FileUtils.h"
#include "foundation/PRandom.h"

namespace {

using board_text::grid;
using board_text::level;
using board_text::sec;

class TiloScreenTest : public BoardTest {};

// The numbers are what the board must hold after the limits are applied, not what the text says.
struct HeaderCase {
    const char* text;
    int rows, cols, colours, charge;
    const char* bear_type;
};

TEST_F(TiloScreenTest, HeaderMeetsItsLimits) {
    // Rows end up within 4 to 20, columns within 3 to 20 and colours within 3 to 6. A missing,
    // unreadable or too small size gives the lower limit, so 3 rows by 2 columns become 4 by 3.
    // Leading blanks are skipped and reading stops at the first character that is no digit: " 9x"
    // gives 9.
    const HeaderCase cases[] = {
        {"", 4, 3, 3, 100, "bear"},
        {"[row_count]3[row_count][column_count]2[column_count]", 4, 3, 3, 100, "bear"},
        {"[row_count]5[row_count][column_count]3[column_count]", 5, 3, 3, 100, "bear"},
        {"[color_count]2[color_count]", 4, 3, 3, 100, "bear"},
        {"[color_count]9[color_count]", 4, 3, 6, 100, "bear"},
        {"[color_count]4[color_count][charge_screen_tool_need]0[charge_screen_tool_need]", 4, 3, 4,
         100, "bear"},
        {"[charge_screen_tool_need]30[charge_screen_tool_need]", 4, 3, 3, 30, "bear"},
        {"[charge_screen_tool_need]99999999999999999999[charge_screen_tool_need]", 4, 3, 3, 100000,
         "bear"},
        {"[row_count] 9x[row_count][column_count]\t8[column_count]", 9, 8, 3, 100, "bear"},
        {"[row_count]abc[row_count][column_count]-7[column_count]", 4, 3, 3, 100, "bear"},
        // Level texts may come from external storage: sizes are cut so every position fits the
        // cell fields that hold positions.
        {"[row_count]21[row_count][column_count]20[column_count]", 20, 20, 3, 100, "bear"},
        {"[row_count]99999999999999999999[row_count][column_count]1000[column_count]", 20, 20, 3,
         100, "bear"},
        {"[jelly_bear_png_type]apple[jelly_bear_png_type]", 4, 3, 3, 100, "apple"},
        {"[jelly_bear_png_type] app le [jelly_bear_png_type]", 4, 3, 3, 100, "apple"},
        {"[jelly_bear_png_type]dog[jelly_bear_png_type]", 4, 3, 3, 100, "bear"},
        {"[jelly_bear_png_type][jelly_bear_png_type]", 4, 3, 3, 100, "bear"},
        // Only the two families themselves, not pieces of their list.
        {"[jelly_bear_png_type]ear[jelly_bear_png_type]", 4, 3, 3, 100, "bear"},
        {"[jelly_bear_png_type]bear,apple,[jelly_bear_png_type]", 4, 3, 3, 100, "bear"},
        {"[jelly_bear_png_type]app[jelly_bear_png_type]", 4, 3, 3, 100, "bear"},
    };
    for (const HeaderCase& k : cases) {
        TiloScreen s(k.text);
        EXPECT_EQ(s.row_count, k.rows) << k.text;
        EXPECT_EQ(s.column_count, k.cols) << k.text;
        EXPECT_EQ(s.color_count, k.colours) << k.text;
        // A missing or zero charge becomes 100, a plain 30 is kept, and a number too long for an
        // int ends at 100000 instead of wrapping round.
        EXPECT_EQ(s.charge_screen_tool_need, k.charge) << k.text;
        // Blanks are removed even inside the word, so " app le " is apple. What remains must equal
        // bear or apple as a whole; a mere search in a list of names would also accept "ear" or
        // "app".
        EXPECT_EQ(s.jelly_bear_png_type, k.bear_type) << k.text;
    }
}

TEST_F(TiloScreenTest, EveryMemberIsSizedToTheBoard) {
    TiloScreen s(level(6, 5, ""));
    ASSERT_EQ(s.cells.size(), 30u);
    ASSERT_EQ(s.cells_under.size(), 30u);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Compares addresses: of_cell must hand out the element itself, not a copy, since
            // callers write through it. On this board (3,2) is element 3 * 5 + 2 = 17.
            EXPECT_EQ(s.of_cell(r, c), &s.cells[static_cast<size_t>(r * 5 + c)]) << "row-major";
            EXPECT_EQ(s.of_cell_under(r, c), &s.cells_under[static_cast<size_t>(r * 5 + c)]);
        }
    }
    EXPECT_EQ(s.of_cell(6, 0), nullptr);
    // The column needs its own check. As a flat index (0,5) would be 5, which is inside the vector
    // but belongs to (1,0).
    EXPECT_EQ(s.of_cell(0, 5), nullptr);
    EXPECT_EQ(s.of_cell_under(-1, 0), nullptr);
    const std::vector<const std::vector<std::vector<int>>*> ints = {&s.help_screen, &s.tool_create,
                                                                    &s.tool_area_size};
    for (const auto* m : ints) {
        ASSERT_EQ(m->size(), 6u);
        for (const auto& row : *m) EXPECT_EQ(row.size(), 5u);
    }
    // Without a tutorial text the region matrix is filled with 1, so the whole board counts as
    // inside the region.
    EXPECT_EQ(s.help_screen[3][2], 1);
    EXPECT_EQ(s.tool_source[5][4], CellPoint(-1, -1));
    EXPECT_EQ(s.cell_clears.size(), 6u);
    // One entry for each column, unlike cell_clears, which has one for each row.
    EXPECT_EQ(s.map_top_half.size(), 5u);
    // Schedules exist for the stages 0 to 30 in steps of five. A number in between, such as 7,
    // gives nullptr and is not rounded to a neighbouring stage.
    for (int stage : {0, 5, 10, 15, 20, 25, 30}) {
        DropSchedule* d = s.of_get_new_cell_data(stage);
        ASSERT_NE(d, nullptr) << stage;
        ASSERT_EQ(d->size(), 6u);
        EXPECT_EQ((*d)[0].size(), 5u);
    }
    EXPECT_EQ(s.of_get_new_cell_data(7), nullptr);
    ASSERT_NE(s.screen_clear, nullptr);
    EXPECT_EQ(s.screen_clear->rows, 6);
    EXPECT_EQ(s.screen_clear->cols, 5);
    // The pointer leads back to the screen that made it, so it is good only while that screen
    // stays alive at the same address.
    EXPECT_EQ(s.screen_clear->screen, &s);
    ASSERT_NE(s.tool_need_same_same, nullptr);
    EXPECT_EQ(s.tool_need_same_same->doing, 0);
    EXPECT_EQ(s.same_bomb_type, 0);
    EXPECT_EQ(s.target, nullptr);
    EXPECT_EQ(s.of_cell(6, 0), nullptr);
    EXPECT_EQ(s.of_cell(0, -1), nullptr);
    EXPECT_EQ(s.of_cell_under(0, 5), nullptr);
}

TEST_F(TiloScreenTest, WithoutMapEveryPositionIsAHole) {
    TiloScreen s("[row_count]5[row_count][column_count]4[column_count]");
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(s.of_cell(r, c)->kind, 0);
            EXPECT_EQ(s.of_cell(r, c)->symbol, -1);
        }
    }
    // With no playable cell top_row is 0 and not -1, so it does not tell an empty board from one
    // whose only row is row 0.
    EXPECT_EQ(s.top_row, 0);
}

TEST_F(TiloScreenTest, EveryCellIsNormalisedAfterLoading) {
    // Colour 7 and a colour bomb on a colour must not survive the load.
    TiloScreen s(level(
        4, 3,
        sec("symbol", "1,2,3\n7,7,7\n1,2,3\n3,8,1") + sec("tool", "0,0,0\n0,0,0\n0,0,0\n5,0,0")));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_LE(s.of_cell(r, c)->symbol, 8) << r << "," << c;
    }
    // The text gives (0,0) colour 3 with tool 5, and (0,1) symbol 8 without a tool. Loading
    // completes the pair from either side: tool 5 forces symbol 8, and symbol 8 forces tool 5.
    EXPECT_EQ(s.of_cell(0, 0)->symbol, 8);
    EXPECT_EQ(s.of_cell(0, 0)->tool, 5);
    EXPECT_EQ(s.of_cell(0, 1)->tool, 5);
}

TEST_F(TiloScreenTest, FruitGeneratorIsFoundInBothModes) {
    // After the position 3,0 the first number is the first kind and the third is the second kind,
    // with 1 for fruit. The second kind counts only in random mode and only if the first kind is
    // not 0, so "2,0,1" is fruit with false and not with true. The line "3,0" is too short to make
    // a generator.
    const struct {
        const char* line;
        bool fruit;
    } cases[] = {
        {"3,0,2,0,1,5,false", true},  // random mode: the second kind is fruit
        {"3,0,2,0,1,5,true", false},  // counting mode drops only the first kind
        {"3,0,1,0,0,5,true", true},
        {"3,0,1,0,0,5,false", true},
        {"3,0,0,0,1,5,false", false},  // no special kind at all
        {"3,0", false},
    };
    for (const auto& k : cases) {
        TiloScreen s(level(4, 3, sec("new", k.line)));
        EXPECT_EQ(s.has_fruit_generator, k.fruit) << k.line;
    }
    // A fruit generator on a hole does not count.
    TiloScreen hole("[row_count]4[row_count][screen][map]\n011\n111\n111\n111\n[map]" +
                    sec("new", "3,0,1,0,1,5,false") + "[screen]");
    // The first map line, 011, is row 3, so the generator's place (3,0) is the hole. Without this
    // check a level would expect fruit that can never drop.
    EXPECT_FALSE(hole.has_fruit_generator);
}

TEST_F(TiloScreenTest, CoveringKeepsTheFormattedTileUnderIt) {
    TiloScreen s(level(4, 3,
                       sec("symbol", "1,3,1\n3,1,3\n1,3,1\n4,2,0") +
                           sec("tool", "0,0,0\n0,0,0\n0,0,0\n3,0,0") +
                           sec("lock", "000\n000\n000\n100") + sec("covering", "0,0,1,2,4,15")));
    // The covering starts at (0,0) and is one row high and two columns wide, so it hides (0,0) and
    // (0,1), while (0,2) stays open. The tiles move to cells_under as they were after
    // normalisation.
    const TiloCell* under = s.of_cell_under(0, 0);
    EXPECT_EQ(under->symbol, 4);
    EXPECT_EQ(under->tool, 1) << "tool 3 was normalised before the tile went under";
    EXPECT_EQ(under->lock, 1);
    EXPECT_EQ(s.of_cell_under(0, 1)->symbol, 2);
    const TiloCell* anchor = s.of_cell(0, 0);
    EXPECT_EQ(anchor->symbol, 9);
    EXPECT_EQ(anchor->subtype, 80);
    // The covering stone is laid after the normalisation and is not normalised itself: the lock of
    // the tile stays on the place, as the covering found it.
    EXPECT_EQ(anchor->lock, 1);
    EXPECT_EQ(s.of_count_symbol(2), 1) << "a covered place counts what lies under it";
    EXPECT_EQ(s.of_count_symbol(4), 1);
    // The lid itself is symbol 9 on the board, yet it is not counted as a stone, because for a
    // covered place the count looks only at the tile below. The 0 counted next is the open tile at
    // (0,2).
    EXPECT_EQ(s.of_count_symbol(9), 0);
    EXPECT_EQ(s.of_count_symbol(0), 1);
}

// ---- tutorial ----

struct HelpCase {
    const char* name;
    const char* picture;
    const char* booster;
    // What the stubbed has_sprite_frame answers for any name that is not empty.
    bool frame_known;
    bool has_help;
    // This and the next two fields hold what the board keeps after loading, which may differ from
    // the text when the tutorial is refused.
    const char* kept_picture;
    const char* kept_booster;
    size_t booster_points;
};

TEST_F(TiloScreenTest, TutorialNeedsAKnownPictureAndATaughtBooster) {
    // The ways of failing leave different traces. A booster other than exactly hammer or bomb
    // wipes picture, booster and points. An unknown picture wipes the two names but leaves the 3
    // points. A name that is too short keeps its text and only has_help stays false. Code that
    // reads these fields should therefore test has_help first.
    const HelpCase cases[] = {
        {"plain tutorial", "help_01.png", "", true, true, "help_01.png", "", 3},
        {"booster tutorial", "help_01.png", "hammer", true, true, "help_01.png", "hammer", 3},
        {"bomb booster", "help_01.png", "bomb", true, true, "help_01.png", "bomb", 3},
        {"booster that is not taught", "help_01.png", "same", true, false, "", "", 0},
        {"piece of the booster list", "help_01.png", "ham", true, false, "", "", 0},
        {"the booster list itself", "help_01.png", "hammer,bomb", true, false, "", "", 0},
        {"picture not among the frames", "help_01.png", "hammer", false, false, "", "", 3},
        {"short picture name", "a.pn", "", true, false, "a.pn", "", 3},
        {"no picture", "", "", true, false, "", "", 3},
    };
    for (const HelpCase& k : cases) {
        // The answer reads the current case by reference, so it is valid for this pass only. It
        // has to be installed before the board below is built, because loading asks the question.
        TiloBoardSettings::shared().has_sprite_frame = [&k](const std::string& name) {
            return k.frame_known && !name.empty();
        };
        // Three of the six lines survive on the board of 4 by 3: 1,1 and 3,2 as they are, and
        // 2,2,7 with its third number ignored. 9,1 and 1,-1 lie off the board, and 0 has no
        // column.
        const std::string help =
            sec("help", sec("help_png_begin", k.picture) + sec("helping_magic_gaming", k.booster) +
                            sec("helping_magic_gaming_points", "1,1\n9,1\n2,2,7\n0\n1,-1\n3,2"));
        TiloScreen s(level(4, 3, "", help));
        EXPECT_EQ(s.has_help, k.has_help) << k.name;
        EXPECT_EQ(s.help_png_begin, k.kept_picture) << k.name;
        EXPECT_EQ(s.helping_magic_gaming, k.kept_booster) << k.name;
        EXPECT_EQ(s.helping_magic_gaming_points.size(), k.booster_points) << k.name;
    }
}

// Installs no has_sprite_frame of its own, so it depends on the shared settings having none when
// the test starts. No answer is treated like "unknown picture": the tutorial is off and the name
// is wiped.
TEST_F(TiloScreenTest, TutorialIsOffWhenNobodyAnswersTheFrameQuestion) {
    const std::string help = sec("help", sec("help_png_begin", "help_01.png"));
    TiloScreen s(level(4, 3, "", help));
    EXPECT_FALSE(s.has_help);
    EXPECT_EQ(s.help_png_begin, "");
}

TEST_F(TiloScreenTest, TutorialRegionAndStepsAreRead) {
    TiloBoardSettings::shared().has_sprite_frame = [](const std::string&) { return true; };
    const std::string help = sec("help", sec("help_png_begin", "help_01.png") +
                                             sec("help_screen", "000\n000\n010\n011") +
                                             sec("help_points", "0,1\n0,2\n7,7\n1,1"));
    TiloScreen s(level(4, 3, "", help));
    EXPECT_TRUE(s.has_help);
    // The last text line, 011, is row 0, and 010 above it is row 1. Reading the lines in the order
    // of the text would turn the region upside down.
    EXPECT_EQ(s.help_screen[0], (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(s.help_screen[1], (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(s.help_screen[3], (std::vector<int>{0, 0, 0}));
    // The points keep the order of the text, and 7,7 is dropped without disturbing its neighbours.
    EXPECT_EQ(s.help_points,
              (std::vector<CellPoint>{CellPoint(0, 1), CellPoint(0, 2), CellPoint(1, 1)}));

    // A region shorter than 10 characters leaves every cell in the region.
    TiloScreen short_region(level(4, 3, "", sec("help", sec("help_screen", "000\n010"))));
    for (const auto& row : short_region.help_screen) EXPECT_EQ(row, (std::vector<int>{1, 1, 1}));
}

// ---- queries ----

// Whether the board holds a line of three or a 2x2 square of one colour.
bool has_match(const TiloScreen& s) {
    // Works on the colour matrix, where holes, stones, colour bombs and fruit are all -1. These
    // must be skipped, or three holes in a row would pass for a line.
    const auto m = s.of_get_color_matrix();
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            const int v = m[r][c];
            if (v < 0) continue;
            // Looking to the right and upwards is enough: a line or square is found from its
            // lowest, leftmost cell.
            if (c + 2 < s.column_count && m[r][c + 1] == v && m[r][c + 2] == v) return true;
            if (r + 2 < s.row_count && m[r + 1][c] == v && m[r + 2][c] == v) return true;
            if (r + 1 < s.row_count && c + 1 < s.column_count && m[r][c + 1] == v &&
                m[r + 1][c] == v && m[r + 1][c + 1] == v) {
                return true;
            }
        }
    }
    return false;
}

// When the cells below and on one side are filled, at most two colours are barred: a pair beside
// bars one, a pair below another, and a square needs the cells beside and below to be equal, so it
// adds no third. Three colours therefore always leave a choice, and 20 by 20, the largest board,
// gives the most chances to go wrong.
TEST_F(TiloScreenTest, RandomColoursFilledBottomUpMakeNoMatch) {
    for (int colours = 3; colours <= 6; ++colours) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            PRandom::seed(seed);
            TiloScreen s(level(20, 20, "", "", colours));
            ASSERT_FALSE(has_match(s)) << colours << " colours, seed " << seed;
            for (int r = 0; r < 20; ++r) {
                for (int c = 0; c < 20; ++c) {
                    ASSERT_GE(s.of_cell(r, c)->symbol, 0);
                    ASSERT_LT(s.of_cell(r, c)->symbol, colours);
                }
            }
        }
    }
}

TEST_F(TiloScreenTest, RandomColourAvoidsLinesAndSquaresWithItsNeighbours) {
    // Board of 3 colours; each case fills neighbours of (2, 2) and names the colours that must
    // never be chosen there.
    struct Case {
        const char* name;
        // Positions and the symbols to place there. Lower rows are further down, so (1,2) is
        // directly below the tested cell and (3,2) directly above it.
        std::vector<std::pair<CellPoint, int>> around;
        // The colours that would complete a line or square at (2,2). An empty list means that
        // every colour must remain possible.
        std::vector<int> never;
    };
    const Case cases[] = {
        {"two on the left", {{{2, 0}, 1}, {{2, 1}, 1}}, {1}},
        {"one each side", {{{2, 1}, 2}, {{2, 3}, 2}}, {2}},
        {"two on the right", {{{2, 3}, 0}, {{2, 4}, 0}}, {0}},
        {"two below", {{{1, 2}, 1}, {{0, 2}, 1}}, {1}},
        {"two above", {{{3, 2}, 2}, {{4, 2}, 2}}, {2}},
        {"above and below", {{{3, 2}, 0}, {{1, 2}, 0}}, {0}},
        {"square down-left", {{{2, 1}, 1}, {{1, 1}, 1}, {{1, 2}, 1}}, {1}},
        {"square down-right", {{{2, 3}, 2}, {{1, 3}, 2}, {{1, 2}, 2}}, {2}},
        {"square up-left", {{{2, 1}, 0}, {{3, 1}, 0}, {{3, 2}, 0}}, {0}},
        {"square up-right", {{{2, 3}, 1}, {{3, 3}, 1}, {{3, 2}, 1}}, {1}},
        {"two lines", {{{2, 0}, 0}, {{2, 1}, 0}, {{1, 2}, 1}, {{0, 2}, 1}}, {0, 1}},
        {"stones strike nothing", {{{2, 0}, 9}, {{2, 1}, 9}}, {}},
    };
    for (const Case& k : cases) {
        TiloScreen s(level(5, 5, "", "", 3));
        // Removes the colours drawn while loading; otherwise random neighbours could bar colours
        // of their own and upset the expected lists.
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c) s.of_cell(r, c)->symbol = -1;
        }
        for (const auto& a : k.around) s.of_cell(a.first.row, a.first.col)->symbol = a.second;
        bool seen[3] = {};
        // 200 draws are plenty for each permitted colour to turn up, so seen shows the colours
        // left in the draw as well as the barred ones.
        for (int i = 0; i < 200; ++i) {
            const int v = s.of_get_rand_symbol(2, 2);
            ASSERT_GE(v, 0) << k.name;
            ASSERT_LT(v, 3) << k.name;
            seen[v] = true;
        }
        for (int v : k.never) EXPECT_FALSE(seen[v]) << k.name << ": colour " << v;
        int allowed = 0;
        for (int v = 0; v < 3; ++v) allowed += seen[v] ? 1 : 0;
        // Guards against barring too much. With two lines of 0 and 1 around the cell exactly one
        // colour, 2, must remain.
        EXPECT_EQ(allowed, 3 - static_cast<int>(k.never.size())) << k.name;
    }
    // With every colour struck the fallback is any colour.
    TiloScreen s(level(5, 5, "", "", 3));
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) s.of_cell(r, c)->symbol = -1;
    }
    // Pairs on the left, below and on the right bar 0, 1 and 2. Here the query has to give up the
    // rule and still return a colour, so its result alone does not guarantee a board without
    // matches.
    s.of_cell(2, 0)->symbol = s.of_cell(2, 1)->symbol = 0;
    s.of_cell(1, 2)->symbol = s.of_cell(0, 2)->symbol = 1;
    s.of_cell(2, 3)->symbol = s.of_cell(2, 4)->symbol = 2;
    bool seen[3] = {};
    for (int i = 0; i < 200; ++i) seen[s.of_get_rand_symbol(2, 2)] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(TiloScreenTest, ColourMatrixAndCountsReadThePlayableCells) {
    TiloScreen s("[row_count]4[row_count][screen]" + sec("map", "111\n111\n101\n111") +
                 sec("symbol", "1,2,3\n9,8,12\n4,4,4\n0,z,5") + "[screen]");
    const auto m = s.of_get_color_matrix();
    // Row 0 comes from the last text line, 0,z,5; the z is an empty place and reads as -1, like a
    // hole.
    EXPECT_EQ(m[0], (std::vector<int>{0, -1, 5}));
    EXPECT_EQ(m[1], (std::vector<int>{4, -1, 4})) << "a hole has no colour";
    EXPECT_EQ(m[2], (std::vector<int>{-1, -1, -1})) << "stone, colour bomb and fruit";
    EXPECT_EQ(m[3], (std::vector<int>{1, 2, 3}));
    // The text has three 4s in row 1, but the middle one lies on the hole and is not counted.
    EXPECT_EQ(s.of_count_symbol(4), 2);
    // Counting reads the symbols themselves, so fruit is found here although the colour matrix
    // shows it as -1.
    EXPECT_EQ(s.of_count_symbol(12), 1);
    EXPECT_EQ(s.of_count_clearing(), 0);
    s.cell_clears[0][0].reasons.push_back(1);
    s.cell_clears[3][2].reasons.push_back(4);
    s.cell_clears[3][2].reasons.push_back(1);
    // Counts cells, not reasons: (0,0) has one and (3,2) has two, which makes 2 and not 3.
    EXPECT_EQ(s.of_count_clearing(), 2);
}

TEST_F(TiloScreenTest, ColourMatrixWrittenIntoAKeptOneReadsAsANewOne) {
    TiloScreen s("[row_count]4[row_count][screen]" + sec("map", "111\n111\n101\n111") +
                 sec("symbol", "1,2,3\n9,8,12\n4,4,4\n0,z,5") + "[screen]");
    const std::vector<std::vector<int>> fresh = s.of_get_color_matrix();
    // What a kept matrix may hold from an earlier board: more rows, fewer, ragged, longer rows.
    const std::vector<std::vector<std::vector<int>>> kept = {
        {},
        {{7, 7, 7, 7, 7}, {7}, {7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}},
        {{7, 7}},
        {{7, 7, 7}, {7, 7, 7, 7, 7, 7}, {}, {7}},
    };
    for (size_t i = 0; i < kept.size(); ++i) {
        std::vector<std::vector<int>> m = kept[i];
        // This form writes into the caller's matrix, so the same storage can serve many calls; its
        // old content must not matter.
        s.of_get_color_matrix(m);
        EXPECT_EQ(m, fresh) << "kept matrix " << i;
    }
    // Written again after the board changed, it follows the board.
    std::vector<std::vector<int>> m = fresh;
    s.of_cell(0, 0)->symbol = 3;
    s.of_cell(1, 0)->kind = 0;
    // (1,0) held colour 4 in the first matrix. The call has to write -1 over it now that the cell
    // is a hole, not just skip the cell.
    s.of_get_color_matrix(m);
    EXPECT_EQ(m, s.of_get_color_matrix());
    EXPECT_EQ(m[0][0], 3);
    EXPECT_EQ(m[1][0], -1) << "no longer playable";
}

TEST_F(TiloScreenTest, BearIsFreeOnceNoJellyIsLeftUnderIt) {
    TiloScreen s(level(4, 4, ""));
    TiloCell* a = s.of_cell(1, 1);
    EXPECT_FALSE(s.is_bear_can_clear(1, 1)) << "no bear";
    a->bear = 1;
    a->bear_height = 0;
    // With height 0 there is no area to search for jelly, so the width does not matter.
    EXPECT_TRUE(s.is_bear_can_clear(1, 1)) << "height 0 is always free";
    a->bear_height = 2;
    a->bear_width = 2;
    // The area runs up and to the right from the anchor: height 2 and width 2 from (1,1) cover
    // rows 1 to 2 and columns 1 to 2, so (2,2) is its far corner.
    s.of_cell(2, 2)->jelly = 1;
    EXPECT_FALSE(s.is_bear_can_clear(1, 1));
    s.of_cell(2, 2)->jelly = 0;
    EXPECT_TRUE(s.is_bear_can_clear(1, 1));
    s.of_cell(2, 2)->kind = 0;
    s.of_cell(2, 2)->jelly = 1;
    EXPECT_TRUE(s.is_bear_can_clear(1, 1)) << "jelly on a hole does not count";
    // Width 4 from column 1 needs columns 1 to 4, but the board ends at column 3. An area that
    // does not fit answers false instead of being cut to the board.
    a->bear_width = 4;
    EXPECT_FALSE(s.is_bear_can_clear(1, 1)) << "area reaches off the board";
    EXPECT_FALSE(s.is_bear_can_clear(-1, 1));
    EXPECT_FALSE(s.is_bear_can_clear(1, 9));
}

TEST_F(TiloScreenTest, RoadMovesOnlyWhenEveryCellCanMove) {
    TiloScreen s(level(4, 4, ""));
    const std::vector<CellPoint> road = {CellPoint(0, 0), CellPoint(0, 1), CellPoint(0, 2)};
    EXPECT_TRUE(s.can_move_path(road));
    // A road needs at least two cells, since a single one has nowhere to pass its tile on to.
    EXPECT_FALSE(s.can_move_path({CellPoint(0, 0)})) << "one cell";
    EXPECT_FALSE(s.can_move_path({}));
    EXPECT_FALSE(s.can_move_path({CellPoint(0, 0), CellPoint(0, 4)})) << "off the board";
    // One locked cell in the middle stops the whole road; the free cells on either side do not
    // move by themselves.
    s.of_cell(0, 1)->lock = 1;
    EXPECT_FALSE(s.can_move_path(road));
}

TEST_F(TiloScreenTest, FinishToolsAreTheFreeToolsInRowMajorOrder) {
    TiloScreen s(level(4, 3,
                       sec("symbol", "1,2,3\n1,2,3\n8,2,3\n3,9,3") +
                           sec("tool", "0,0,0\n0,0,8\n5,0,2\n1,0,6") +
                           sec("lock", "000\n000\n000\n001")));
    // From row 0 up, tool 1, the colour bomb and tool 2 are listed. Tool 6 at (0,2) is locked and
    // tool 8 at (2,2) is not among the tools set off at the end, so both are missing.
    EXPECT_EQ(s.of_get_finish_succ_tool_active(),
              (std::vector<CellPoint>{CellPoint(0, 0), CellPoint(1, 0), CellPoint(1, 2)}));
}

TEST_F(TiloScreenTest, CreateQueriesPickDistinctCellsAndRespectTheTutorial) {
    TiloBoardSettings::shared().has_sprite_frame = [](const std::string&) { return true; };
    // Two cells can take a tool: (0, 0) and (0, 2) (the rest are stones).
    TiloScreen two(level(4, 3, sec("symbol", "9,9,9\n9,9,9\n9,9,9\n1,z,2")));
    // Three are asked for but only two tiles qualify, as the empty place (0,1) takes no finish
    // tool. The caller gets the shorter list.
    const auto picked = two.of_get_finish_succ_tool_create(3);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_NE(picked[0], picked[1]);
    EXPECT_TRUE(two.of_get_finish_succ_tool_create(0).empty());
    EXPECT_TRUE(two.of_get_finish_succ_tool_create(-2).empty());
    const auto start = two.of_get_start_game_tool_create(5);
    EXPECT_EQ(start.size(), 3u) << "the empty place qualifies for the pre-level boosters";

    // A tutorial keeps the tools out of its region; a booster tutorial lets the pre-level
    // boosters in.
    const std::string region = sec("help_screen", "000\n000\n000\n110");
    for (const char* booster : {"", "hammer"}) {
        TiloScreen s(level(4, 3, "",
                           sec("help", sec("help_png_begin", "help_01.png") + region +
                                           sec("helping_magic_gaming", booster))));
        ASSERT_TRUE(s.has_help);
        for (int i = 0; i < 20; ++i) {
            // Asks for 12 places, as many as the board has cells, so a cell wrongly allowed in the
            // region would be very likely to show up.
            for (const CellPoint& p : s.of_get_finish_succ_tool_create(12)) {
                EXPECT_FALSE(p.row == 0 && p.col < 2) << "finish tool in the region";
            }
        }
        size_t in_region = 0;
        for (int i = 0; i < 20; ++i) {
            for (const CellPoint& p : s.of_get_start_game_tool_create(12)) {
                if (p.row == 0 && p.col < 2) ++in_region;
            }
        }
        // Only the pre-level boosters depend on the tutorial's booster. With none they stay out of
        // the region like the finish tools; with hammer they may land in it.
        if (std::string(booster).empty()) {
            EXPECT_EQ(in_region, 0u);
        } else {
            EXPECT_GT(in_region, 0u);
        }
    }
}

TEST_F(TiloScreenTest, PlacesForNewThingsSkipTakenCellsAndTheirOwnSymbol) {
    TiloScreen s(level(4, 3, sec("symbol", "9,9,9\n9,9,9\n9,9,9\n1,2,z")));
    auto marks = std::vector<std::vector<int>>(4, std::vector<int>(3, 0));
    // The second argument is the symbol about to be placed. (0,0) already has colour 1 and is
    // passed over, which leaves (0,1) and the empty (0,2). Each place chosen is set to 1 in marks.
    auto got = s.of_get_pos_create_symbol_or_tool(4, 1, marks);
    ASSERT_EQ(got.size(), 2u) << "colour 1 is skipped, the empty place is not";
    for (const CellPoint& p : got) {
        EXPECT_EQ(p.row, 0);
        EXPECT_NE(p.col, 0);
        EXPECT_EQ(marks[p.row][p.col], 1);
    }
    // Callers must pass the same marks through one whole pass. With a fresh matrix the second call
    // could pick the same two cells again.
    EXPECT_TRUE(s.of_get_pos_create_symbol_or_tool(4, 1, marks).empty())
        << "a second factory of the same pass finds the cells taken";
    auto short_marks = std::vector<std::vector<int>>();
    // No cell has colour 7, so all three open places in row 0 qualify. The empty matrix gives no
    // protection against repeats between calls, but it must not be indexed.
    EXPECT_EQ(s.of_get_pos_create_symbol_or_tool(4, 7, short_marks).size(), 3u)
        << "a marks matrix of the wrong size is read and written only where it exists";
}

TEST_F(TiloScreenTest, FixedSeedGivesTheSameBoard) {
    const std::string text = level(9, 9, sec("symbol", "*,*,*\n2,*,*"));
    PRandom::seed(77);
    TiloScreen a(text);
    // The seed has to be set again, because building the first board has already used up random
    // numbers; without this the second would continue the sequence and draw other colours.
    PRandom::seed(77);
    TiloScreen b(text);
    EXPECT_EQ(a.of_get_color_matrix(), b.of_get_color_matrix());
}

}  // namespace

// ---- bundled levels ----

class BundledLevelTest : public TiloScreenTest {
protected:
    // Returns a board the caller owns. A missing or very short text is reported by name but does
    // not stop the test: an empty text still builds the smallest board, 4 by 3 and all holes, so
    // the failures that follow stem from the load.
    std::unique_ptr<TiloScreen> load(const std::string& name) {
        const std::string text = eng::FileUtils::get_string("level/" + name);
        EXPECT_GT(text.size(), 20u) << name;
        return std::make_unique<TiloScreen>(text);
    }
};

TEST_F(BundledLevelTest, EveryLevelStartsWithoutAMatch) {
    for (int i = 1; i <= 8; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "level_%03d", i);
        // Colours a level leaves open are drawn at load time, so the level is loaded again after
        // each seed instead of being checked once.
        for (unsigned seed = 1; seed <= 10; ++seed) {
            PRandom::seed(seed);
            auto s = load(name);
            EXPECT_FALSE(has_match(*s)) << name << " seed " << seed;
            EXPECT_GE(s->row_count, 7) << name;
            EXPECT_GE(s->color_count, 4) << name;
        }
    }
}

TEST_F(BundledLevelTest, PlainLevelTeachesItsFirstSwap) {
    // Says yes to a single name, so has_help also proves that the level asks for exactly this
    // picture.
    TiloBoardSettings::shared().has_sprite_frame = [](const std::string& n) {
        return n == "help_swap_01.png";
    };
    auto s = load("level_001");
    EXPECT_EQ(s->row_count, 7);
    EXPECT_EQ(s->column_count, 7);
    EXPECT_TRUE(s->has_help);
    EXPECT_EQ(s->help_points, (std::vector<CellPoint>{CellPoint(0, 2), CellPoint(1, 2)}));
    EXPECT_EQ(s->help_screen[0][2], 1);
    EXPECT_EQ(s->help_screen[1][2], 1);
    EXPECT_EQ(s->help_screen[0][1], 0);
    // Swaps the contents of the two taught cells on the board itself. As the level starts without
    // a match, one found afterwards comes from this swap.
    ASSERT_TRUE(TiloCell::do_exchange(s->of_cell(0, 2), s->of_cell(1, 2)));
    EXPECT_TRUE(has_match(*s)) << "the taught swap makes a line";
}

TEST_F(BundledLevelTest, JellyLevelHasTwoLayersInTheMiddle) {
    auto s = load("level_002");
    int jelly = 0, doubled = 0;
    for (int r = 0; r < s->row_count; ++r) {
        for (int c = 0; c < s->column_count; ++c) {
            jelly += s->of_cell(r, c)->jelly > 0 ? 1 : 0;
            doubled += s->of_cell(r, c)->jelly == 2 ? 1 : 0;
        }
    }
    // Counts cells of any depth, so the 8 doubled ones are part of the 32 and not added to them.
    EXPECT_EQ(jelly, 32);
    EXPECT_EQ(doubled, 8);
    EXPECT_EQ(s->of_cell(3, 3)->jelly, 2);
}

TEST_F(BundledLevelTest, ObstacleLevelHoldsStonesChocolateLocksAndOil) {
    auto s = load("level_003");
    const struct {
        int r, c, symbol, hits, chocolate, lock, oil;
    } cells[] = {{0, 3, 9, 1, 0, 0, 0}, {0, 4, 9, 2, 0, 0, 0}, {2, 0, 9, 1, 0, 0, 0},
                 {2, 3, 9, 2, 0, 0, 0}, {2, 7, 9, 1, 0, 0, 0}, {4, 2, 10, 0, 1, 0, 0},
                 {4, 5, 10, 0, 1, 0, 0}};
    // Stones carry their strength in hits, 1 or 2 here. Chocolate is symbol 10 with its own flag
    // and no hits, so hits alone cannot tell whether a cell is blocked.
    for (const auto& k : cells) {
        const TiloCell* c = s->of_cell(k.r, k.c);
        EXPECT_EQ(c->symbol, k.symbol) << k.r << "," << k.c;
        EXPECT_EQ(c->hits, k.hits) << k.r << "," << k.c;
        EXPECT_EQ(c->chocolate, k.chocolate) << k.r << "," << k.c;
    }
    for (const CellPoint& p :
         {CellPoint(3, 2), CellPoint(3, 5), CellPoint(5, 1), CellPoint(5, 6)}) {
        EXPECT_EQ(s->of_cell(p.row, p.col)->lock, 1) << p.row << "," << p.col;
    }
    EXPECT_EQ(s->of_cell(1, 0)->oil, 1);
    EXPECT_EQ(s->of_cell(1, 7)->oil, 1);
    // Together with the table this shows that (4,2) and (4,5) are the only chocolate in the level.
    EXPECT_EQ(s->of_count_symbol(10), 2);
}

TEST_F(BundledLevelTest, CoveringBearAndBigStoneLevel) {
    auto s = load("level_004");
    EXPECT_EQ(s->jelly_bear_png_type, "apple");
    const TiloCell* lid = s->of_cell(4, 2);
    EXPECT_EQ(lid->covering_anchor, 1);
    EXPECT_EQ(lid->covering_height, 2);
    EXPECT_EQ(lid->covering_width, 3);
    EXPECT_EQ(lid->covering_kind, 3);
    EXPECT_EQ(lid->covering_need, 8);
    // With its anchor at (4,2), height 2 and width 3, the covering spans rows 4 to 5 and columns 2
    // to 4. (5,4) is its far corner, which shows that the whole area is marked and not just the
    // anchor.
    EXPECT_EQ(s->of_cell(5, 4)->covering, 1);
    EXPECT_GE(s->of_cell_under(5, 4)->symbol, 0);
    const TiloCell* bear = s->of_cell(1, 5);
    EXPECT_EQ(bear->bear, 1);
    EXPECT_EQ(bear->bear_height, 2);
    EXPECT_EQ(bear->bear_width, 2);
    // The far corner of the 2 by 2 area from (1,5) stores the anchor's row, so the bear can be
    // found from any of its cells.
    EXPECT_EQ(s->of_cell(2, 6)->bear_row, 1);
    EXPECT_FALSE(s->is_bear_can_clear(1, 5));
    const TiloCell* big = s->of_cell(0, 1);
    EXPECT_EQ(big->bigstone_anchor, 1);
    EXPECT_EQ(big->bigstone_type, 1);
    EXPECT_EQ(big->bigstone_hits, 9);
    // (1,2) lies diagonally above the anchor (0,1) and has the big stone's subtype, so the stone
    // fills a square and not only its anchor cell.
    EXPECT_EQ(s->of_cell(1, 2)->subtype, 100);
}

TEST_F(BundledLevelTest, FruitLevelDropsFruitTowardsItsExits) {
    auto s = load("level_005");
    EXPECT_EQ(s->of_count_symbol(12), 1);
    EXPECT_EQ(s->of_cell(7, 2)->symbol, 12);
    EXPECT_TRUE(s->has_fruit_generator);
    for (int c = 0; c < 7; ++c) {
        EXPECT_TRUE(s->of_cell(7, c)->generator) << c;
        // Compares a flag with a condition: columns 1 to 5 of the bottom row must be exits, and
        // columns 0 and 6 must not.
        EXPECT_EQ(s->of_cell(0, c)->exit, c >= 1 && c <= 5) << c;
    }
    EXPECT_EQ(s->of_cell(7, 3)->new_type, 1);
    EXPECT_EQ(s->of_cell(7, 3)->new_n1, 5);
}

TEST_F(BundledLevelTest, TimedLevelCarriesExtraSeconds) {
    auto s = load("level_006");
    EXPECT_EQ(s->of_cell(5, 2)->tool, 8);
    EXPECT_EQ(s->of_cell(2, 5)->tool, 8);
    // The picture is chosen from the tool number, so tool 8 must lead to the five-second image.
    EXPECT_EQ(s->of_cell(2, 5)->of_get_tex_file_tool(), "add5seconds.png");
}

TEST_F(BundledLevelTest, PortalWallAndRoadLevel) {
    auto s = load("level_007");
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(s->of_cell(4, c)->kind, 0) << c;
        // Row 4 is all holes, so each portal carries tiles from row 5 to row 3 in the same column;
        // without it nothing could get past the gap.
        EXPECT_EQ(s->of_cell(5, c)->portal_to, (std::vector<CellPoint>{CellPoint(3, c)})) << c;
        EXPECT_EQ(s->of_cell(0, c)->jelly, 0) << "the road keeps no jelly";
        EXPECT_EQ(s->of_cell(1, c)->jelly, 1) << c;
    }
    EXPECT_TRUE(s->of_cell(1, 2)->wall_right);
    EXPECT_TRUE(s->of_cell(2, 3)->wall_left);
    EXPECT_TRUE(s->of_cell(7, 3)->wall_down);
    ASSERT_EQ(s->roads.size(), 1u);
    EXPECT_EQ(s->roads[0].size(), 7u);
    // All seven cells must be able to move, so an obstacle placed on this row in the level file
    // would make the test fail.
    EXPECT_TRUE(s->can_move_path(s->roads[0]));
}

TEST_F(BundledLevelTest, ScheduleLevelHoldsGroupsObstaclesAndDrops) {
    auto s = load("level_008");
    EXPECT_TRUE(s->of_cell(3, 1)->is_stone_10_13());
    // Groups read from a file number their parts clockwise from the anchor: 10 at (3,1), 12
    // diagonally above it at (4,2), and for the second group 13 to the right of its anchor at
    // (3,8).
    EXPECT_EQ(s->of_cell(4, 2)->subtype, 12);
    EXPECT_TRUE(s->of_cell(3, 7)->is_stone_10_13());
    EXPECT_EQ(s->of_cell(3, 8)->subtype, 13);
    EXPECT_EQ(s->of_cell(5, 3)->symbol, 11);
    EXPECT_EQ(s->of_cell(5, 5)->move_hits, 1);
    EXPECT_EQ(s->of_cell(4, 4)->tool, 10);
    EXPECT_EQ(s->of_cell(4, 4)->timer, 12);
    EXPECT_GE(s->of_cell(2, 2)->color2, 0);
    // A tile with two colours is only useful if they differ, so the drawn second colour must avoid
    // the first, whichever one the load picked.
    EXPECT_NE(s->of_cell(2, 2)->color2, s->of_cell(2, 2)->symbol);
    const std::vector<int>& base = s->new_cell_data[8][4];
    ASSERT_EQ(base.size(), 9u);
    EXPECT_EQ(base[2], 11);
    // Integer division drops the last digit, so any value from 9010 to 9019 passes; only the
    // leading 901 is fixed here.
    EXPECT_EQ(base[8] / 10, 901) << "a row line closes the list";
    const std::vector<int>& later = s->new_cell_data_step_10[8][4];
    ASSERT_EQ(later.size(), 5u);
    // Compares the last two digits only, so whatever stands in front of them in the entry is left
    // open.
    EXPECT_EQ(later[1] % 100, 12);
}
