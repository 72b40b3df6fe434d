/*
 * Exercises a timed side mode that plays short sets of levels taken from a stage list. The tests
 * write their own stage list, date list and save, load a model, feed it level results and compare
 * its fields and the saved bytes with text built here. Loading comes before play, because it fills
 * the pool that the set, the start index and the highest level won refer to. Later fixtures check
 * the shipped lists and the start of a real game.
 */
#include "events/TiloThirdModel.h"

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "events/EventFixture.h"
#include "events/TiloThirdModelDataChangeHandler.h"
#include "foundation/PF.h"
#include "manager/TiloManager.h"
#include "platform/FakeOrvelPub.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Names the save both as a PF key and as a file under writable().
const char* const kKey = "third_model_save_file";
constexpr double kThursday = eng::Clock::kStart;  // 2026-01-01 00:00:00 UTC, a Thursday

// The listener's calls, in order: "small:1", "small:0", "big:1".
class Recorder : public TiloThirdModelDataChangeHandler {
public:
    void onEventSmallLevelFinish(bool won) override {
        calls.push_back(won ? "small:1" : "small:0");
    }
    void onEventBigLevelFinish(bool won) override { calls.push_back(won ? "big:1" : "big:0"); }
    std::vector<std::string> calls;
};

// This is the name as the stage list writes it, without an asset folder in front.
std::string level(int i) { return "level/side_" + std::to_string(i); }

// A stage list of n levels named level(0) .. level(n - 1).
std::string stage_list(int n) {
    std::string lines;
    // Only the first line begins with true. For n = 2 the lines are "true,level/side_0,0" and
    // "false,level/side_1,0", and the group below reads true,1,2.
    for (int i = 0; i < n; ++i) lines += (i == 0 ? "true," : "false,") + level(i) + ",0\r\n";
    return "[boss][boss]\r\n[stage]\r\n" + lines + "[stage]\r\n[group]true,1," + std::to_string(n) +
           "[group]\r\n";
}

// Builds a save without help from the model, so the same text can serve as the exact bytes
// expected after a save and as a hand-made save to load.
std::string save_text(int64_t start, const std::vector<std::string>& set, int index, int passed,
                      int highest) {
    std::string text = tk::lf2("last_open_time", start);
    text += "[level_filename_set]\n";
    for (const auto& entry : set) text += entry + "\n";
    text += "[level_filename_set]\n\n";
    text += tk::lf2("current_level_index", index);
    text += tk::lf2("pass_count", passed);
    // The last field ends in a single line feed, where the level set above ends in two. The
    // comparisons are byte for byte, so this matters.
    text += "[max_level_so_far]" + PF::tostring(highest) + "[max_level_so_far]\n";
    return text;
}

// Both ends are included: levels(4, 8) holds five names, the size of a full set.
std::vector<std::string> levels(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(level(i));
    return out;
}

// Gives twelve levels, an empty date list and a listener, but does not load the model. A test can
// first store a save or change the lists, and then call of_load.
class SideMode : public tk::Fresh {
protected:
    void SetUp() override {
        tk::Fresh::SetUp();
        root_ = tk::use_own_assets(writable());
        use_stages(stage_list(12));
        use_dates("");
        model.listener = &recorder;
    }
    // Has to come before of_load, which reads the list into the pool.
    void use_stages(const std::string& text) {
        ASSERT_TRUE(tk::write_asset(root_, "screen/stages_003", text));
    }
    // The caller supplies the line ends, so a test can mix line ends and blanks in the dates.
    void use_dates(const std::string& dates) {
        ASSERT_TRUE(tk::write_asset(root_, "config/third_model_config",
                                    "[date]\r\n" + dates + "[date]\r\n"));
    }
    std::string saved() const { return tk::read_file(writable() + kKey); }

    std::string root_;
    // Declared before the model, so it is destroyed after it and the model's listener pointer
    // stays valid for the model's whole life.
    Recorder recorder;
    TiloThirdModel model;
};

TEST_F(SideMode, FirstLoadWritesTheDefaultSaveWithTheFirstFiveLevels) {
    model.of_load();
    EXPECT_EQ(model.pool, levels(0, 11));
    // Without a save, loading writes one itself: start time 0, the first five levels and zero
    // progress.
    EXPECT_EQ(saved(), save_text(0, levels(0, 4), 0, 0, 0));
    EXPECT_EQ(model.of_get_start_index(), 0);
    EXPECT_FALSE(model.of_is_during_activity());
}

TEST_F(SideMode, PoolAndSaveNameLevelsAsTheStageListDoes) {
    // Only level 0 exists as a file. Both names must still come out as in the list, and the save
    // must not contain the asset folder, or progress would depend on where the assets lie.
    ASSERT_TRUE(tk::write_asset(root_, "level/side_0", "x"));
    model.of_load();
    EXPECT_EQ(model.pool[0], level(0)) << "shipped: still the list's name, not a full path";
    EXPECT_EQ(model.pool[1], level(1));
    EXPECT_EQ(model.of_get_start_index(), 0);
    EXPECT_EQ(saved().find(root_), std::string::npos) << saved();
}

TEST_F(SideMode, OlderSavesHoldingFullPathsKeepTheirProgressFromAnyAssetFolder) {
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(tk::write_asset(root_, level(i), "x"));
    struct Case {
        const char* why;
        std::string prefix;  // what the older save put in front of each level name
    } cases[] = {
        {"the assets' own folder", root_},
        {"another asset folder", "/somewhere/else/assets/"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> set;
        for (int i = 4; i <= 8; ++i) set.push_back(c.prefix + level(i));
        // Index 2 in a set of levels 4 to 8 means level 6. Were the old paths not matched to pool
        // names, the entries would look unknown and the index would be lost.
        ASSERT_TRUE(PF::save_string(kKey, save_text(0, set, 2, 0, 4)));
        TiloThirdModel m;
        m.of_load();
        EXPECT_EQ(m.current_set, levels(4, 8)) << c.why;
        EXPECT_EQ(m.current_index, 2) << c.why << ": the progress is kept";
        EXPECT_EQ(m.of_get_start_index(), 6) << c.why;
        m.of_save_data();
        EXPECT_EQ(saved(), save_text(0, levels(4, 8), 2, 0, 4)) << c.why;
    }
    // This model has not been loaded in this test. A name with no match in the pool comes back
    // unchanged.
    EXPECT_EQ(model.of_get_pool_name("/elsewhere/level/no_such"), "/elsewhere/level/no_such");
    EXPECT_EQ(model.of_get_pool_name(level(3)), level(3));
}

TEST_F(SideMode, AClockSetBackBeforeTheWindowKeepsTheSetAndItsProgress) {
    const int64_t now = static_cast<int64_t>(kThursday);
    // The window starts one second after the current time. That alone is no reason to discard the
    // save, so the set, the index and the counts have to survive.
    const std::string text = save_text(now + 1, levels(4, 8), 2, 1, 4);
    ASSERT_TRUE(PF::save_string(kKey, text));
    model.of_load();
    EXPECT_EQ(model.window_start, now + 1);
    EXPECT_EQ(model.current_set, levels(4, 8));
    EXPECT_EQ(model.current_index, 2);
    EXPECT_EQ(model.sets_completed, 1);
    EXPECT_EQ(model.highest_won, 4);
    EXPECT_EQ(saved(), text) << "nothing is rewritten";
    EXPECT_FALSE(model.of_is_during_activity());
    eng::Clock::advance(1);
    EXPECT_TRUE(model.of_is_during_activity()) << "the window starts at its stored start";

    // A start at the largest clock value (a save written by hand) is far ahead too: the window
    // has not begun, and the time left reads without the end wrapping round.
    const int64_t largest = std::numeric_limits<int64_t>::max();
    ASSERT_TRUE(PF::save_string(kKey, save_text(largest, levels(4, 8), 2, 1, 4)));
    TiloThirdModel far;
    far.of_load();
    EXPECT_EQ(far.window_start, largest);
    // Adding the window's 172800 seconds to the largest value would overflow, so the end stops at
    // that value.
    EXPECT_EQ(far.window_end(), largest);
    EXPECT_FALSE(far.of_is_during_activity());
    EXPECT_FALSE(far.of_get_activity_remian_time_as_string().empty());

    // Another check failing as well still restores the default save.
    ASSERT_TRUE(PF::save_string(kKey, save_text(now + 100, levels(4, 8), 7, 0, 4)));
    TiloThirdModel other;
    other.of_load();
    EXPECT_EQ(saved(), save_text(0, levels(0, 4), 0, 0, 0));
}

TEST_F(SideMode, SaveAndLoadRoundTripByteForByte) {
    model.of_load();
    // These values must pass the checks made on loading: an index within the set, at most one
    // completed set and a highest win inside the pool. Otherwise the second model would fall back
    // to the default save.
    model.window_start = 1767225600;
    model.current_set = levels(4, 8);
    model.current_index = 3;
    model.sets_completed = 1;
    model.highest_won = 4;
    model.of_save_data();
    const std::string written = saved();
    EXPECT_EQ(written, save_text(1767225600, levels(4, 8), 3, 1, 4));

    TiloThirdModel again;
    again.of_load();
    EXPECT_EQ(again.window_start, 1767225600);
    EXPECT_EQ(again.current_set, levels(4, 8));
    EXPECT_EQ(again.current_index, 3);
    EXPECT_EQ(again.sets_completed, 1);
    EXPECT_EQ(again.highest_won, 4);
    EXPECT_EQ(saved(), written);
}

TEST_F(SideMode, ProgressSurvivesAnAssetFolderWhosePathHoldsBlanks) {
    // The folder name holds a blank on purpose. Two wins are saved, and a new model must find the
    // same names in its pool and go on at index 2.
    const std::string spaced = writable() + "my assets/";
    fs::create_directories(spaced + "screen");
    fs::create_directories(spaced + "level");
    ASSERT_TRUE(tk::write_file(spaced + "screen/stages_003", stage_list(6)));
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(tk::write_file(spaced + level(i), "x"));
    // The new root has to be set before of_load, so that the model reads the six-level list from
    // the folder with the blank.
    eng::FileUtils::set_asset_roots({spaced});
    model.of_load();
    ASSERT_EQ(model.pool[2], level(2));
    model.of_level_finish_callback(true);
    model.of_level_finish_callback(true);

    TiloThirdModel next_run;
    next_run.of_load();
    EXPECT_EQ(next_run.current_index, 2);
    EXPECT_EQ(next_run.of_get_start_index(), 2);
}

TEST_F(SideMode, WindowRunsFortyEightHoursBothEndsIncluded) {
    model.of_load();
    // Moves the clock off its starting value, so the stored start must come from the moment of the
    // call.
    eng::Clock::set(kThursday + 100);
    model.of_start_activity();
    const int64_t t = model.window_start;
    ASSERT_EQ(t, eng::Clock::epoch_seconds());
    EXPECT_EQ(saved(), save_text(t, levels(0, 4), 0, 0, 0));
    // The text shows the end of the window minus the current time. One second before the start
    // 172801 seconds are left, shown as 48:00:01 although nothing runs yet. With 3599 left the
    // hours disappear, giving 59:59. The last second still counts as running, and after it the
    // text is empty.
    struct Case {
        int64_t at;
        bool running;
        const char* text;
    } cases[] = {
        {t - 1, false, "48:00:01"},
        {t, true, "48:00:00"},
        {t + 1, true, "47:59:59"},
        {t + 172800 - 3600, true, "1:00:00"},
        {t + 172800 - 3599, true, "59:59"},
        {t + 172800, true, "0:00"},
        {t + 172801, false, ""},
    };
    for (const auto& c : cases) {
        eng::Clock::set(static_cast<double>(c.at));
        EXPECT_EQ(model.of_is_during_activity(), c.running) << "t+" << c.at - t;
        EXPECT_EQ(model.of_get_activity_remian_time_as_string(), c.text) << "t+" << c.at - t;
    }
}

TEST_F(SideMode, AWindowIsDueOnSaturdayOrAListedDate) {
    plat::FakeOrvelPub platform;
    // Carriage returns, leading blanks and an empty line are mixed in to show that they don't stop
    // a date from matching.
    use_dates("20260101\r\n  20261231 \n\n20270101\n");
    struct Case {
        bool method;  // the platform defines of_get_weekday
        int64_t weekday;
        // One day after kThursday is 20260102, which is not listed, so in those rows the
        // platform's weekday alone decides. The other rows use weekday 0 or 3, so there only the
        // date list can make a window due.
        double at;
        bool due;
    } cases[] = {
        {false, 6, kThursday + 86400, false},  // no platform method: not Saturday
        {true, 0, kThursday + 86400, false},
        {true, 1, kThursday + 86400, false},
        {true, 5, kThursday + 86400, false},
        {true, 6, kThursday + 86400, true},
        {true, 7, kThursday + 86400, false},
        {true, -6, kThursday + 86400, false},
        {false, 0, kThursday, true},                // listed 20260101
        {false, 0, kThursday - 1, false},           // 20251231
        {true, 3, kThursday + 364 * 86400, true},   // listed 20261231, month and year end
        {true, 3, kThursday + 365 * 86400, true},   // listed 20270101
        {true, 3, kThursday + 366 * 86400, false},  // 20270102
    };
    for (const auto& c : cases) {
        // Installed again for each row, since a row may have removed of_get_weekday and the next
        // one may need it.
        platform.install();
        platform.state.weekday = c.weekday;
        if (!c.method) platform.remove("of_get_weekday");
        eng::Clock::set(c.at);
        EXPECT_EQ(model.of_is_need_start_activity(), c.due)
            << eng::Clock::local_date() << " weekday " << c.weekday << " method " << c.method;
    }
}

TEST_F(SideMode, AMissingDateListListsNoDate) {
    // A missing file has to read as a list without dates, not as a failure.
    fs::remove(root_ + "config/third_model_config");
    EXPECT_FALSE(model.of_is_need_start_activity());
}

TEST_F(SideMode, AFinishedSetCountsOnceAndTheNextSetStartsWithItsLastLevel) {
    model.of_load();
    model.of_start_activity();
    // After i wins the index is i, while the highest win is i - 1, since it is the pool index of
    // the level just won. The save is compared after each win, so progress can't wait until the
    // set is finished.
    for (int i = 1; i <= 4; ++i) {
        model.of_level_finish_callback(true);
        EXPECT_EQ(model.current_index, i);
        EXPECT_EQ(saved(), save_text(model.window_start, levels(0, 4), i, 0, i - 1));
    }
    EXPECT_FALSE(model.of_is_reach_accomplish_limit());
    // The fifth win completes the set and is reported as "big:1" in place of a small result. The
    // next set begins at the highest win, pool index 4, which gives levels 4 to 8.
    model.of_level_finish_callback(true);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"small:1", "small:1", "small:1", "small:1", "big:1"}));
    EXPECT_EQ(model.current_index, 0);
    EXPECT_EQ(model.sets_completed, 1);
    EXPECT_EQ(model.highest_won, 4);
    EXPECT_EQ(model.current_set, levels(4, 8));
    EXPECT_EQ(saved(), save_text(model.window_start, levels(4, 8), 0, 1, 4));
    EXPECT_TRUE(model.of_is_reach_accomplish_limit());

    // A new window clears the count and keeps the next set.
    eng::Clock::set(kThursday + 3 * 86400);
    model.of_start_activity();
    EXPECT_FALSE(model.of_is_reach_accomplish_limit());
    EXPECT_EQ(model.current_set, levels(4, 8));
    EXPECT_EQ(model.of_get_start_index(), 4);
}

TEST_F(SideMode, ASecondSetFinishedInOneWindowKeepsTheProgressOverARestart) {
    model.of_load();
    model.of_start_activity();
    // Ten wins are two full sets, levels 0 to 4 and then 4 to 8, so the highest win is 8. The
    // count of completed sets stays at 1: a save with 2 fails the check on loading, and a restart
    // would then lose the set and the highest win.
    for (int i = 0; i < 10; ++i) model.of_level_finish_callback(true);
    EXPECT_EQ(model.sets_completed, 1);
    EXPECT_TRUE(model.of_is_reach_accomplish_limit());
    EXPECT_EQ(model.highest_won, 8);

    TiloThirdModel again;
    again.of_load();
    EXPECT_EQ(again.window_start, model.window_start);
    EXPECT_EQ(again.current_set, model.current_set);
    EXPECT_EQ(again.highest_won, 8);
    EXPECT_TRUE(again.of_is_reach_accomplish_limit());
}

TEST_F(SideMode, ALostLevelRestartsTheSameSet) {
    model.of_load();
    model.of_level_finish_callback(true);
    model.of_level_finish_callback(true);
    // A loss puts the index back to 0 but keeps the set. It is reported as a small result only,
    // with no "big:0" call.
    model.of_level_finish_callback(false);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"small:1", "small:1", "small:0"}));
    EXPECT_EQ(model.current_index, 0);
    EXPECT_EQ(model.current_set, levels(0, 4));
    EXPECT_EQ(model.highest_won, 1);  // the wins before the loss still count
    EXPECT_EQ(saved(), save_text(0, levels(0, 4), 0, 0, 1));
}

TEST_F(SideMode, WithoutAListenerResultsStillApply) {
    // The model must test the pointer before reporting, and still count the wins and build the
    // next set.
    model.listener = nullptr;
    model.of_load();
    for (int i = 0; i < 5; ++i) model.of_level_finish_callback(true);
    EXPECT_EQ(model.sets_completed, 1);
    EXPECT_EQ(model.current_set, levels(4, 8));
}

TEST_F(SideMode, NearThePoolsEndSetsAreFilledWithDistinctOtherLevels) {
    // The fixed part of a set is the pool size minus the highest win, at most five. For a pool of
    // 12 and highest win 9 these are levels 9, 10 and 11, and two more are drawn from the others.
    struct Case {
        int pool;
        int highest;
        int kept;  // levels taken in order from the highest won on
    } cases[] = {
        {5, 4, 1},  // exactly five: the last level and the four others in random order
        {12, 9, 3},
        {12, 11, 1},
    };
    for (const auto& c : cases) {
        use_stages(stage_list(c.pool));
        TiloThirdModel m;
        m.of_load();
        m.highest_won = c.highest;
        m.of_generate_small_levels();
        ASSERT_EQ(m.current_set.size(), 5u) << c.pool << "/" << c.highest;
        // Only the kept part has a known order. The drawn levels are random, so the checks below
        // ask just that the five differ and come from the pool.
        EXPECT_EQ(std::vector<std::string>(m.current_set.begin(), m.current_set.begin() + c.kept),
                  levels(c.highest, c.highest + c.kept - 1))
            << c.pool << "/" << c.highest;
        EXPECT_EQ(std::set<std::string>(m.current_set.begin(), m.current_set.end()).size(), 5u)
            << "distinct levels: " << c.pool << "/" << c.highest;
        for (const auto& entry : m.current_set) {
            EXPECT_NE(std::find(m.pool.begin(), m.pool.end(), entry), m.pool.end()) << entry;
        }
    }
}

TEST_F(SideMode, APoolSmallerThanASetPlaysTheWholePool) {
    use_stages(stage_list(3));
    model.of_load();
    EXPECT_EQ(model.current_set, levels(0, 2));
    EXPECT_EQ(saved(), save_text(0, levels(0, 2), 0, 0, 0));
    // Three wins finish the short set, and the highest win is then 2. The next set starts with
    // level 2 and is filled up with the other two levels in random order.
    for (int i = 0; i < 3; ++i) model.of_level_finish_callback(true);
    EXPECT_EQ(recorder.calls.back(), "big:1");
    EXPECT_EQ(model.sets_completed, 1);
    EXPECT_EQ(model.current_set.size(), 3u);
    EXPECT_EQ(model.current_set[0], level(2));
    TiloThirdModel again;
    // The comma operator loads first and then compares. Three levels are accepted here because the
    // whole pool has only three; with twelve levels, a set of four is refused.
    EXPECT_TRUE((again.of_load(), again.current_set == model.current_set));
    EXPECT_EQ(again.sets_completed, 1);
}

TEST_F(SideMode, AnEmptyPoolLeavesAnEmptySetAndNoLevelToStart) {
    use_stages("[stage][stage]");
    model.of_load();
    EXPECT_TRUE(model.pool.empty());
    EXPECT_TRUE(model.current_set.empty());
    // Without a level both index calls answer -1, which is what a caller has to test for.
    EXPECT_EQ(model.of_get_start_index(), -1);
    EXPECT_EQ(model.of_get_start_stage_index(), -1);
    model.of_generate_small_levels();
    EXPECT_TRUE(model.current_set.empty());
}

TEST_F(SideMode, StageLinesWithoutALevelFileAreSkipped) {
    use_stages(
        "[stage]\ntrue,level/side_0\nfalse\nfalse,\nfalse,level/side_1,x\n"
        "false,level/side_2\nfalse,level/side_3\nfalse,level/side_4\n[stage]");
    model.of_load();
    EXPECT_EQ(model.pool, levels(0, 4));
    // Each level keeps the index of its own line in the stage list.
    EXPECT_EQ(model.pool_stage_index, (std::vector<int>{0, 3, 4, 5, 6}));
    EXPECT_EQ(model.current_set, levels(0, 4));
    model.of_level_finish_callback(true);
    EXPECT_EQ(model.of_get_start_stage_index(), 3);  // level/side_1 stands on the fourth line
}

TEST_F(SideMode, AFailedCheckRewritesTheDefaultSave) {
    const int64_t now = static_cast<int64_t>(kThursday);
    // The first eight rows each break one value of an otherwise valid save. With twelve levels in
    // the pool, the accepted ranges are 0 to 4 for the index, 0 or 1 for the completed sets and 0
    // to 11 for the highest win.
    struct Case {
        const char* why;
        std::string text;
    } cases[] = {
        {"four levels", save_text(now, levels(0, 3), 0, 0, 0)},
        {"six levels", save_text(now, levels(0, 5), 0, 0, 0)},
        {"index 5", save_text(now, levels(0, 4), 5, 0, 0)},
        {"index -1", save_text(now, levels(0, 4), -1, 0, 0)},
        {"two sets completed", save_text(now, levels(0, 4), 0, 2, 0)},
        {"sets completed -1", save_text(now, levels(0, 4), 0, -1, 0)},
        {"highest won past the pool", save_text(now, levels(0, 4), 0, 0, 12)},
        {"highest won -1", save_text(now, levels(0, 4), 0, 0, -1)},
        {"no set field", "[last_open_time]5[last_open_time]\n\n"},
        {"garbage", "garbage"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PF::save_string(kKey, c.text));
        TiloThirdModel m;
        m.of_load();
        EXPECT_EQ(saved(), save_text(0, levels(0, 4), 0, 0, 0)) << c.why;
        EXPECT_EQ(m.current_set, levels(0, 4)) << c.why;
        EXPECT_EQ(m.current_index, 0) << c.why;
        EXPECT_EQ(m.of_get_start_index(), 0) << c.why;
        // Loading has replaced the bad text with the default save, so it is stored again before
        // of_load_data is asked directly.
        ASSERT_TRUE(PF::save_string(kKey, c.text));
        EXPECT_FALSE(m.of_load_data()) << c.why;
    }
}

TEST_F(SideMode, ASavedSetThatLeftThePoolIsBuiltAgainFromTheHighestWon) {
    // The numbers are all in range and only one name is unknown, so this is not treated as a
    // broken save. The highest win of 6 is kept and gives levels 6 to 10, but the index falls from
    // 1 to 0 because the old position belonged to the old set.
    ASSERT_TRUE(PF::save_string(
        kKey, save_text(0, {level(6), "level/gone", level(8), level(9), level(10)}, 1, 0, 6)));
    model.of_load();
    EXPECT_EQ(model.current_set, levels(6, 10));
    EXPECT_EQ(model.current_index, 0);
    EXPECT_EQ(model.of_get_start_index(), 6);
    EXPECT_EQ(saved(), save_text(0, levels(6, 10), 0, 0, 6));
}

TEST_F(SideMode, TheStartIndexIsThePoolIndexOfTheCurrentLevel) {
    ASSERT_TRUE(PF::save_string(kKey, save_text(0, levels(4, 8), 2, 0, 4)));
    model.of_load();
    EXPECT_EQ(model.of_get_start_index(), 6);
    // Makes the current entry unknown to the pool. of_get_start_index only looks it up and answers
    // -1, while of_get_start_stage_index repairs the set, moves the index to 0 and saves, so
    // calling it can change the model.
    model.current_set[2] = "level/other";
    EXPECT_EQ(model.of_get_start_index(), -1);
    // Asked for the level to start, the model builds the set again from the highest won.
    EXPECT_EQ(model.of_get_start_stage_index(), 4);
    EXPECT_EQ(model.current_set, levels(4, 8));
    EXPECT_EQ(saved(), save_text(0, levels(4, 8), 0, 0, 4));
}

}  // namespace

namespace {

// Sets up no assets of its own, so the model reads the lists that ship with the game.
class BundledSideMode : public tk::Fresh {};

TEST_F(BundledSideMode, TheShippedStageListNamesAtLeastFiveDistinctShippedLevels) {
    TiloThirdModel model;
    model.of_load();
    // Five levels are needed to fill a set without repeats. The names must differ because a saved
    // set refers to levels by name, and a name has to lead to one pool index.
    ASSERT_GE(model.pool.size(), 5u);
    EXPECT_EQ(std::set<std::string>(model.pool.begin(), model.pool.end()).size(),
              model.pool.size());
    for (const auto& entry : model.pool) {
        EXPECT_TRUE(eng::FileUtils::exists(entry)) << entry << " is not a shipped level file";
    }
    EXPECT_EQ(model.of_get_start_index(), 0);
}

TEST_F(BundledSideMode, TheShippedDateListHoldsEightDigitDates) {
    const std::string dates =
        PF::key_format(eng::FileUtils::get_string("config/third_model_config"), "date");
    const std::vector<std::string> list = PF::spilt(dates, "\n");
    ASSERT_FALSE(dates.empty());
    for (const auto& date : list) {
        // A carriage return or blank left in an entry would make it longer than eight characters
        // and fail here, and so would an empty entry.
        EXPECT_EQ(date.size(), 8u) << date;
        EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos) << date;
    }
}

}  // namespace

namespace {

class SideModeStart : public tk::GameFixture {};

TEST_F(SideModeStart, StartingTheGameSetsUpTheSetsNextLevelInTheSideMode) {
    // Comes first, as the test does not load the model itself but counts on its pool and set being
    // ready.
    g->of_init_app_data();
    TiloThirdModel& model = *g->third_model;
    model.current_index = 2;
    // Set to 0 so that the -1 expected after the start is visibly written by of_start_game.
    g->third_model_result = 0;

    ASSERT_TRUE(model.of_start_game());

    EXPECT_EQ(g->mode_id, "003");
    EXPECT_EQ(g->current_level,
              model.of_get_start_stage_index() + 1);  // level numbers count from 1
    EXPECT_NE(g->screen, nullptr);
    EXPECT_EQ(g->third_model_result, -1);
}

TEST_F(SideModeStart, WithAnEmptyPoolNothingStarts) {
    g->of_init_app_data();
    TiloThirdModel& model = *g->third_model;
    // The pool and its stage indexes run in parallel, so they are emptied together. The set goes
    // too, which leaves nothing to start or to build a new set from.
    model.pool.clear();
    model.pool_stage_index.clear();
    model.current_set.clear();
    g->third_model_result = 0;

    EXPECT_FALSE(model.of_start_game());
    // A refused start must leave the game alone: the earlier result stays and no screen is made.
    EXPECT_EQ(g->third_model_result, 0);
    EXPECT_EQ(g->screen, nullptr);
}

}  // namespace
