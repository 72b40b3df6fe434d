/*
 * Checks how a level text turns into goals, how changes of a cell turn into progress, points and
 * icons, and when a level counts as passed. Tests build a text with key or counted_board,
 * construct a TiloTarget from it and look at its goal and progress arrays, which share one index
 * per target. The cell_changes table feeds two tests, one for counters and points and one for
 * icons, so a new row has to hold in both. The score rule lives in the shared TiloBoardSettings
 * and is taken when a target is constructed, so a test sets it first.
 */
#include "board/TiloTarget.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "board/BoardText.h"
#include "board/TiloBoardSettings.h"
#include "board/TiloCell.h"
#include "board/TiloScreen.h"

namespace {

using board_text::sec;

class TiloTargetTest : public BoardTest {};

// The name closes the value just as it opens it: key("target_s0", "12") gives
// "[target_s0]12[target_s0]" and a line break. The value goes in as it is, so it may be empty or
// hold stray text.
std::string key(const std::string& name, const std::string& value) {
    return "[" + name + "]" + value + "[" + name + "]\n";
}

// Numbers are read from the front of the value: " 4 fruit" gives 4, while an empty value and "x7"
// both give 0 and so set no goal.
TEST_F(TiloTargetTest, GoalsComeFromTheirKeysAtTheirIndices) {
    const std::string text = key("target_score", "5000") + key("target_s0", "12") +
                             key("target_s7", "3") + key("target_s13", " 4 fruit") +
                             key("target_same_bomb", "2") + key("target_bottle", "6") +
                             key("target_hardstone1", "9") + key("target_bigstone_type8", "16") +
                             key("target_lock", "") + key("target_firefly", "x7");
    TiloTarget t(text);
    // Colour keys sit three places up, so target_s0 lands at 3 and target_s7 at 10. Fruit breaks
    // that pattern: target_s13 stays at 13. Big stones start at 46, so type 8 lands at 54.
    std::map<int, std::int64_t> expected = {{1, 5000}, {3, 12}, {10, 3}, {13, 4},
                                            {22, 2},   {36, 6}, {35, 9}, {54, 16}};
    // The bound is inclusive because index kGoalCount is itself a target. Going through all
    // indices also catches a key that lands in a wrong place. The count test comes first because
    // expected[i] would insert a missing index.
    for (int i = 0; i <= TiloTarget::kGoalCount; ++i) {
        EXPECT_EQ(t.goal[i], expected.count(i) ? expected[i] : 0) << "goal " << i;
        EXPECT_EQ(t.progress[i], 0) << "progress " << i;
    }
    EXPECT_EQ(t.bonus_per_move, 2000);
    EXPECT_EQ(t.stars, 0);
    EXPECT_EQ(t.score_type, 1);
}

// The first star takes 0.4 of the top threshold and the second 0.7, both cut down to whole points:
// 12345 gives 4938, and 8641.5 becomes 8641. Rounding to nearest instead would break the rows for
// 12345 and 90.
TEST_F(TiloTargetTest, LowerStarsAreFixedSharesOfTheTopThreshold) {
    struct Case {
        const char* top;
        std::int64_t star1, star2, star3;
    };
    const Case cases[] = {
        {"10", 4, 7, 10},
        {"12345", 4938, 8641, 12345},
        {"90", 36, 62, 90},  // 0.7 x 90 lies just below 63 in double precision
        {"10000", 4000, 7000, 10000},
        {"", 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.top);
        // The texts carry values for the lower two stars as well, and the expected shares show
        // that these are ignored.
        TiloTarget t(key("target_score_star1", "1") + key("target_score_star2", "2") +
                     key("target_score_star3", k.top));
        EXPECT_EQ(t.star_score[1], k.star1);
        EXPECT_EQ(t.star_score[2], k.star2);
        EXPECT_EQ(t.star_score[3], k.star3);
    }
}

// A top threshold of 1000 puts the stars at 400, 700 and 1000. Meeting a threshold exactly is
// enough: 300 + 100 gives the first star and 300 more the second. Taking 200 off drops the score
// to 500, yet two stars and the best of 700 stay. Adding 500 then reaches 1000 and the third star.
TEST_F(TiloTargetTest, ScoreRaisesStarsAndTheBestScoreAndNeverLowersThem) {
    TiloTarget t(key("target_score_star3", "1000"));
    t.score_best = 500;
    t.of_add_score(300);
    EXPECT_EQ(t.stars, 0);
    EXPECT_EQ(t.score_best, 500);
    t.of_add_score(100);
    EXPECT_EQ(t.stars, 1);
    t.of_add_score(300);
    EXPECT_EQ(t.progress[1], 700);
    EXPECT_EQ(t.score_best, 700);
    EXPECT_EQ(t.stars, 2);
    t.of_add_score(-200);
    EXPECT_EQ(t.stars, 2);
    EXPECT_EQ(t.score_best, 700);
    t.of_add_score(500);
    EXPECT_EQ(t.stars, 3);

    // Without a top threshold even nothing scored earns every star.
    TiloTarget none("");
    // Stars begin at 0 and are worked out when a score is added, so the call is needed even though
    // it adds nothing.
    none.of_add_score(0);
    EXPECT_EQ(none.stars, 3);
}

// A goal of 0 asks for nothing, and star thresholds are no goals, so a level with only a threshold
// is passed from the start.
TEST_F(TiloTargetTest, PassedWhenEveryGoalIsReachedAndAtOnceWithoutGoals) {
    TiloTarget none(key("target_score_star3", "5000"));
    EXPECT_TRUE(none.is_passed());

    // These keys set goal 5 to 2 and goal 29 to 1. Both have to be met, and going past one, as
    // with 3 locks for a goal of 1, still counts as met.
    TiloTarget t(key("target_s2", "2") + key("target_lock", "1") + key("target_score_star3", "9"));
    EXPECT_FALSE(t.is_passed());
    t.progress[5] = 2;
    EXPECT_FALSE(t.is_passed());
    t.progress[29] = 3;
    EXPECT_TRUE(t.is_passed());
    t.goal[54] = 1;  // the last index counts too
    EXPECT_FALSE(t.is_passed());
}

TEST_F(TiloTargetTest, TheConfiguredScoreTypeSelectsTheRule) {
    for (int configured : {0, 1, 2, 3, -2}) {
        // The setting has to be in place before the constructor runs, since score_type is fixed
        // there. Just the value 2 picks the alternative rule; the others tried here, even a
        // negative one, fall back to 1.
        TiloBoardSettings::shared().game_score_type = configured;
        TiloTarget t("");
        EXPECT_EQ(t.score_type, configured == 2 ? 2 : 1) << configured;
    }
}

using Change = std::function<void(TiloCell&)>;

// One row of the table: how to prepare a cell, how to change it, and what the change is worth.
// Indices left out of progress are expected to stay at 0, so an unwanted count fails as well.
struct CellChange {
    const char* name;
    Change before;  // on a default cell
    Change after;   // on a copy of the cell before
    // Goes into move_clear_steps, which multiplies the 20 points of a cleared tile: 20 in the
    // first pass, 60 in the third. Points for tools, layers and hits don't grow with it.
    std::int64_t clear_steps;
    std::int64_t points;
    std::map<int, std::int64_t> progress;  // counters that rise, by how much
};

void colour(TiloCell& c, int s) { c.symbol = s; }
// Just the symbol changes. Tool, bomb state and hits stay as they were in the copy, so a row that
// needs them gone resets them itself.
void empty(TiloCell& c) { c.symbol = -1; }

const std::vector<CellChange>& cell_changes() {
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid for both tests.
    static const std::vector<CellChange> cases = {
        {"a plain tile in the first pass",
         [](TiloCell& c) { colour(c, 2); },
         empty,
         1,
         20,
         {{5, 1}}},
        {"a plain tile in the third pass",
         [](TiloCell& c) { colour(c, 0); },
         empty,
         3,
         60,
         {{3, 1}}},
        {"a tile on jelly that goes",
         [](TiloCell& c) {
             // Clearing the tile gives 20 and the jelly layer 1000. Colour 1 counts at 4, and
             // jelly at 2 because its last layer went.
             colour(c, 1);
             c.jelly = 1;
         },
         [](TiloCell& c) {
             empty(c);
             c.jelly = 0;
         },
         1,
         1020,
         {{2, 1}, {4, 1}}},
        {"a jelly layer of two",
         [](TiloCell& c) { c.jelly = 2; },
         [](TiloCell& c) { c.jelly = 1; },
         1,
         1000,
         {}},
        {"a jelly bear freed",
         [](TiloCell& c) { c.bear = 1; },
         [](TiloCell& c) { c.bear = 0; },
         1,
         1000,
         {{31, 1}}},
        {"a lock layer of two",
         [](TiloCell& c) {
             // A lock layer is worth 100 when it goes, but counter 29 waits for the last one. The
             // tile keeps its symbol, so its colour isn't counted either.
             colour(c, 3);
             c.lock = 2;
         },
         [](TiloCell& c) { c.lock = 1; },
         1,
         100,
         {}},
        {"the last lock and oil",
         [](TiloCell& c) {
             // Two separate things end at once, 100 points each, while the tile itself stays and
             // adds nothing.
             colour(c, 3);
             c.lock = 1;
             c.oil = 1;
         },
         [](TiloCell& c) {
             c.lock = 0;
             c.oil = 0;
         },
         1,
         200,
         {{29, 1}, {30, 1}}},
        {"a row line",
         [](TiloCell& c) {
             // A line adds 500 to the 20 of its tile. Row and column lines share counter 14.
             colour(c, 4);
             c.tool = 1;
         },
         empty,
         1,
         520,
         {{7, 1}, {14, 1}}},
        {"a column line",
         [](TiloCell& c) {
             colour(c, 4);
             c.tool = 2;
         },
         empty,
         2,
         540,
         {{7, 1}, {14, 1}}},
        {"a colour bomb in the second pass",
         [](TiloCell& c) {
             // Worth 1500 plus 2 x 20. Symbol 8 is not a colour, so no colour counter moves and
             // just 16 rises.
             c.symbol = 8;
             c.tool = 5;
         },
         empty,
         2,
         1540,
         {{16, 1}}},
        {"a bomb's first blast counts its colour only",
         [](TiloCell& c) {
             // The bomb is still on the board after this blast. Its colour counts now, but the
             // points and the bomb counter wait until the cell is emptied.
             colour(c, 2);
             c.tool = 4;
             c.bomb_state = 1;
         },
         [](TiloCell& c) { c.bomb_state = 2; },
         1,
         0,
         {{5, 1}}},
        {"a bomb emptied after its blast",
         [](TiloCell& c) {
             // The colour counts here too, so a bomb that blasts and is then emptied adds 2 to its
             // colour counter and 1 to the bomb counter.
             colour(c, 2);
             c.tool = 4;
             c.bomb_state = 2;
         },
         empty,
         1,
         1020,
         {{5, 1}, {15, 1}}},
        {"a fresh bomb emptied at once counts no bomb",
         [](TiloCell& c) {
             // The state before the change decides: with 1 instead of 2, both the 1000 points and
             // counter 15 are left out.
             colour(c, 2);
             c.tool = 4;
             c.bomb_state = 1;
         },
         empty,
         1,
         20,
         {{5, 1}}},
        {"a timer bomb",
         [](TiloCell& c) {
             // Earns 1000 on top of its tile, as a blasted bomb does, but raises no tool counter.
             colour(c, 5);
             c.tool = 10;
         },
         empty,
         1,
         1020,
         {{8, 1}}},
        {"a fish counts its colour",
         [](TiloCell& c) {
             colour(c, 1);
             c.tool = 6;
         },
         empty,
         1,
         20,
         {{4, 1}}},
        {"a plain stone",
         [](TiloCell& c) {
             c.symbol = 9;
             c.hits = 1;
         },
         [](TiloCell& c) {
             empty(c);
             c.hits = 0;
         },
         1,
         100,
         {{23, 1}}},
        {"a plain stone losing one of three hits",
         [](TiloCell& c) {
             // Each lost hit pays 100, while the stone counter rises when the hits reach 0.
             c.symbol = 9;
             c.hits = 3;
         },
         [](TiloCell& c) { c.hits = 2; },
         1,
         100,
         {}},
        {"an oil stone",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 1;
             c.hits = 1;
         },
         [](TiloCell& c) {
             empty(c);
             c.hits = 0;
         },
         1,
         100,
         {{24, 1}}},
        {"the counted part of a pie group",
         [](TiloCell& c) {
             // Of a pie group's parts, subtype 10 moves the counter. The next row's subtype 12 is
             // paid for its hit but not counted, which keeps a group from counting several times.
             c.symbol = 9;
             c.subtype = 10;
             c.hits = 1;
         },
         [](TiloCell& c) {
             empty(c);
             c.hits = 0;
         },
         1,
         100,
         {{25, 1}}},
        {"another part of a pie group",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 12;
             c.hits = 1;
         },
         [](TiloCell& c) {
             empty(c);
             c.hits = 0;
         },
         1,
         100,
         {}},
        {"the counted part of a stone group",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 20;
             c.hits = 1;
         },
         [](TiloCell& c) {
             empty(c);
             c.hits = 0;
         },
         1,
         100,
         {{26, 1}}},
        {"a hard stone",
         [](TiloCell& c) {
             c.symbol = 9;
             c.subtype = 60;
             c.hits = 1;
         },
         [](TiloCell& c) {
             empty(c);
             c.hits = 0;
         },
         1,
         100,
         {{35, 1}}},
        {"a firefly losing two hits",
         [](TiloCell& c) {
             // Fireflies count hits and not whole pieces: 5 to 3 raises counter 32 by 2 and pays 2
             // x 200, though the firefly is still there.
             c.symbol = 9;
             c.subtype = 50;
             c.hits = 5;
         },
         [](TiloCell& c) { c.hits = 3; },
         1,
         400,
         {{32, 2}}},
        {"a big stone's anchor losing three hits",
         [](TiloCell& c) {
             // A big stone is tracked by bigstone_hits, not by hits. Type 3 counts at 46 + 3 = 49,
             // once per lost hit, and 8 to 5 pays 3 x 100.
             c.symbol = 9;
             c.subtype = 100;
             c.hits = 1;
             c.bigstone_anchor = 1;
             c.bigstone_type = 3;
             c.bigstone_hits = 8;
         },
         [](TiloCell& c) { c.bigstone_hits = 5; },
         1,
         300,
         {{49, 3}}},
        {"a big stone's other cell counts nothing",
         [](TiloCell& c) {
             // Same change without the anchor flag. Counting it here too would multiply the
             // stone's hits by the cells it covers.
             c.symbol = 9;
             c.subtype = 100;
             c.hits = 1;
             c.bigstone_type = 3;
             c.bigstone_hits = 8;
         },
         [](TiloCell& c) { c.bigstone_hits = 5; },
         1,
         0,
         {}},
        {"chocolate losing a layer",
         [](TiloCell& c) {
             c.symbol = 10;
             c.chocolate = 2;
         },
         [](TiloCell& c) { c.chocolate = 1; },
         1,
         200,
         {}},
        {"chocolate gone",
         [](TiloCell& c) {
             c.symbol = 10;
             c.chocolate = 1;
         },
         [](TiloCell& c) {
             empty(c);
             c.chocolate = 0;
         },
         1,
         200,
         {{28, 1}}},
        {"a moving stone",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_hits = 1;
         },
         [](TiloCell& c) {
             empty(c);
             c.move_hits = 0;
         },
         1,
         100,
         {{27, 1}}},
        {"a static moving stone",
         [](TiloCell& c) {
             // Two hits go in one change: points follow the hits, 2 x 100, but the stone counts
             // once. The move type chooses the counter, 33 for type 2.
             c.symbol = 11;
             c.move_type = 2;
             c.move_hits = 2;
         },
         [](TiloCell& c) {
             empty(c);
             c.move_hits = 0;
         },
         1,
         200,
         {{33, 1}}},
        {"a hard moving stone",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_type = 3;
             c.move_hits = 1;
         },
         [](TiloCell& c) {
             empty(c);
             c.move_hits = 0;
         },
         1,
         100,
         {{34, 1}}},
        {"a bottle",
         [](TiloCell& c) {
             c.symbol = 11;
             c.move_type = 4;
             c.move_hits = 1;
         },
         [](TiloCell& c) {
             empty(c);
             c.move_hits = 0;
         },
         1,
         100,
         {{36, 1}}},
        {"fruit brought down", [](TiloCell& c) { c.symbol = 13; }, empty, 4, 0, {{13, 1}}},
        {"a collectable on a cleared tile",
         [](TiloCell& c) {
             // Kind 7 counts at 37 + 7 = 44 and adds no points; the 20 come from the tile.
             colour(c, 0);
             c.collect = 7;
         },
         [](TiloCell& c) {
             empty(c);
             c.collect = 0;
         },
         1,
         20,
         {{3, 1}, {44, 1}}},
        {"nothing changed", [](TiloCell& c) { colour(c, 0); }, [](TiloCell&) {}, 1, 0, {}},
    };
    return cases;
}

// Index 1, the score, has to stay at 0 as well: of_cal hands the points back and leaves it to its
// caller to add them through of_add_score.
TEST_F(TiloTargetTest, EachCellChangeCountsItsProgressAndPoints) {
    for (const CellChange& k : cell_changes()) {
        SCOPED_TRACE(k.name);
        TiloTarget t("");
        t.move_clear_steps = k.clear_steps;
        TiloCell before;
        k.before(before);
        TiloCell after = before;
        k.after(after);
        EXPECT_EQ(t.of_cal(before, after), k.points);
        for (int i = 0; i <= TiloTarget::kGoalCount; ++i) {
            const std::int64_t rise = k.progress.count(i) ? k.progress.at(i) : 0;
            EXPECT_EQ(t.progress[i], rise) << "progress " << i;
        }
    }
}

// A colour is worth 100, plus 50 per cascade up to 400, plus 200 for a tool. A row line after two
// cascades makes 100 + 100 + 200 = 400.
TEST_F(TiloTargetTest, AlternativeRuleScoresColoursByTheCascade) {
    struct Case {
        const char* name;
        Change before, after;
        std::int64_t cascades, points;
    };
    const Case cases[] = {
        {"a row line after two cascades",
         [](TiloCell& c) {
             colour(c, 3);
             c.tool = 1;
         },
         empty, 2, 400},
        {"a plain tile after nine cascades: the bonus stops at 400",
         [](TiloCell& c) { colour(c, 0); }, empty, 9, 500},
        {"a plain tile without cascade", [](TiloCell& c) { colour(c, 0); }, empty, 0, 100},
        {"a timer bomb counts as a tool",
         [](TiloCell& c) {
             // One cascade gives 100 + 50, and the tool adds 200, which makes 350.
             colour(c, 2);
             c.tool = 10;
         },
         empty, 1, 350},
        {"an egg is no tool here",
         [](TiloCell& c) {
             colour(c, 2);
             c.tool = 11;
         },
         empty, 0, 100},
        {"a colour bomb has no colour and scores nothing",
         [](TiloCell& c) {
             c.symbol = 8;
             c.tool = 5;
         },
         empty, 3, 0},
        {"a stone scores nothing",
         [](TiloCell& c) {
             c.symbol = 9;
             c.hits = 1;
         },
         empty, 3, 0},
        {"a bomb's first blast",
         [](TiloCell& c) {
             // The tile gets its 150 for colour and cascade, but no 200 for the tool, since the
             // bomb has not gone yet.
             colour(c, 1);
             c.tool = 4;
             c.bomb_state = 3;
         },
         [](TiloCell& c) { c.bomb_state = 4; }, 1, 150},
        {"a lock taken from a tile",
         [](TiloCell& c) {
             colour(c, 1);
             c.lock = 1;
         },
         [](TiloCell& c) { c.lock = 0; }, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TiloCell before;
        k.before(before);
        TiloCell after = before;
        k.after(after);

        TiloBoardSettings::shared().game_score_type = 2;
        TiloTarget alt("");
        alt.move_cascades = k.cascades;
        // Set above 1 so that the clear pass would show in the points if this rule used it.
        alt.move_clear_steps = 2;
        std::int64_t points = alt.of_cal(before, after);
        // A copy taken between the two calls, so that counting the same change twice would show.
        const std::vector<std::int64_t> counted(std::begin(alt.progress), std::end(alt.progress));
        EXPECT_EQ(alt.of_cal_score_by_config(before, after, points), k.points);
        EXPECT_EQ(points, k.points);
        // Progress was counted once, by of_cal.
        EXPECT_EQ(std::vector<std::int64_t>(std::begin(alt.progress), std::end(alt.progress)),
                  counted);

        // The standard rule keeps the points it was given.
        TiloBoardSettings::shared().game_score_type = 1;
        TiloTarget standard("");
        // A value that no row produces, so any recalculation by the standard rule would be
        // noticed.
        std::int64_t kept = 1234;
        EXPECT_EQ(standard.of_cal_score_by_config(before, after, kept), 1234);
        EXPECT_EQ(kept, 1234);
    }
    // Under the standard rule the colour bomb of the second pass is worth 1500 + 40.
    TiloTarget standard("");
    standard.move_clear_steps = 2;
    TiloCell bomb;
    bomb.symbol = 8;
    bomb.tool = 5;
    TiloCell gone = bomb;
    gone.symbol = -1;
    EXPECT_EQ(standard.of_cal(bomb, gone), 1540);
}

// Some pairs also count as their parts: a bomb with a line raises 19, then 15 and 14. Icons come
// in that order too, the pair first. Actions 1, 5, 12 and 18 raise nothing and have no icons, yet
// of_cal_big still returns true for them.
TEST_F(TiloTargetTest, CombinationsCountTheirTargetsAndNameTheirIcons) {
    struct Case {
        int action;
        std::map<int, std::int64_t> progress;
        std::vector<std::string> icons;
    };
    const Case cases[] = {
        {2, {{17, 1}}, {"target_line_line.png"}},
        {3, {{18, 1}}, {"target_bomb_bomb.png"}},
        {4,
         {{19, 1}, {15, 1}, {14, 1}},
         {"target_bomb_line.png", "target_bomb.png", "target_line.png"}},
        {6, {{21, 1}}, {"target_same_line.png"}},
        {7, {{22, 1}, {15, 1}}, {"target_same_bomb.png", "target_bomb.png"}},
        {8, {{20, 1}}, {"target_same_same.png"}},
        {5, {}, {}},
        {1, {}, {}},
        {12, {}, {}},
        {18, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.action);
        TiloTarget t("");
        EXPECT_TRUE(t.of_cal_big(static_cast<ClearAction>(k.action)));
        for (int i = 0; i <= TiloTarget::kGoalCount; ++i) {
            EXPECT_EQ(t.progress[i], k.progress.count(i) ? k.progress.at(i) : 0) << i;
        }
        EXPECT_EQ(t.of_get_target_play_imgs_big(static_cast<ClearAction>(k.action)), k.icons);
    }
}

// The icon each counter flies to (the display table).
std::map<int, std::string> icon_by_index() {
    TiloTarget t("");
    // Targets without a goal are left out of the list, so each index needs one to reveal its icon.
    for (int i = 1; i <= TiloTarget::kGoalCount; ++i) t.goal[i] = 1;
    std::map<int, std::string> out;
    for (const auto& one : t.of_get_target_list()) {
        // Each record points into this target's own goal array, so the distance from the start of
        // the array is the index. The names are copied because the target ends with the function.
        out[static_cast<int>(one->goal - t.goal)] = one->icon;
    }
    return out;
}

// Icons in a canonical order, the hit count of a big-stone icon cut off.
std::vector<std::string> sorted_icons(std::vector<std::string> icons) {
    // Names without a semicolon stay whole, as find then gives npos and substr takes everything.
    for (std::string& name : icons) name = name.substr(0, name.find(';'));
    std::sort(icons.begin(), icons.end());
    return icons;
}

std::vector<std::string> icons_of_rises(const TiloTarget& t,
                                        const std::map<int, std::string>& icons) {
    std::vector<std::string> out;
    for (int i = 1; i <= TiloTarget::kGoalCount; ++i) {
        // One icon per unit, so a counter that rose by 3 needs three. A counter with no listed
        // icon makes at() throw, which fails the test instead of hiding the rise.
        for (std::int64_t n = 0; n < t.progress[i]; ++n) out.push_back(icons.at(i));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Points and icons are worked out by separate methods from the same two cells. This holds them
// together: whatever of_cal counted must fly to the panel, no more and no less.
TEST_F(TiloTargetTest, IconsOfACellChangeMatchTheCountersThatRose) {
    const std::map<int, std::string> icons = icon_by_index();
    for (const CellChange& k : cell_changes()) {
        SCOPED_TRACE(k.name);
        TiloTarget t("");
        TiloCell before;
        k.before(before);
        TiloCell after = before;
        k.after(after);
        t.of_cal(before, after);
        EXPECT_EQ(sorted_icons(t.of_get_target_play_imgs_symbol(before, after)),
                  icons_of_rises(t, icons));
    }

    // The same for cells struck by random records, the way a clear pass changes them.
    std::mt19937 gen(11);
    auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    // Repeated entries make stones and moving stones come up more often. The lengths of these
    // lists are written out in the pick calls below, 16 for symbols and 11 for the other two, and
    // must change with them.
    const int symbols[] = {-1, 0, 1, 2, 3, 4, 5, 8, 9, 9, 9, 10, 11, 11, 12, 13};
    const int subtypes[] = {0, 1, 10, 11, 20, 21, 50, 60, 70, 90, 100};
    const ClearReason reasons[] = {1, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12};
    // A clear pass keeps one list for all its cells: what a cell left in it must not show in the
    // next cell's icons.
    std::vector<std::string> kept = {"left.png", "over.png"};
    for (int round = 0; round < 3000; ++round) {
        TiloCell before;
        before.symbol = symbols[pick(16)];
        before.jelly = pick(3);
        before.bear = pick(4) == 0 ? 1 : 0;
        before.collect = pick(3) == 0 ? 1 + pick(9) : 0;
        if (before.symbol >= 0 && before.symbol <= 8) {
            const int tools[] = {0, 1, 2, 4, 4, 6, 10, 11};
            // Symbol 8 always goes with tool 5, and bomb states 1 to 4 are given to tool 4 alone,
            // so the cells stay consistent.
            before.tool = before.symbol == 8 ? 5 : tools[pick(8)];
            before.bomb_state = before.tool == 4 ? 1 + pick(4) : 0;
            before.lock = pick(3);
            before.oil = pick(2);
        } else if (before.symbol == 9) {
            before.subtype = subtypes[pick(11)];
            before.hits = 1 + pick(4);
            before.final_blow = pick(2) == 0;
            before.lotus_touched = pick(2);
            if (before.subtype == 100) {
                before.bigstone_type = pick(9);
                before.bigstone_anchor = pick(2);
                before.bigstone_hits = pick(10);
            }
        } else if (before.symbol == 10) {
            before.chocolate = 1 + pick(2);
        } else if (before.symbol == 11) {
            before.move_type = pick(5);
            before.move_hits = 1 + pick(3);
        }
        before.moveoil = pick(5) == 0 ? 1 : 0;
        TiloCell after = before;
        TiloCellClear record;
        for (int n = 1 + pick(4); n > 0; --n) record.reasons.push_back(reasons[pick(11)]);
        after.do_clear(record);
        // The bear is freed by hand, apart from the record, so that its counter and icon are
        // covered whatever else happened to the cell.
        if (before.bear == 1 && pick(2) == 0) after.bear = 0;

        TiloTarget t("");
        t.of_cal(before, after);
        EXPECT_EQ(sorted_icons(t.of_get_target_play_imgs_symbol(before, after)),
                  icons_of_rises(t, icons))
            << "round " << round;
        // This form fills the caller's list and has to replace its content. The list is carried
        // from round to round, so leftovers would show against the freshly returned one.
        t.of_get_target_play_imgs_symbol(before, after, kept);
        EXPECT_EQ(kept, t.of_get_target_play_imgs_symbol(before, after)) << "round " << round;
    }
}

// The icon methods need no earlier of_cal here; they compare the two cells alone.
TEST_F(TiloTargetTest, IconsCarryTheDetailsThePanelNeeds) {
    TiloTarget t("");
    TiloCell bomb;
    bomb.symbol = 2;
    bomb.tool = 4;
    bomb.bomb_state = 1;
    TiloCell armed = bomb;
    armed.bomb_state = 2;
    EXPECT_EQ(t.of_get_target_play_imgs_symbol(bomb, armed), std::vector<std::string>{"f2.png"});
    TiloCell gone = armed;
    gone.symbol = -1;
    EXPECT_EQ(t.of_get_target_play_imgs_symbol(armed, gone),
              (std::vector<std::string>{"f2.png", "target_bomb.png"}));

    TiloCell big;
    big.symbol = 9;
    big.subtype = 100;
    big.hits = 1;
    big.bigstone_anchor = 1;
    big.bigstone_type = 3;
    big.bigstone_hits = 7;
    TiloCell hit = big;
    hit.bigstone_hits = 5;
    // One icon per lost hit, each with a hit count after the semicolon: from 7 down to 5 gives 5
    // and 6, starting with the new count.
    EXPECT_EQ(
        t.of_get_target_play_imgs_symbol(big, hit),
        (std::vector<std::string>{"target_bigstone_type3.png;5", "target_bigstone_type3.png;6"}));
}

// Display order is not index order: the bottle at 36 comes before the hard stone at 35.
TEST_F(TiloTargetTest, TheListShowsTargetsWithAGoalInDisplayOrder) {
    TiloTarget t(key("target_hardstone1", "2") + key("target_bottle", "3") +
                 key("target_s4", "10") + key("target_line_line", "1"));
    t.goal[11] = 5;  // never a listed target
    t.goal[31] = 2;
    t.progress[36] = 3;
    const TiloTargetList list = t.of_get_target_list();
    std::vector<std::string> names;
    for (const auto& one : list) names.push_back(one->icon);
    EXPECT_EQ(names, (std::vector<std::string>{"f4.png", "target_line_line.png", "target_bear.png",
                                               "target_bottle.png", "hardstone1.png"}));
    EXPECT_FALSE(list[0]->done);
    EXPECT_TRUE(list[3]->done);
    // The records read the counters live.
    t.progress[7] = 4;
    EXPECT_EQ(*list[0]->progress, 4);
    EXPECT_EQ(*list[0]->goal, 10);
    // One entry per listed target, in list order and not by index: 10 - 4 leaves 6 of colour 4,
    // and the finished bottle leaves 0.
    EXPECT_EQ(t.of_cal_target_left_all(), (std::vector<std::int32_t>{6, 1, 2, 0, 2}));
    t.progress[7] = 40;
    // Overshooting, 40 of 10, stops at 0 and doesn't go negative.
    EXPECT_EQ(t.of_cal_target_left_all()[0], 0);
}

// A 4 x 4 board: stones, chocolate, a moving stone, locks (one under a covering), fireflies,
// jelly, carpet and collectables.
std::string counted_board(const std::string& extra, bool bear = false) {
    // The numbers below depend on this layout: three locks, two jelly places with three layers in
    // all, one carpet place already laid and three collectables of kind 3.
    const std::string screen =
        sec("symbol", "0,1,2,3\n1,2,3,0\n901,902,1001,1101\n2,3,0,1") +
        sec("lock", "1000\n0000\n0000\n1100") + sec("jelly", "2000\n0100\n0000\n0000") +
        sec("firefly", "0000\n0000\n0000\n0000") + sec("footcloth", "0000\n0000\n0000\n0010") +
        sec("collect_type", "0003\n0000\n0000\n3300") + sec("covering", "0,0,1,2,1,5") +
        (bear ? sec("jelly_bear", "u\n-1\n-1\n-1") + sec("jelly_bear_auto_move", "false") : "");
    return board_text::level(4, 4, screen, extra);
}

// A number in the text stands until its _auto tag hands the goal to the board. The board holds
// three locks, yet the untagged 7 stays, while the tagged stone goal changes from 9 to 2. Jelly,
// carpet and collectables are filled from the board with no such tag in the extra text.
TEST_F(TiloTargetTest, BoardCountsFillTheGoalsTheLevelTags) {
    const std::string text = counted_board(key("target_lock", "7") + key("target_stone_0", "9") +
                                           "[target_stone_0_auto]" + key("target_oil", "4") +
                                           key("target_chocolate", "0"));
    TiloScreen s(text);
    TiloTarget t(text);
    t.of_init_by_screen(s, text);
    EXPECT_EQ(t.goal[29], 7);  // without its tag the key stands
    EXPECT_EQ(t.goal[23], 2);  // tagged: the board's plain stones
    EXPECT_EQ(t.goal[30], 4);
    EXPECT_EQ(t.goal[28], 0);
    // Places count, not layers: one place has two layers and the other has one.
    EXPECT_EQ(t.goal[2], 2);    // jelly places
    EXPECT_EQ(t.goal[37], 16);  // carpet: every playable place
    EXPECT_EQ(t.progress[37], 1);
    EXPECT_EQ(t.goal[40], 3);  // collectables of kind 3, one of them under the covering
    EXPECT_EQ(t.goal[38], 0);

    // Tagged counts look under coverings; a missing tag leaves the goal alone.
    std::int64_t goal = 99;
    const std::string tags = "[target_lock_auto][target_chocolate_auto][target_movestone_auto]";
    // The count is returned and also written through goal, which is why both are checked.
    EXPECT_EQ(s.of_cal_target_lock(tags, goal), 3);
    EXPECT_EQ(goal, 3);
    EXPECT_EQ(s.of_cal_target_chocolate(tags, goal), 1);
    EXPECT_EQ(s.of_cal_target_movestone(tags, goal), 1);
    goal = 99;
    EXPECT_EQ(s.of_cal_target_oil(tags, goal), 0);
    EXPECT_EQ(goal, 99);
}

// The goal adds up hits, 3 + 3 = 6 for two fireflies, to match of_cal, which counts a firefly by
// its lost hits.
TEST_F(TiloTargetTest, FireflyGoalsCountHits) {
    const std::string text =
        board_text::level(4, 4, sec("firefly", "3000\n0000\n0000\n0003")) + "[target_firefly_auto]";
    TiloScreen s(text);
    TiloTarget t(text);
    t.of_init_by_screen(s, text);
    EXPECT_EQ(t.goal[32], 6);
}

// The first board has jelly and a bear, and just the bear becomes a goal. Its score goal is
// dropped because other targets exist; the second board has none, so its 3000 stays and decides
// the level.
TEST_F(TiloTargetTest, BearsReplaceTheJellyGoalAndTheScoreStandsOnlyAlone) {
    {
        const std::string text = counted_board(key("target_score", "3000"), true);
        TiloScreen s(text);
        TiloTarget t(text);
        t.of_init_by_screen(s, text);
        EXPECT_EQ(t.goal[31], 1);
        EXPECT_EQ(t.goal[2], 0);
        EXPECT_EQ(t.goal[1], 0);  // bear, carpet and collectables are targets too
        std::vector<std::string> names;
        for (const auto& one : t.target_list) names.push_back(one->icon);
        EXPECT_EQ(names, (std::vector<std::string>{"target_bear.png", "footcloth.png",
                                                   "target_collect3.png"}));
    }
    {
        const std::string text = board_text::level(4, 4, "") + key("target_score", "3000");
        TiloScreen s(text);
        TiloTarget t(text);
        t.of_init_by_screen(s, text);
        EXPECT_EQ(t.goal[1], 3000);
        // ASSERT leaves the test on failure, so the next line never reads the first entry of an
        // empty list.
        ASSERT_EQ(t.target_list.size(), 1u);
        EXPECT_EQ(t.target_list[0]->icon, "target_score.png");
        EXPECT_FALSE(t.is_passed());
        t.of_add_score(3000);
        EXPECT_TRUE(t.is_passed());
    }
}

}  // namespace
