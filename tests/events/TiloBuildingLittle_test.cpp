/*
 * Takes a timed task through its round on a clock the tests set by hand. The due check needs a
 * reported weekday from 1 to 7 and a start time that has come; opening then sets a one-day window
 * and a next start three days on. Wins inside the window raise the step count and return the
 * rewards of steps 2, 6 and 12, and the twelfth can bring the next start forward. Counting a win
 * also saves the state, and the load tests write that save file by hand to cover other line
 * breaks, short text and bad numbers.
 */
#include "events/TiloBuildingLittle.h"

#include "events/EventFixture.h"
#include "foundation/PF.h"

#include <string>

namespace {

using tk::at;
using tk::kT0;

// Serves both as the key for PF's string calls and as the file name below writable(), so the tests
// can reach one save in either way.
constexpr const char* kKey = "pub_save_TiloBuildingLittle_1";

class BuildingTask : public tk::WithPlatform<tk::Fresh> {
protected:
    void SetUp() override {
        WithPlatform::SetUp();
        // A weekday the due check accepts, so that in tests which leave it alone the start time
        // decides.
        platform.state.weekday = 2;
    }
    TiloBuildingLittle task;
};

TEST_F(BuildingTask, DueWhenItsStartTimeHasComeOnAnyReportedWeekday) {
    struct Case {
        const char* name;
        bool method;
        int64_t weekday;
        int64_t next_in;  // time_next_task_begin - now
        bool want;
    } cases[] = {
        {"weekday method missing", false, 2, 0, false},
        {"weekday 0", true, 0, 0, false},
        {"weekday 1", true, 1, 0, true},
        {"weekday 2", true, 2, 0, true},
        {"weekday 3", true, 3, 0, true},
        {"weekday 4", true, 4, 0, true},
        {"weekday 5", true, 5, 0, true},
        {"weekday 6", true, 6, 0, true},
        {"weekday 7", true, 7, 0, true},
        {"weekday 8", true, 8, 0, false},
        {"next start one second away", true, 2, 1, false},
        {"next start passed", true, 2, -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the method that the first case removes; without this the later rows could not
        // be due.
        platform.install();
        if (!c.method) platform.remove("of_get_weekday");
        platform.state.weekday = c.weekday;
        task.time_next_task_begin = kT0 + c.next_in;
        EXPECT_EQ(task.of_need_open_task(), c.want);
    }
}

TEST_F(BuildingTask, OpeningStartsADayWindowAndThreeDaysOfRest) {
    EXPECT_TRUE(task.of_need_open_task());
    // Leftovers of an earlier task, which opening has to overwrite with the snowman and a count of
    // 0.
    task.role_name = "other";
    task.level_passed = 5;
    EXPECT_TRUE(task.of_open_new_task(44));
    EXPECT_EQ(task.role_name, "snowman");
    EXPECT_EQ(task.time_begin, kT0);
    EXPECT_EQ(task.time_end, kT0 + 86400);
    EXPECT_EQ(task.time_next_task_begin, kT0 + 259200);
    EXPECT_EQ(task.level_begin, 44);
    EXPECT_EQ(task.level_passed, 0);
    // The start time counts as come at its own second: 259199 s after opening is too early, 259200
    // s is due.
    at(kT0 + 259199);
    EXPECT_FALSE(task.of_need_open_task());
    at(kT0 + 259200);
    EXPECT_TRUE(task.of_need_open_task());
}

TEST_F(BuildingTask, StepsTwoSixAndTwelveOpenTheBoxesAndTwelveEndTheTask) {
    task.of_open_new_task(40);
    for (int step = 1; step <= 13; ++step) {
        SCOPED_TRACE(step);
        // Read before the win is added, so at step 12 the count is still 11 and the task runs. At
        // step 13 it is already 12 and the task is over, yet the win is still counted because the
        // time is inside the window; it just brings no reward and no box.
        EXPECT_EQ(task.of_is_in_task(), step <= 12);
        const std::string reward = task.of_add_level_passed();
        EXPECT_EQ(task.level_passed, step);
        // A reward lists item,amount pairs joined by semicolons. Steps without one give an empty
        // string and box -1, which callers have to tell apart from box 0.
        switch (step) {
            case 2:
                EXPECT_EQ(reward, "life_unlimited,1");
                EXPECT_EQ(task.of_box_of_steps(step), 0);
                break;
            case 6:
                EXPECT_EQ(reward, "life_unlimited,1;beforesame,1");
                EXPECT_EQ(task.of_box_of_steps(step), 1);
                break;
            case 12:
                EXPECT_EQ(reward, "life_unlimited,2;beforelineline,1;beforesame,1;hammer,1");
                EXPECT_EQ(task.of_box_of_steps(step), 2);
                break;
            default:
                EXPECT_EQ(reward, "");
                EXPECT_EQ(task.of_box_of_steps(step), -1);
        }
    }
    EXPECT_FALSE(task.of_is_in_task());
}

// Finishing moves the next start to one day after the twelfth win: done at 10800 s gives 10800 +
// 86400 = 97200 s, 27 hours after the start instead of 72. In the last case 3600 + 86400 equals
// the next start already set, so it does not change.
TEST_F(BuildingTask, TheTwelfthStepBringsTheNextTaskToADayLater) {
    struct Case {
        const char* name;
        int64_t done_at;        // seconds after the start of the twelfth step
        int64_t next_override;  // time_next_task_begin - start, 0 to keep the three days
        int64_t want_next;      // seconds after the start
    } cases[] = {
        {"done after three hours", 3 * 3600, 0, 27 * 3600},
        {"done at the last second of the window", 86400, 0, 2 * 86400},
        {"a next start already sooner stays", 3600, 86400 + 3600, 86400 + 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        at(kT0);
        task.of_open_new_task(40);
        if (c.next_override) task.time_next_task_begin = kT0 + c.next_override;
        for (int step = 1; step < 12; ++step) task.of_add_level_passed();
        // Eleven wins leave the next start alone; only the twelfth, made below at the case's own
        // time, may move it.
        EXPECT_EQ(task.time_next_task_begin,
                  c.next_override ? kT0 + c.next_override : kT0 + 259200);
        at(kT0 + c.done_at);
        task.of_add_level_passed();
        EXPECT_EQ(task.time_next_task_begin, kT0 + c.want_next);
    }
}

TEST_F(BuildingTask, StepsCountOnlyInsideTheWindow) {
    task.of_open_new_task(40);
    // The window includes its end second, so this win counts. From one second later, or before the
    // start, a win changes neither the count nor the reward.
    at(kT0 + 86400);
    EXPECT_EQ(task.of_add_level_passed(), "");
    EXPECT_EQ(task.level_passed, 1);
    // Taken after the last counted win, to show that a refused one leaves the file as it was.
    const std::string saved = PF::read_string(kKey);
    at(kT0 + 86401);
    EXPECT_FALSE(task.of_is_in_task());
    EXPECT_EQ(task.of_add_level_passed(), "");
    EXPECT_EQ(task.level_passed, 1);
    EXPECT_EQ(PF::read_string(kKey), saved);
    at(kT0 - 1);  // a clock set back before the start
    EXPECT_FALSE(task.of_is_in_task());
    EXPECT_EQ(task.of_add_level_passed(), "");
    EXPECT_EQ(task.level_passed, 1);
}

// Outside the window the text is empty, while its last second still gives 0:00. The hours part
// appears from 3600 s on: 3600 gives 1:00:00 and 3599 gives 59:59.
TEST_F(BuildingTask, TimeLeftText) {
    task.of_open_new_task(40);
    struct Case {
        int64_t now;
        const char* want;
    } cases[] = {
        {kT0 - 1, ""},
        {kT0, "24:00:00"},
        {kT0 + 86400 - 3600, "1:00:00"},
        {kT0 + 86400 - 3599, "59:59"},
        {kT0 + 86400, "0:00"},
        {kT0 + 86401, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now - kT0);
        at(c.now);
        EXPECT_EQ(task.of_get_left_time(), c.want);
    }
}

TEST_F(BuildingTask, SaveFileIsSixRecordsEachWithAnExtraLineFeed) {
    task.of_open_new_task(44);
    task.of_add_level_passed();
    // The three times are kT0, kT0 + 86400 and kT0 + 259200. The loaded copy has to save the same
    // bytes again, so the line breaks between records must not end up in the values.
    const std::string want =
        "[role_name]snowman[role_name]\r\n\n"
        "[time_begin]1767225600[time_begin]\r\n\n"
        "[time_end]1767312000[time_end]\r\n\n"
        "[time_next_task_begin]1767484800[time_next_task_begin]\r\n\n"
        "[level_begin]44[level_begin]\r\n\n"
        "[level_passed]1[level_passed]\r\n\n";
    EXPECT_EQ(tk::read_file(writable() + kKey), want);

    TiloBuildingLittle loaded;
    loaded.of_load_data();
    EXPECT_EQ(loaded.role_name, "snowman");
    EXPECT_EQ(loaded.time_begin, kT0);
    EXPECT_EQ(loaded.time_end, kT0 + 86400);
    EXPECT_EQ(loaded.time_next_task_begin, kT0 + 259200);
    EXPECT_EQ(loaded.level_begin, 44);
    EXPECT_EQ(loaded.level_passed, 1);
    loaded.of_save_data();
    EXPECT_EQ(tk::read_file(writable() + kKey), want);
}

// Values are found by their tags, so the number of line feeds between records does not matter, and
// the spaces around the role name are dropped.
TEST_F(BuildingTask, AFileInTheOtherLineBreakFormReadsTheSame) {
    ASSERT_TRUE(PF::save_string(kKey,
                                "[role_name] snowman [role_name]\r\n"
                                "[time_begin]100[time_begin]\r\n"
                                "[time_end]200[time_end]\r\n"
                                "[time_next_task_begin]300[time_next_task_begin]\r\n"
                                "[level_begin]7[level_begin]\r\n"
                                "[level_passed]3[level_passed]\r\n"));
    task.of_load_data();
    EXPECT_EQ(task.role_name, "snowman");
    EXPECT_EQ(task.time_begin, 100);
    EXPECT_EQ(task.time_end, 200);
    EXPECT_EQ(task.time_next_task_begin, 300);
    EXPECT_EQ(task.level_begin, 7);
    EXPECT_EQ(task.level_passed, 3);
}

TEST_F(BuildingTask, ShortFileKeepsTheDefaultsAndMalformedNumbersReadAsZero) {
    // Too short to be read as a save, so the members keep their initial values, such as 10 for
    // level_begin.
    ASSERT_TRUE(PF::save_string(kKey, "[level_pa"));
    task.of_load_data();
    EXPECT_EQ(task.level_begin, 10);
    EXPECT_EQ(task.role_name, "snowman");

    // This text is long enough to be read, and then fields it lacks are overwritten too:
    // level_begin drops from 10 to 0 and the role name becomes empty. x9 does not start with a
    // digit and reads as 0.
    const std::string text = "[level_passed]x9[level_passed][time_end]77[time_end]";
    ASSERT_TRUE(PF::save_string(kKey, text));
    task.of_load_data();
    EXPECT_EQ(task.level_passed, 0);
    EXPECT_EQ(task.time_end, 77);
    EXPECT_EQ(task.level_begin, 0);
    EXPECT_EQ(task.role_name, "");
    // Loading does not write a repaired file back. With no next start in the text, the task is due
    // at once.
    EXPECT_EQ(PF::read_string(kKey), text);
    EXPECT_TRUE(task.of_need_open_task());
}

}  // namespace
