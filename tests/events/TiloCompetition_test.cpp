/*
 * Plays a three-day score competition between the player and simulated rivals, with the clock,
 * weekday, name list and random draws under the tests' control. Starting fills the rows from the
 * name list; scoring or elapsed time then advances them, and finishing after the window yields a
 * prize by place. Most expectations on scores are replayed from a seeded draw sequence, so the
 * order and number of draws in the simulation are part of what is fixed here. Rows are re-sorted
 * as scores change, which is why tests look rivals up by name. The save format is compared as
 * exact text and then loaded into a second object.
 */
#include "events/TiloCompetition.h"

#include "engine/FileUtils.h"
#include "engine/PropertyList.h"
#include "events/EventFixture.h"
#include "foundation/PF.h"
#include "foundation/PRandom.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using tk::at;
using tk::kT0;

// The save key is also the file name in the writable directory, which the save format test relies
// on.
constexpr const char* kKey = "pub_save_TiloCompetition_1";

// The next n draws of the random seam after seeding it, then the seam seeded again, so the code
// under test makes exactly these draws.
std::vector<int> draws_after_seed(unsigned seed, int n) {
    // Entry k of the result is what the code under test gets on its draw k, counted from 0. Tests
    // ask for more entries than they expect to be used and then compare PRandom::next() with the
    // first unused one, which catches a draw too many or too few.
    PRandom::seed(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(PRandom::next());
    PRandom::seed(seed);
    return out;
}

// The prefix has five characters, so substr(5) gives the index back.
std::string name_of(int i) { return "Rival" + std::to_string(i); }

// Rivals in the given score order, with the same chance, interval and last advance.
std::vector<TiloCompetitionRow> rivals(const std::vector<int>& scores, int64_t chance,
                                       int64_t interval = 1000, int64_t last = kT0) {
    // No sorting happens here, so callers pass scores from high to low. Sex and country keep the
    // row defaults, "1" and "us".
    std::vector<TiloCompetitionRow> rows;
    for (size_t i = 0; i < scores.size(); ++i) {
        TiloCompetitionRow row;
        row.name = name_of(static_cast<int>(i));
        row.score = scores[i];
        row.chance = chance;
        row.interval = interval;
        row.last = last;
        rows.push_back(row);
    }
    return rows;
}

// The pointer goes into c.rows, so look the rival up again after any call that sorts or replaces
// the rows. A name that is absent gives nullptr.
const TiloCompetitionRow* find(const TiloCompetition& c, const std::string& name) {
    for (const TiloCompetitionRow& row : c.rows) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// Highest score first. Equal neighbours pass in either order, and so does an empty list.
bool sorted_by_score(const TiloCompetition& c) {
    return std::is_sorted(
        c.rows.begin(), c.rows.end(),
        [](const TiloCompetitionRow& a, const TiloCompetitionRow& b) { return a.score > b.score; });
}

class Competition : public tk::WithPlatform<tk::Fresh> {
protected:
    void SetUp() override {
        WithPlatform::SetUp();
        // Set after the base set-up so that it cannot be overwritten there. Day 6 is one of the
        // days on which a competition may start, and it stays 6 when a test moves the clock.
        platform.state.weekday = 6;
    }

    // A name list of our own as the only asset root.
    void names(const std::string& text) {
        // The whole list is one string under list_names, with one "name,sex,country" line per
        // rival. The helper returns void because ASSERT_TRUE leaves a function by a plain return.
        const std::string root = tk::use_own_assets(writable());
        std::filesystem::create_directories(root + "config");
        eng::ValueMap map;
        map["list_names"] = eng::Value(text);
        ASSERT_TRUE(eng::PropertyList::write_map(map, root + "config/xml_name_list.plist"));
    }

    // Even indexes get sex 1 and odd ones 2, so a test can check the field from the name alone.
    static std::string lines(int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += name_of(i) + "," + (i % 2 ? "2" : "1") + ",us\n";
        return text;
    }

    // A running competition with the player at `self` points, `elapsed` seconds after its start.
    void running(int self, int64_t elapsed, std::vector<TiloCompetitionRow> rows) {
        // The clock is expected to stand at kT0, and the window is moved back around it. With
        // elapsed 300000 the end lies 40800 seconds before now. The level count is reset, so a
        // test that needs another value sets it after this call.
        c.competition_state = 1;
        c.time_begin = kT0 - elapsed;
        c.time_end = c.time_begin + 259200;
        c.score_self = self;
        c.level_count = 0;
        c.rows = std::move(rows);
    }

    TiloCompetition c;
};

// Each refusing case breaks one condition and meets the others. The case in state 1, for example,
// has a passed start time, level 80 and day 6, so only the state can hold it back.
TEST_F(Competition, DueFromLevelFiftyOnFridayToSunday) {
    struct Case {
        const char* name;
        bool method;
        int64_t weekday;
        int level;
        int state;
        int64_t next_in;
        bool want;
    } cases[] = {
        {"weekday method missing", false, 6, 50, 0, 0, false},
        {"weekday 0", true, 0, 50, 0, 0, false},
        {"weekday 1", true, 1, 50, 0, 0, false},
        {"weekday 2", true, 2, 50, 0, 0, false},
        {"weekday 3", true, 3, 50, 0, 0, false},
        {"weekday 4", true, 4, 50, 0, 0, false},
        {"weekday 5", true, 5, 50, 0, 0, true},
        {"weekday 6", true, 6, 50, 0, 0, true},
        {"weekday 7", true, 7, 50, 0, 0, true},
        {"weekday 8", true, 8, 50, 0, 0, false},
        {"level 49", true, 6, 49, 0, 0, false},
        {"a competition in state 1", true, 6, 80, 1, -100000, false},
        {"next start one second away", true, 6, 80, 0, 1, false},
        {"next start now", true, 6, 80, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Installed again for every case, because a case may remove the weekday method.
        platform.install();
        if (!k.method) platform.remove("of_get_weekday");
        platform.state.weekday = k.weekday;
        c.competition_state = k.state;
        c.time_next_competition_begin = kT0 + k.next_in;
        EXPECT_EQ(c.of_need_start_competition(k.level), k.want);
    }
}

TEST_F(Competition, StartDrawsFortyNineRivalsFromSixtyNamesWithAFixedSeed) {
    names(lines(60));
    const std::vector<int> d = draws_after_seed(99, 200);
    // Replay the draws: eleven lines removed, then a score and a chance per rival.
    std::vector<std::string> kept;
    for (int i = 0; i < 60; ++i) kept.push_back(name_of(i));
    size_t next = 0;
    while (kept.size() >= 50) {
        // The divisor shrinks with the list, from 60 down to 50, so the replay has to erase after
        // each draw to pick the same lines.
        kept.erase(kept.begin() + d[next++] % static_cast<int>(kept.size()));
    }
    c.of_start_competition(57);

    ASSERT_EQ(c.rows.size(), 49u);
    EXPECT_TRUE(sorted_by_score(c));
    // Goes through the names in list order, because the draws were made in that order while c.rows
    // is sorted by score by now.
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i]);
        const TiloCompetitionRow* row = find(c, kept[i]);
        ASSERT_NE(row, nullptr);
        // Scores start at 0 to 29 and chances at 50 to 99. Together with the removals this uses 11
        // + 49 * 2 = 109 of the 200 draws.
        EXPECT_EQ(row->score, d[next++] % 30);
        EXPECT_EQ(row->chance, 50 + d[next++] % 50);
        // The interval grows by 300 seconds per list position, so the last of the 49 rivals gets
        // 7200 + 300 * 48 = 21600.
        EXPECT_EQ(row->interval, 7200 + 300 * static_cast<int64_t>(i));
        EXPECT_EQ(row->last, kT0);
        EXPECT_EQ(row->country, "us");
        EXPECT_EQ(row->sex, (PF::to_int(kept[i].substr(5)) % 2) ? "2" : "1");
    }
    EXPECT_EQ(c.competition_count_all, 1);
    EXPECT_EQ(c.competition_state, 1);
    EXPECT_EQ(c.competition_type, "line");
    EXPECT_EQ(c.time_begin, kT0);
    EXPECT_EQ(c.time_end, kT0 + 259200);
    // Four days after the start, which is one day after the window ends. Collecting the prize sets
    // this time anew.
    EXPECT_EQ(c.time_next_competition_begin, kT0 + 345600);
    EXPECT_EQ(c.level_begin, 57);
    EXPECT_EQ(c.level_end, 57);
    EXPECT_EQ(c.level_count, 0);
    EXPECT_EQ(c.score_self, 0);
    EXPECT_FALSE(PF::read_string(kKey).empty());
}

TEST_F(Competition, StartKeepsUsableNameLinesAndTheThirdCompetitionIsFaster) {
    // Fields are trimmed and anything past the third is ignored. The empty line, "abc" and "Bo,1"
    // have too few fields and are dropped.
    names("  Alda , 2 , se \r\n\nabc\nBo,1\nZed,1,fr,extra\n\tCarrow,1,de\n");
    c.of_start_competition(50);
    std::vector<std::string> got;
    for (const TiloCompetitionRow& row : c.rows) got.push_back(row.name);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Alda", "Carrow", "Zed"}));
    std::vector<int64_t> intervals;
    for (const TiloCompetitionRow& row : c.rows) intervals.push_back(row.interval);
    std::sort(intervals.begin(), intervals.end());
    // The dropped lines take no position, so the three usable names get consecutive intervals.
    // They are sorted first because the rows stand in order of random scores.
    EXPECT_EQ(intervals, (std::vector<int64_t>{7200, 7500, 7800}));
    EXPECT_EQ(find(c, "Alda")->sex, "2");
    EXPECT_EQ(find(c, "Alda")->country, "se");

    // Starting does not ask whether a competition is running; that is the job of
    // of_need_start_competition. Each call counts and replaces the rows.
    c.of_start_competition(50);
    c.of_start_competition(50);
    EXPECT_EQ(c.competition_count_all, 3);
    intervals.clear();
    for (const TiloCompetitionRow& row : c.rows) intervals.push_back(row.interval);
    std::sort(intervals.begin(), intervals.end());
    // The first interval falls from 7200 to 4800, while the step between rivals remains 300.
    EXPECT_EQ(intervals, (std::vector<int64_t>{4800, 5100, 5400}));
}

TEST_F(Competition, AStartCountAtTheTopOfItsRangeStaysThereAndStartsTheFasterRivals) {
    // Three names are few enough to tell the speeds apart: the faster set ends at 5400, while the
    // slower set begins at 7200.
    names(lines(3));
    ASSERT_TRUE(
        PF::save_string(TiloCompetition::kSaveKey,
                        "[competition_count_all]9223372036854775807[competition_count_all]"));
    c.of_load_data();
    c.of_start_competition(50);
    // One more would overflow a signed 64-bit integer, so the count has to stop at its maximum.
    EXPECT_EQ(c.competition_count_all, INT64_MAX);
    ASSERT_EQ(c.rows.size(), 3u);
    for (const TiloCompetitionRow& row : c.rows) EXPECT_LT(row.interval, 7200) << row.name;
}

TEST_F(Competition, StartWithTenNamesKeepsAllAndWithoutAListHasNoRivals) {
    names(lines(10));
    // Lines are removed only while there are 50 or more, so a list of ten is used whole.
    c.of_start_competition(50);
    EXPECT_EQ(c.rows.size(), 10u);

    eng::FileUtils::set_asset_roots({writable() + "nowhere/"});
    // The failed lookup must also clear the ten rivals of the start before. With nobody to compare
    // with, the player is at place 0.
    c.of_start_competition(50);
    EXPECT_TRUE(c.rows.empty());
    EXPECT_EQ(c.of_get_self_rank_index(), 0);
}

TEST_F(Competition, TheShippedNameListGivesRivals) {
    // Uses the asset roots from the set-up, so only the shape of the entries is checked and not
    // particular names.
    c.of_start_competition(50);
    ASSERT_GE(c.rows.size(), 5u);
    for (const TiloCompetitionRow& row : c.rows) {
        EXPECT_FALSE(row.name.empty());
        EXPECT_TRUE(row.sex == "1" || row.sex == "2") << row.name;
        EXPECT_EQ(row.country.size(), 2u) << row.name;
    }
}

// The place counts from 0 and is the number of rivals with a strictly higher score. With 50, 40
// and 40 against a player at 40 only the 50 is above, giving 1; at 39 all three are, giving 3.
TEST_F(Competition, EqualScoreRanksBelowThePlayer) {
    struct Case {
        std::vector<int> scores;
        int self;
        long want;
    } cases[] = {
        {{50, 40, 40}, 40, 1},
        {{50, 40, 40}, 60, 0},
        {{50, 40, 40}, 39, 3},
        {{}, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.self);
        c.rows = rivals(k.scores, 50);
        c.score_self = k.self;
        EXPECT_EQ(c.of_get_self_rank_index(), k.want);
    }
}

TEST_F(Competition, TimeStepsGiveOneDrawPerWholeIntervalBeyondTheFirst) {
    // The player leads and no time has passed since the start, so the pace rule moves nobody and
    // only the time steps change scores.
    running(1000, 0, {});
    c.rows = rivals({30, 20, 10}, 100, 1000);
    c.rows[0].last = kT0 - 1999;  // one interval: no step
    c.rows[1].last = kT0 - 3000;  // three intervals: two draws
    c.rows[2].last = kT0 - 5000;
    c.rows[2].chance = 0;  // never asked with success: keeps its time
    // The draws fall in row order: d[0] is the chance of the first row, d[1] that of the second,
    // d[2] and d[3] its two steps, and d[4] the chance of the third.
    const std::vector<int> d = draws_after_seed(7, 10);
    c.of_cal_score_machine(false, 60);  // level 60: up to 27 per draw
    EXPECT_EQ(find(c, name_of(0))->score, 30);
    // A rival whose chance succeeds has its time brought up to now even when no step was due, so
    // the 1999 seconds are used up.
    EXPECT_EQ(find(c, name_of(0))->last, kT0);
    EXPECT_EQ(find(c, name_of(1))->score, 20 + d[2] % 28 + d[3] % 28);
    EXPECT_EQ(find(c, name_of(1))->last, kT0);
    EXPECT_EQ(find(c, name_of(2))->score, 10);
    EXPECT_EQ(find(c, name_of(2))->last, kT0 - 5000);
    EXPECT_EQ(PRandom::next(), d[5]);            // exactly five draws were made
    EXPECT_TRUE(PF::read_string(kKey).empty());  // not asked to save
}

// The window ended 40800 seconds ago. Counted up to now, the row would have 42 whole intervals and
// 41 draws; counted up to the end it has two intervals and so one draw.
TEST_F(Competition, TimeStepsStopAtTheEndOfTheWindowAndSizeByLevel) {
    struct Case {
        int level;
        int most;  // the largest step plus one
    } cases[] = {{49, 30},  {50, 28},  {99, 28},  {100, 26}, {149, 26},
                 {150, 22}, {199, 22}, {200, 20}, {900, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        running(1000, 300000, rivals({0}, 100, 1000));
        c.rows[0].last = c.time_end - 2100;  // two whole intervals before the end
        const std::vector<int> d = draws_after_seed(11, 4);
        c.of_cal_score_machine(true, k.level);
        EXPECT_EQ(c.rows[0].score, d[1] % k.most);
        EXPECT_EQ(PRandom::next(), d[2]);
        // The time still moves to now and not to the end of the window, so a later call finds no
        // steps left to give.
        EXPECT_EQ(c.rows[0].last, kT0);
    }
    // The first argument of of_cal_score_machine asks for a save, and this test passes true.
    EXPECT_FALSE(PF::read_string(kKey).empty());
}

TEST_F(Competition, ADamagedLastTimeCountsNoMoreStepsThanTheWindowHolds) {
    running(1000, 0, rivals({0}, 100, 1));
    c.rows[0].last = INT64_MIN;  // as a damaged save file may give it
    // With an interval of one second the window holds 259200 intervals, and the first gives no
    // step. Without such a limit the distance from INT64_MIN to now would not even fit in 64 bits.
    const int steps = 259200 - 1;
    const std::vector<int> d = draws_after_seed(5, 1 + steps + 1);
    c.of_cal_score_machine(false, 60);
    EXPECT_EQ(PRandom::next(), d.back());  // the chance and one draw per step, no more
    EXPECT_EQ(c.rows[0].last, kT0);
}

// Fewer levels than the pace asks for a place pushes the player down to the start of the next
// group: place 0 needs 20 and falls to 1, places up to 5 need 18 and fall to 6, places 6 to 10
// need 16 and fall to 11. Exactly meeting the number is enough to stay. The player's own score is
// left alone; the rivals are scored anew around it.
TEST_F(Competition, APlayerAheadOfThePaceIsPutBackToPlaceOneSixOrEleven) {
    // A day into the competition at level 60 the pace expects 20 levels (18 at 0.9, 16 at 0.8).
    struct Case {
        const char* name;
        int above;  // rivals above the player before
        int total;
        int64_t level_count;
        int64_t elapsed;
        long want_place;  // -1: nothing moves
        float low;        // lowest share of the player's score for the rows below
    } cases[] = {
        {"place 0 behind the pace", 0, 8, 19, 86400, 1, 0.3f},
        {"place 0 on the pace", 0, 8, 20, 86400, -1, 0},
        {"place 3 behind the pace", 3, 9, 17, 86400, 6, 0.2f},
        {"place 5 on nine tenths of the pace", 5, 9, 18, 86400, -1, 0},
        {"place 6 behind the pace", 6, 14, 15, 86400, 11, 0.1f},
        {"place 10 on eight tenths of the pace", 10, 14, 16, 86400, -1, 0},
        {"place 11 is never moved", 11, 14, 0, 86400, -1, 0},
        {"place 0 with no time passed", 0, 8, 0, 0, -1, 0},
        {"after the window", 0, 8, 0, 300000, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<int> scores;
        // The player has 100 points, so rows at 500 and down are above and rows at 90 and down are
        // below, which puts the player at exactly k.above.
        for (int i = 0; i < k.total; ++i) scores.push_back(i < k.above ? 500 - i : 90 - i);
        // Chance 0 keeps the time steps from changing scores, so any difference comes from the
        // pace rule.
        running(100, k.elapsed, rivals(scores, 0));
        c.level_count = k.level_count;
        const long before = c.of_get_self_rank_index();
        ASSERT_EQ(before, k.above);
        c.of_cal_score_machine(true, 60);
        EXPECT_TRUE(sorted_by_score(c));
        if (k.want_place < 0) {
            for (int i = 0; i < k.total; ++i) EXPECT_EQ(c.rows[i].score, scores[i]) << i;
            continue;
        }
        EXPECT_EQ(c.of_get_self_rank_index(), k.want_place);
        // Every row gets a new score, not just those that overtake. With the player at 100, rows
        // above land in 110 to 159 and rows below between the low share and 99, so no tie can blur
        // the place.
        for (int i = 0; i < k.total; ++i) {
            SCOPED_TRACE(i);
            if (i < k.want_place) {
                EXPECT_GE(c.rows[i].score, 110);
                EXPECT_LE(c.rows[i].score, 159);
            } else {
                EXPECT_GE(c.rows[i].score, static_cast<int>(100 * k.low));
                EXPECT_LE(c.rows[i].score, 99);
            }
        }
    }
}

TEST_F(Competition, RivalsAdvanceAfterAScoringLevelBySpreadOfHowThePlayerKeepsThePace) {
    // A day in at level 60: the pace expects 20 levels, 18 at 0.9, 16 at 0.8, 14 at 0.7, 12 at
    // 0.6. A low player (behind the pace for the place) gets a spread of 10, else 30 (5 lines).
    struct Case {
        // The level just finished is counted before the comparison. With 17 before, the count
        // becomes 18, which meets nine tenths of the pace, but place 6 is worse than the 5
        // expected for that, so the spread is 10. With 10 before, 11 meets none of the shares and
        // the spread stays 30 even at place 21.
        int64_t count_before;
        int place;
        int want_spread;
    } cases[] = {
        {18, 5, 30},  {18, 6, 10},  {16, 10, 30}, {16, 11, 10}, {14, 15, 30},
        {14, 16, 10}, {12, 20, 30}, {12, 21, 10}, {10, 21, 30}, {20, 0, 30},
        {20, 1, 10},  {17, 6, 10},  {15, 11, 10}, {13, 16, 10}, {11, 21, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "count " << k.count_before << " place " << k.place);
        std::vector<int> scores;
        // The gap is wide enough that no gain, at most 29, carries a rival past the player's 105
        // points, so the place holds through the call.
        for (int i = 0; i < 25; ++i) scores.push_back(i < k.place ? 1000 : 0);
        // The rows were last advanced at kT0, so no time steps are due. The time pass then uses
        // one chance draw per rival and nothing else.
        running(100, 86400, rivals(scores, 100));
        c.level_count = k.count_before;
        const std::vector<int> d = draws_after_seed(5, 100);
        c.of_add_score_self(5, 61);
        EXPECT_EQ(c.score_self, 105);
        EXPECT_EQ(c.level_count, k.count_before + 1);
        EXPECT_EQ(c.level_end, 61);
        // 25 chance draws of the time steps, then a chance and a gain per rival.
        for (int i = 0; i < 25; ++i) {
            const TiloCompetitionRow* row = find(c, name_of(i));
            // Rival i takes its chance from d[25 + 2 * i] and its gain from the entry after it.
            // Chance 100 always succeeds, so every rival uses both.
            EXPECT_EQ(row->score - scores[i], d[25 + 2 * i + 1] % k.want_spread) << i;
            EXPECT_EQ(row->last, kT0);
        }
        EXPECT_EQ(PRandom::next(), d[75]);
    }
}

// More than 15 lines adds 5 to the spread, whichever base applies: 10 becomes 15 at 16 lines, and
// 30 becomes 35 at 25.
TEST_F(Competition, ManyLinesWidenTheSpread) {
    struct Case {
        int lines;
        bool low;
        int want_spread;
    } cases[] = {{15, true, 10}, {16, true, 15}, {25, false, 35}, {1, false, 30}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lines);
        // No time passed: the pace expects nothing, so only a player at place 0 is not low.
        running(100, 0, rivals({k.low ? 1000 : 0, k.low ? 1000 : 0}, 100));
        // Two chance draws of the time pass come first, so the gains of the two rivals are d[3]
        // and d[5].
        const std::vector<int> d = draws_after_seed(3, 10);
        c.of_add_score_self(k.lines, 70);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(find(c, name_of(i))->score - (k.low ? 1000 : 0),
                      d[2 + 2 * i + 1] % k.want_spread);
        }
    }
}

// The last second, 259200, still belongs to the window. One second later each rival uses its
// chance draw but no gain draw follows, so the call makes 40 draws instead of 60.
TEST_F(Competition, NoLinesLetRivalsAdvanceByZeroToFourInsideTheWindowAndNothingAfter) {
    for (const int64_t elapsed : {int64_t{0}, int64_t{259200}, int64_t{259201}}) {
        SCOPED_TRACE(elapsed);
        std::vector<int> scores(20, 0);
        running(1000, elapsed, rivals(scores, 100));
        for (TiloCompetitionRow& row : c.rows) row.last = c.time_end;  // no time steps
        const std::vector<int> d = draws_after_seed(21, 100);
        c.of_add_score_self(0, 80);
        // A level without lines adds no points and is not counted as a level either.
        EXPECT_EQ(c.score_self, 1000);
        EXPECT_EQ(c.level_count, 0);
        // Skips the twenty chance draws that the time pass makes before the gains.
        size_t next = 20;
        for (int i = 0; i < 20; ++i) {
            ++next;  // the chance draw
            const int gain = find(c, name_of(i))->score;
            if (elapsed <= 259200) {
                EXPECT_EQ(gain, d[next++] % 5) << i;
            } else {
                EXPECT_EQ(gain, 0) << i;
            }
        }
        EXPECT_EQ(PRandom::next(), d[next]);
        EXPECT_TRUE(sorted_by_score(c));
    }
}

// Places 0, 1 and 2 have a prize of their own, places 3 to 9 share one, and so do those from 10
// on. The table tests both sides of each change, and a player without rivals gets the first prize.
TEST_F(Competition, PrizeByPlaceIsCollectedOnceAfterTheWindow) {
    struct Case {
        int above;
        int total;
        const char* want;
    } cases[] = {
        {0, 0, "life_unlimited,12;coin_big,300;beforelineline,2;beforebombbomb,2;beforesame,2"},
        {0, 5, "life_unlimited,12;coin_big,300;beforelineline,2;beforebombbomb,2;beforesame,2"},
        {1, 5, "life_unlimited,6;coin_big,300;beforelineline,2;beforebombbomb,2"},
        {2, 5, "life_unlimited,6;coin_big,200;beforelineline,1;beforebombbomb,1"},
        {3, 5, "life_unlimited,3;coin_big,200"},
        {9, 12, "life_unlimited,3;coin_big,200"},
        {10, 12, "life_unlimited,1;coin_little,50"},
        {49, 49, "life_unlimited,1;coin_little,50"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.above);
        std::vector<int> scores;
        for (int i = 0; i < k.total; ++i) scores.push_back(i < k.above ? 100 : 1);
        // The case before left the clock past its window, while running() dates the new one from
        // kT0.
        at(kT0);
        running(50, 0, rivals(scores, 50));
        at(c.time_end);
        // At the end time itself the competition still runs, so nothing is paid and the state
        // stays 1. The prize comes one second later.
        EXPECT_EQ(c.of_finish_competition(), "");
        EXPECT_EQ(c.competition_state, 1);
        at(c.time_end + 1);
        EXPECT_EQ(c.of_finish_competition(), k.want);
        EXPECT_EQ(c.competition_state, 0);
        // The day of waiting counts from the moment of collecting, not from the end of the window.
        EXPECT_EQ(c.time_next_competition_begin, c.time_end + 1 + 86400);
        // Collecting set the state to 0, and that is what keeps the prize from being paid twice.
        EXPECT_EQ(c.of_finish_competition(), "");
        TiloCompetition loaded;
        // The second object sees state 0 without a save call in the test, so finishing stores it.
        // Otherwise a restart could pay the prize again.
        loaded.of_load_data();
        EXPECT_EQ(loaded.competition_state, 0);
    }
}

// Both ends of the window count as competing. A result is shown for a waiting prize or for pending
// lines, and the lines are enough on their own even when the clock stands before the start.
TEST_F(Competition, AnEndedCompetitionReportsItsPrizeWithoutPendingLines) {
    struct Case {
        const char* name;
        int state;
        int64_t now_after_begin;
        int pending;
        bool competing, award, result;
    } cases[] = {
        {"first second of the window", 1, 0, 0, true, false, false},
        {"running, nothing pending", 1, 1000, 0, true, false, false},
        {"running, lines pending", 1, 1000, 2, true, false, true},
        {"last second of the window", 1, 259200, 0, true, false, false},
        {"ended, nothing pending", 1, 259201, 0, false, true, true},
        {"ended, lines pending", 1, 259201, 3, false, true, true},
        {"collected", 0, 259201, 0, false, false, false},
        {"clock set back before the start", 1, -1, 1, false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.competition_state = k.state;
        c.time_begin = kT0;
        c.time_end = kT0 + 259200;
        c.lines_pending = k.pending;
        at(kT0 + k.now_after_begin);
        EXPECT_EQ(c.is_in_competing(), k.competing);
        EXPECT_EQ(c.is_need_award(), k.award);
        EXPECT_EQ(c.of_need_show_result(), k.result);
    }
}

TEST_F(Competition, ACollectedCompetitionLetsTheNextStartADayLater) {
    names(lines(5));
    c.of_start_competition(60);
    EXPECT_FALSE(c.of_need_start_competition(60));
    // The start had set the next one to kT0 + 345600. Collecting here, one second after the
    // window, moves it to kT0 + 345601, the time tested last.
    at(kT0 + 259201);
    EXPECT_FALSE(c.of_need_start_competition(60));  // the prize is still waiting
    EXPECT_FALSE(c.of_finish_competition().empty());
    EXPECT_FALSE(c.of_need_start_competition(60));
    at(kT0 + 259201 + 86400);
    EXPECT_TRUE(c.of_need_start_competition(60));
}

TEST_F(Competition, SaveFileIsThirteenRecordsEachWithAnExtraLineFeed) {
    c.competition_count_all = 2;
    c.competition_state = 1;
    c.score_self = 17;
    c.time_begin = kT0;
    c.time_end = kT0 + 259200;
    c.time_next_competition_begin = kT0 + 345600;
    c.level_begin = 55;
    c.level_count = 3;
    c.level_end = 61;
    c.history_scores = {40, 12};
    c.history_ranks = {3};
    c.rows = rivals({25, 9}, 77, 7200, kT0);
    c.rows[1].sex = "2";
    c.rows[1].country = "fi";
    // Given a value other than 0 so that its absence from the expected text means something.
    c.lines_pending = 4;
    c.of_save_data();
    // Each value stands between two copies of its tag. A row lists name, sex, country, score,
    // interval, last advance and chance, and ends in a line feed; history numbers each end in a
    // comma, the last one too.
    const std::string want =
        "[competition_count_all]2[competition_count_all]\r\n\n"
        "[competition_state]1[competition_state]\r\n\n"
        "[competition_type]line[competition_type]\r\n\n"
        "[score_self]17[score_self]\r\n\n"
        "[time_begin]1767225600[time_begin]\r\n\n"
        "[time_end]1767484800[time_end]\r\n\n"
        "[time_next_competition_begin]1767571200[time_next_competition_begin]\r\n\n"
        "[list_row]Rival0,1,us,25,7200,1767225600,77\nRival1,2,fi,9,7200,1767225600,77\n"
        "[list_row]\r\n\n"
        "[list_history_score]40,12,[list_history_score]\r\n\n"
        "[list_history_rank]3,[list_history_rank]\r\n\n"
        "[level_begin]55[level_begin]\r\n\n"
        "[level_count]3[level_count]\r\n\n"
        "[level_end]61[level_end]\r\n\n";
    EXPECT_EQ(tk::read_file(writable() + kKey), want);

    TiloCompetition loaded;
    loaded.lines_pending = 0;
    loaded.of_load_data();
    EXPECT_EQ(loaded.competition_count_all, 2);
    EXPECT_EQ(loaded.competition_state, 1);
    EXPECT_EQ(loaded.competition_type, "line");
    EXPECT_EQ(loaded.score_self, 17);
    EXPECT_EQ(loaded.time_next_competition_begin, kT0 + 345600);
    EXPECT_EQ(loaded.level_begin, 55);
    EXPECT_EQ(loaded.level_count, 3);
    EXPECT_EQ(loaded.level_end, 61);
    EXPECT_EQ(loaded.history_scores, (std::vector<int>{40, 12}));
    EXPECT_EQ(loaded.history_ranks, (std::vector<int>{3}));
    ASSERT_EQ(loaded.rows.size(), 2u);
    EXPECT_EQ(loaded.rows[1].name, "Rival1");
    EXPECT_EQ(loaded.rows[1].sex, "2");
    EXPECT_EQ(loaded.rows[1].country, "fi");
    EXPECT_EQ(loaded.rows[1].score, 9);
    EXPECT_EQ(loaded.rows[1].interval, 7200);
    EXPECT_EQ(loaded.rows[1].last, kT0);
    EXPECT_EQ(loaded.rows[1].chance, 77);
    EXPECT_EQ(loaded.lines_pending, 0);  // never saved
    // Writing the loaded object again must give the same text, which also covers the fields not
    // compared one by one above.
    loaded.of_save_data();
    EXPECT_EQ(tk::read_file(writable() + kKey), want);
}

TEST_F(Competition, LoadSkipsShortRowsAndEmptyPiecesAndKeepsDefaultsForAShortFile) {
    // A file this short is not read at all, so the type keeps its default "line". In the longer
    // text below the type record is absent from a file that is read, and the type becomes empty.
    ASSERT_TRUE(PF::save_string(kKey, "[score_s"));
    c.of_load_data();
    EXPECT_EQ(c.competition_type, "line");
    EXPECT_EQ(c.score_self, 0);

    const std::string text =
        "[score_self]zz[score_self]"
        "[time_end]-99999999999999999999[time_end]"
        "[list_row]\n\nAda,1,us,5,100,200,60\nBroken,1,us,5,100,200\n\n"
        " Cy , 2 , de , 7 , x , 3 , 4 \n[list_row]"
        "[list_history_score],4,,5,[list_history_score]";
    // "zz" and the interval "x" read as 0, and a number below the 64-bit range stops at INT64_MIN.
    // Broken has six fields instead of seven and is dropped, while the spaces around the fields of
    // Cy are trimmed.
    ASSERT_TRUE(PF::save_string(kKey, text));
    c.of_load_data();
    EXPECT_EQ(c.score_self, 0);
    EXPECT_EQ(c.time_end, INT64_MIN);
    EXPECT_EQ(c.competition_type, "");
    ASSERT_EQ(c.rows.size(), 2u);
    EXPECT_EQ(c.rows[0].name, "Ada");
    EXPECT_EQ(c.rows[1].name, "Cy");
    EXPECT_EQ(c.rows[1].score, 7);
    EXPECT_EQ(c.rows[1].interval, 0);
    EXPECT_EQ(c.history_scores, (std::vector<int>{4, 5}));
    EXPECT_TRUE(c.history_ranks.empty());
    // Loading does not write a cleaned-up version back.
    EXPECT_EQ(PF::read_string(kKey), text);
    // Extreme times from the file run the simulation without overflow.
    c.competition_state = 1;
    // The end is already INT64_MIN from the file. Plainly subtracting either time from the clock
    // would exceed the 64-bit range.
    c.time_begin = INT64_MIN;
    c.of_add_score_self(3, 100);
    c.of_cal_score_machine(false, 100);
    // In state 1 with the end far in the past the prize is waiting, so the extreme times still
    // compare correctly.
    EXPECT_TRUE(c.is_need_award());
}

}  // namespace
