/*
 * Drives the daily task through its stored text: the tests put a day file or a star gift file into
 * PF, run of_load or of_save, and compare the task's fields or the text written back. PF storage
 * is the state that passes from one task object to the next, so a test can save with one and load
 * with another. The fixture sets the platform date to 20240105, which makes today_task_20240105
 * the key both sides meet at. Stored text, random seed, screen size and platform date have to be
 * in place before of_load, because that call reads them.
 */
#include "manager/TiloTask.h"

#include "engine/Director.h"
#include "foundation/PF.h"
#include "foundation/PRandom.h"
#include "platform/FakeOrvelPub.h"
#include "support/GameFixture.h"

#include <cstdlib>
#include <string>

namespace {

// The number and the key below name the same day and have to change together: the key is
// today_task_ followed by this number.
constexpr int64_t kToday = 20240105;
constexpr char kDayKey[] = "today_task_20240105";

// The day file of a fresh day whose goal is the given one, byte for byte.
std::string day_file(int64_t play, int64_t succ, int64_t magic, int64_t three_star) {
    const std::string n = "\r\n\n";
    // The order is part of the expectation, since callers compare the whole string: four targets,
    // four counters at 0, then the award flag as false.
    return "[today_target_play]" + std::to_string(play) + "[today_target_play]" + n +
           "[today_target_succ]" + std::to_string(succ) + "[today_target_succ]" + n +
           "[today_target_use_magic]" + std::to_string(magic) + "[today_target_use_magic]" + n +
           "[today_target_3star]" + std::to_string(three_star) + "[today_target_3star]" + n +
           "[today_real_play]0[today_real_play]" + n + "[today_real_succ]0[today_real_succ]" + n +
           "[today_real_use_magic]0[today_real_use_magic]" + n +
           "[today_real_3star]0[today_real_3star]" + n +
           "[today_have_award]false[today_have_award]" + n;
}

class DailyTask : public tk::GameFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because its fresh start clears the platform side; a fake
        // installed before it would be gone when of_load asks for the date.
        tk::GameFixture::SetUp();
        platform.install();
        platform.state.today = kToday;
    }
    plat::FakeOrvelPub platform;
};

TEST_F(DailyTask, NewDayDrawsOneGoalFromTheRandomSeamAndWritesTheDayFile) {
    // The draw modulo 4 picks the goal: play 10, win 7, three stars 5, booster use 1.
    struct Goal {
        int64_t play, succ, magic, three_star;
    } const goals[4] = {{10, 0, 0, 0}, {0, 7, 0, 0}, {0, 0, 0, 5}, {0, 0, 1, 0}};
    // Records which goals the forty seeds reach, so the check after the loop fails if one of the
    // four was left untested.
    bool seen[4] = {};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The seed is set twice. This first time predicts the draw; the second, before the task is
        // built, makes of_load draw the same number. That works as long as neither the constructor
        // nor of_load takes another random number ahead of the goal.
        PRandom::seed(seed);
        const int draw = std::rand() % 4;
        seen[draw] = true;
        // Empties the file left by the previous seed, which of_load would otherwise take as
        // today's task and draw nothing.
        PF::save_string(kDayKey, "");

        PRandom::seed(seed);
        TiloTask task;
        task.of_load();
        const Goal& want = goals[draw];
        EXPECT_EQ(task.today_target_play, want.play);
        EXPECT_EQ(task.today_target_succ, want.succ);
        EXPECT_EQ(task.today_target_use_magic, want.magic);
        EXPECT_EQ(task.today_target_3star, want.three_star);
        EXPECT_EQ(PF::read_string(kDayKey),
                  day_file(want.play, want.succ, want.magic, want.three_star));
    }
    for (int draw = 0; draw < 4; ++draw) EXPECT_TRUE(seen[draw]) << "draw " << draw;
}

// The length alone decides whether a file counts as today's. The record case [a]1[a] with its line
// end is 3 + 1 + 3 + 2 = 9 characters, so it is replaced although it parses, while ten plain
// digits are kept.
TEST_F(DailyTask, DayFileShorterThanTenCharactersStartsANewDay) {
    struct Case {
        const char* name;
        std::string text;
        bool read;  // taken as today's task (no new goal, the file left alone)
    } const cases[] = {
        {"missing", "", false},
        {"nine characters", "123456789", false},
        {"nine characters holding a record", "[a]1[a]\r\n", false},
        {"ten characters without records", "0123456789", true},
        {"a full day",
         "[today_target_succ]7[today_target_succ]\r\n\n"
         "[today_real_succ]3[today_real_succ]\r\n\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PF::save_string(kDayKey, c.text);
        TiloTask task;
        task.of_load();
        // One goal is above zero on a new day, so the sum tells that a goal was drawn without
        // depending on which.
        const int64_t goals = task.today_target_play + task.today_target_succ +
                              task.today_target_use_magic + task.today_target_3star;
        if (c.read) {
            EXPECT_EQ(PF::read_string(kDayKey), c.text);
        } else {
            EXPECT_GT(goals, 0);
            EXPECT_NE(PF::read_string(kDayKey), c.text);
            // The length compared is that of a file with a one-digit goal, as 7, 5 and 1 are; a
            // goal of 10 plays would make it one character longer.
            EXPECT_EQ(PF::read_string(kDayKey).size(), day_file(0, 7, 0, 0).size());
        }
    }
}

TEST_F(DailyTask, SavedDayComesBackWithEveryCounterAndTheAwardFlag) {
    TiloTask saved;
    saved.today_target_play = 0;
    saved.today_target_succ = 7;
    saved.today_target_use_magic = 0;
    saved.today_target_3star = 0;
    // The counters differ from one another, so two fields swapped in saving or loading would show.
    saved.today_real_play = 12;
    saved.today_real_succ = 5;
    saved.today_real_use_magic = 3;
    saved.today_real_3star = 2;
    saved.today_have_award = true;
    // First and last rung, to catch an index that is off by one at either end of the ladder.
    saved.star_gifts[0].awarded = true;
    saved.star_gifts[16].awarded = true;
    saved.of_save();

    TiloTask loaded;
    loaded.of_load();
    EXPECT_EQ(loaded.today_target_play, 0);
    EXPECT_EQ(loaded.today_target_succ, 7);
    EXPECT_EQ(loaded.today_target_use_magic, 0);
    EXPECT_EQ(loaded.today_target_3star, 0);
    EXPECT_EQ(loaded.today_real_play, 12);
    EXPECT_EQ(loaded.today_real_succ, 5);
    EXPECT_EQ(loaded.today_real_use_magic, 3);
    EXPECT_EQ(loaded.today_real_3star, 2);
    EXPECT_TRUE(loaded.today_have_award);
    for (size_t i = 0; i < loaded.star_gifts.size(); ++i)
        EXPECT_EQ(loaded.star_gifts[i].awarded, i == 0 || i == 16) << "rung " << i;
}

TEST_F(DailyTask, MissingNumbersInADayFileReadAsZeroAndTheFlagStays) {
    // The text is longer than ten characters and so is read as today's task. x4 has no leading
    // digit and gives 0; today_target_succ has no record at all and gives 0 too.
    PF::save_string(kDayKey,
                    "[today_real_play]x4[today_real_play]\r\n\n"
                    "[today_have_award]True[today_have_award]\r\n\n");
    TiloTask task;
    // Values other than the defaults tell a field overwritten with zero from one left alone.
    task.today_real_play = 9;
    task.today_target_succ = 7;
    task.today_have_award = true;
    task.of_load();
    EXPECT_EQ(task.today_real_play, 0);
    EXPECT_EQ(task.today_target_succ, 0);
    EXPECT_TRUE(task.today_have_award);  // only "true" sets it; nothing else clears it
}

TEST_F(DailyTask, StarGiftFileListsTheSeventeenRungsInLadderOrder) {
    TiloTask task;
    task.of_load();
    // The keys carry the star count and not the index: rung 16 is stored as have_award_300.
    // Changing a rung's star count therefore changes the key its award is found under.
    const char* const stars[] = {"5",  "10",  "15",  "20",  "25",  "30",  "40",  "50", "60",
                                 "80", "100", "120", "150", "180", "210", "250", "300"};
    std::string want;
    for (const char* s : stars)
        want += std::string("[have_award_") + s + "]false[have_award_" + s + "]\r\n\n";
    EXPECT_EQ(PF::read_string("star_gift_award"), want);
}

TEST_F(DailyTask, StarGiftFlagsLoadOnlyFromTheExactWordTrue) {
    PF::save_string("star_gift_award",
                    "[have_award_5]true[have_award_5]\r\n\n"
                    "[have_award_10] true\t[have_award_10]\r\n\n"
                    "[have_award_15]TRUE[have_award_15]\r\n\n"
                    "[have_award_20]1[have_award_20]\r\n\n");
    TiloTask task;
    task.of_load();
    EXPECT_TRUE(task.star_gifts[0].awarded);
    EXPECT_TRUE(task.star_gifts[1].awarded);  // blanks and tabs are cleaned away
    EXPECT_FALSE(task.star_gifts[2].awarded);
    EXPECT_FALSE(task.star_gifts[3].awarded);
    // Rungs 0 and 1 loaded as awarded, and TRUE on rung 2 did not count, so rung 2 is the next
    // gift.
    EXPECT_EQ(task.of_get_star_gift_index(0), 2);
}

TEST_F(DailyTask, StarGiftIndexIsTheFirstRungNotAwarded) {
    TiloTask task;
    // The argument does not steer the answer: 999 still gives rung 0, and 0 gives rung 16 further
    // down.
    EXPECT_EQ(task.of_get_star_gift_index(999), 0);
    // Stops one short of the last rung. Written as i + 1 < size because size() - 1 would wrap
    // round on an empty list.
    for (size_t i = 0; i + 1 < task.star_gifts.size(); ++i) task.star_gifts[i].awarded = true;
    EXPECT_EQ(task.of_get_star_gift_index(0), 16);
    task.star_gifts.back().awarded = true;
    EXPECT_EQ(task.of_get_star_gift_index(0), -1);
    // -1 stands for an empty ladder as well as for one fully awarded, so callers have to check it
    // before using it as an index.
    task.star_gifts.clear();
    EXPECT_EQ(task.of_get_star_gift_index(0), -1);
}

TEST_F(DailyTask, RungsCountTheirRewardKinds) {
    TiloTask task;
    ASSERT_EQ(task.star_gifts.size(), 17u);
    const struct {
        size_t rung;
        int64_t star_count;
        int64_t count_1;
        int kinds;
    } cases[] = {
        {0, 5, 5, 1}, {4, 25, 15, 2}, {5, 30, 18, 2}, {14, 210, 150, 6}, {16, 300, 500, 6}};
    for (const auto& c : cases) {
        const TiloTaskStarGiftOne& rung = task.star_gifts[c.rung];
        EXPECT_EQ(rung.star_count, c.star_count) << "rung " << c.rung;
        EXPECT_EQ(rung.count_1, c.count_1) << "rung " << c.rung;
        EXPECT_EQ(rung.get_count_over_zero(), c.kinds) << "rung " << c.rung;
        EXPECT_FALSE(rung.awarded);
    }
}

TEST_F(DailyTask, DayFileIsNamedByTheDateTheScreenAndPlatformGive) {
    {
        SCOPED_TRACE("tiny screen");
        // At this size the platform's date is passed over and the fixed day 20000101 names the
        // file, although the fake still reports 20240105.
        eng::Director::instance()->set_visible_size(eng::Size(240, 320));
        TiloTask task;
        task.of_load();
        EXPECT_NE(PF::read_string("today_task_20000101"), "");
        EXPECT_EQ(PF::read_string(kDayKey), "");
    }
    {
        SCOPED_TRACE("narrow but tall screen");
        // One more unit of height at the same width brings the platform's date back, so a small
        // width alone does not cause the fixed day.
        eng::Director::instance()->set_visible_size(eng::Size(240, 321));
        TiloTask task;
        task.of_load();
        EXPECT_NE(PF::read_string(kDayKey), "");
    }
    {
        SCOPED_TRACE("platform without a date");
        // Back to a size that uses the platform's date, so the removed method is the one thing
        // that differs; the date then reads as 0.
        eng::Director::instance()->set_visible_size(eng::Size(480, 800));
        platform.remove("of_get_today_number");
        TiloTask task;
        task.of_load();
        EXPECT_NE(PF::read_string("today_task_0"), "");
    }
}

TEST_F(DailyTask, ManagerLoadsTheTaskAtStartUp) {
    // of_load is not called here, so both files can only come from the start-up itself.
    manager().of_init_app_data();
    EXPECT_NE(PF::read_string(kDayKey), "");
    EXPECT_NE(PF::read_string("star_gift_award"), "");
}

}  // namespace
