/*
 * Checks a chest that can be taken three times a calendar day, at least 900 seconds apart, with
 * the last date, last time and count kept in one save file. Asking for the wait is not a plain
 * read: when today is later than a saved date, it resets the count, makes chest one due and saves.
 * of_take_award pays when no wait is left and returns the number of the chest, or 0 when it
 * refuses. The tests set the engine clock by hand and otherwise rely on its start value as today.
 */
#include "events/TiloWatchVideoGetAward.h"

#include "engine/Clock.h"
#include "engine/Journal.h"
#include "events/EventFixture.h"
#include "foundation/PF.h"

#include <climits>
#include <string>

namespace {

// The clock's start value is 2026-01-01 00:00:00 UTC; the tests run with TZ=UTC.
constexpr double kDay1 = eng::Clock::kStart;
// The midnight that begins 2026-01-02, since kDay1 is itself a midnight.
constexpr double kDay2 = kDay1 + 86400;

const char* const kKey = "watch_video_get_award_box_save";

// The files are compared byte for byte, so the order date, time, count matters. The count is
// stored under the tag last_award_level.
std::string save_text(int date, int64_t time, int count) {
    return tk::lf2("last_award_date", date) + tk::lf2("last_award_time", time) +
           tk::lf2("last_award_level", count);
}

class VideoChest : public tk::Fresh {
protected:
    TiloWatchVideoGetAward chest;
};

TEST_F(VideoChest, FirstLoadWritesZerosEachFollowedByTwoLineFeedsAndChestOneIsDue) {
    chest.of_load();
    EXPECT_EQ(tk::read_file(writable() + kKey), save_text(0, 0, 0));
    // With no saved date there is nothing to wait for, so the answer is 0.
    EXPECT_EQ(chest.of_get_time_to_next_award(), 0);
    EXPECT_EQ(chest.of_get_next_award_level(), 1);
}

TEST_F(VideoChest, SaveAndLoadRoundTripByteForByte) {
    chest.last_date = 20260101;
    chest.last_time = 1767229200;
    chest.count = 2;
    chest.of_save_data();
    const std::string written = tk::read_file(writable() + kKey);
    EXPECT_EQ(written, save_text(20260101, 1767229200, 2));

    TiloWatchVideoGetAward again;
    again.of_load();
    EXPECT_EQ(again.last_date, 20260101);
    EXPECT_EQ(again.last_time, 1767229200);
    EXPECT_EQ(again.count, 2);
    // Saving what was just loaded must give the same bytes, or the file would change with each
    // load and save.
    again.of_save_data();
    EXPECT_EQ(tk::read_file(writable() + kKey), written);
}

TEST_F(VideoChest, DamagedFieldsKeepTheirValuesAndTheOthersStillRead) {
    struct Case {
        const char* text;
        int date;
        int64_t time;
        int count;
    } cases[] = {
        {"garbage", 0, 0, 0},
        {"[last_award_date]20260101[last_award_date]", 20260101, 0, 0},
        {"[last_award_date]x[last_award_date][last_award_level]2[last_award_level]", 0, 0, 2},
        // The other form of the tagged records (CR LF after each) reads the same.
        {"[last_award_date]20260101[last_award_date]\r\n[last_award_time]77[last_award_time]\r\n",
         20260101, 77, 0},
        {"[last_award_time]12", 0, 0, 0},  // a field without its closing tag
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PF::save_string(kKey, c.text));
        // A new model for each case starts from zeros, so a field that cannot be read shows up as
        // 0 and not as the value of the case before.
        TiloWatchVideoGetAward model;
        model.of_load();
        EXPECT_EQ(model.last_date, c.date) << c.text;
        EXPECT_EQ(model.last_time, c.time) << c.text;
        EXPECT_EQ(model.count, c.count) << c.text;
        EXPECT_EQ(tk::read_file(writable() + kKey), c.text) << "a load never rewrites: " << c.text;
    }
}

// The wait is the saved time plus 900 minus now. Adding 900 to the largest value would overflow,
// so the expected value takes 900 from now first: with now at 1767229200 it is LONG_MAX -
// 1767228300. At the other end the result is held at 0.
TEST_F(VideoChest, ASavedTimeFromEitherEndOfItsRangeGivesAWaitWithoutOverflow) {
    eng::Clock::set(kDay1 + 3600);
    const long now = static_cast<long>(eng::Clock::epoch_seconds());
    struct Case {
        const char* time;
        long wait;
    } cases[] = {
        {"-9223372036854775808", 0},                      // long ago: the chest is due
        {"9223372036854775807", LONG_MAX - (now - 900)},  // far ahead: the whole wait
    };
    for (const auto& c : cases) {
        // The saved date is today's, so no new day begins and replaces the time under test. The
        // count is left out and reads as 0, below the daily limit.
        ASSERT_TRUE(PF::save_string(kKey,
                                    "[last_award_date]20260101[last_award_date]"
                                    "[last_award_time]" +
                                        std::string(c.time) + "[last_award_time]"));
        TiloWatchVideoGetAward model;
        model.of_load();
        EXPECT_EQ(model.of_get_time_to_next_award(), c.wait) << c.time;
    }
}

TEST_F(VideoChest, ACountAtTheTopOfItsRangeWithoutADateStaysThereWhenAChestIsTaken) {
    ASSERT_TRUE(PF::save_string(kKey, save_text(0, 0, INT_MAX)));
    chest.of_load();
    // A date of 0 does not count as an earlier day, so the count is not reset, and the daily limit
    // does not refuse the chest either.
    EXPECT_EQ(chest.of_take_award(), 1);
    // One more would overflow an int, so the count stays where it is.
    EXPECT_EQ(chest.count, INT_MAX);
    // Taking the chest stored today's date, so the limit now applies; -1 means no more chests
    // today.
    EXPECT_EQ(chest.of_get_time_to_next_award(), -1);
    EXPECT_EQ(chest.of_get_next_award_level(), 1);  // past three on the same date
}

TEST_F(VideoChest, ThreeChestsADayNineHundredSecondsApart) {
    eng::Clock::set(kDay1 + 3600);
    chest.of_load();
    const int64_t t = eng::Clock::epoch_seconds();
    ASSERT_EQ(chest.of_take_award(), 1);
    EXPECT_EQ(tk::read_file(writable() + kKey), save_text(20260101, t, 1));

    // The steps share one chest and must run in this order. The chest paid at t+900 starts a new
    // wait, so at t+1000 there are 1800 - 1000 = 800 seconds left, shown as 13:20. At t+1800 the
    // first step takes the third chest and the second one, in the same second, is refused.
    struct Step {
        int64_t at;
        long time;
        std::string text;
        int paid;  // what a video ending now pays
    } steps[] = {
        {t + 1, 899, "14:59", 0}, {t + 899, 1, "0:01", 0},  // the wait is not over: nothing is paid
        {t + 900, 0, "0:00", 2},  {t + 1000, 800, "13:20", 0},
        {t + 1800, 0, "0:00", 3}, {t + 1800, -1, "T", 0},  // a fourth chest is refused
        {t + 20000, -1, "T", 0},
    };
    for (const auto& s : steps) {
        eng::Clock::set(static_cast<double>(s.at));
        // Read before the chest is taken, because a paid chest changes the wait.
        const long time = chest.of_get_time_to_next_award();
        EXPECT_EQ(time, s.time) << "at t+" << s.at - t;
        EXPECT_EQ(TiloWatchVideoGetAward::of_get_time_text(time), s.text) << "at t+" << s.at - t;
        EXPECT_EQ(chest.of_take_award(), s.paid) << "at t+" << s.at - t;
    }
    // The refused attempts did not add to the count.
    EXPECT_EQ(chest.count, 3);
}

// All three chests are gone in each case, so a wait of 0 can come only from the change of date,
// however short the time since the last chest.
TEST_F(VideoChest, TheFirstQueryOfANewDateStartsTheDayAtOnce) {
    struct Case {
        double taken, asked;
        long time;
    } cases[] = {
        {kDay1 + 86000, kDay1 + 86399, -1},  // 86399 s: still the same date
        {kDay1 + 86000, kDay2, 0},           // 86400 s: the next date
        {kDay1 + 86399, kDay2, 0},           // one second after the last chest, a new date
    };
    for (const auto& c : cases) {
        TiloWatchVideoGetAward model;
        model.last_date = 20260101;
        model.count = 3;
        model.last_time = static_cast<int64_t>(c.taken);
        eng::Clock::set(c.asked);
        EXPECT_EQ(model.of_get_time_to_next_award(), c.time) << c.asked - kDay1;
        if (c.time == 0) {
            const int64_t now = eng::Clock::epoch_seconds();
            EXPECT_EQ(model.count, 0);
            // The time is set back by exactly one wait, so that last_time + 900 - now is 0: for
            // kDay2, 1767312000, it becomes 1767311100.
            EXPECT_EQ(model.last_time, now - 900);
            // The query itself saved the new day; nothing here calls of_save_data.
            EXPECT_EQ(tk::read_file(writable() + kKey), save_text(20260102, now - 900, 0));
            EXPECT_EQ(model.of_get_next_award_level(), 1);
        }
    }
}

TEST_F(VideoChest, YearEndTurnsOverToTheNextDate) {
    eng::Clock::set(1798761599.0);  // 2026-12-31 23:59:59
    chest.of_load();
    ASSERT_EQ(chest.of_take_award(), 1);
    EXPECT_EQ(chest.last_date, 20261231);
    eng::Clock::set(1798761600.0);  // 2027-01-01 00:00:00
    // One second after a chest the wait on the same date would be 899; the new date makes it 0.
    EXPECT_EQ(chest.of_get_time_to_next_award(), 0);
    // The query moved the date on, before any chest of the new day was taken.
    EXPECT_EQ(chest.last_date, 20270101);
    EXPECT_EQ(chest.count, 0);
}

TEST_F(VideoChest, DateSetBackKeepsTheCountAndLogsWhilePayingChestOne) {
    chest.last_date = 20260105;  // after today (2026-01-01)
    chest.count = 1;
    // 5000 seconds is more than the 900 of a wait, so the time does not hold the chest back.
    chest.last_time = eng::Clock::epoch_seconds() - 5000;
    EXPECT_EQ(chest.of_get_next_award_level(), 1);
    // The number at the end of the message tells the two odd cases apart: 2 for a saved date after
    // today, 1 for a count past three on the same date.
    EXPECT_TRUE(eng::Journal::contains(
        "log", "D/main: JXERROR TiloWatchVideoGetAward::of_get_next_award_level 2"));
    EXPECT_EQ(chest.of_get_time_to_next_award(), 0);
    // A later date resets the count, an earlier one does not, so setting the clock back gives no
    // new day.
    EXPECT_EQ(chest.count, 1);
    EXPECT_EQ(chest.of_take_award(), 1);
    // Chest one was paid, yet the count goes on from 1 to 2.
    EXPECT_EQ(chest.count, 2);
}

TEST_F(VideoChest, ACountPastThreeOnTheSameDateLogsAndGivesChestOne) {
    chest.last_date = 20260101;
    chest.count = 3;
    // Three chests taken would make the next one number 4, which does not exist, so chest 1 is the
    // fallback.
    EXPECT_EQ(chest.of_get_next_award_level(), 1);
    EXPECT_TRUE(eng::Journal::contains(
        "log", "D/main: JXERROR TiloWatchVideoGetAward::of_get_next_award_level 1"));
}

TEST_F(VideoChest, AChestCountSavedAtItsLargestValueStaysThere) {
    ASSERT_TRUE(PF::save_string(kKey, save_text(20260101, 0, INT_MAX)));
    chest.of_load();
    ASSERT_EQ(chest.count, INT_MAX);
    EXPECT_EQ(chest.of_get_next_award_level(), 1);
    // The level query still names chest 1, but that is no permission to take it; the daily limit
    // refuses.
    EXPECT_EQ(chest.of_take_award(), 0) << "the day's chests are taken";
    // The handler for a finished video must not push the count past its range either.
    chest.on_event_player_watch_ad_finish();
    EXPECT_EQ(chest.count, INT_MAX);
}

TEST_F(VideoChest, ChestContentsAndTheirAwardTexts) {
    struct Case {
        int chest;
        long coins, bomb, same, line, bombbomb, hours;
        const char* text;
    } cases[] = {
        {1, 40, 0, 0, 0, 0, 0, "coin_big,40;beforesame,0;beforebombbomb,0;bomb,0;life_unlimited,0"},
        {2, 60, 1, 0, 0, 0, 0, "coin_big,60;beforesame,0;beforebombbomb,0;bomb,1;life_unlimited,0"},
        // Chest 3 grants a "beforelineline" its text does not name.
        {3, 0, 0, 1, 1, 1, 30, "coin_big,0;beforesame,1;beforebombbomb,1;bomb,0;life_unlimited,30"},
    };
    for (const auto& c : cases) {
        const TiloWatchVideoGetAwardChest got = TiloWatchVideoGetAward::of_get_chest(c.chest);
        EXPECT_EQ(got.coins, c.coins) << c.chest;
        EXPECT_EQ(got.bomb, c.bomb) << c.chest;
        EXPECT_EQ(got.beforesame, c.same) << c.chest;
        EXPECT_EQ(got.beforelineline, c.line) << c.chest;
        EXPECT_EQ(got.beforebombbomb, c.bombbomb) << c.chest;
        EXPECT_EQ(got.life_unlimited_hours, c.hours) << c.chest;
        // The text names its five items in a fixed order and lists those with an amount of 0 too.
        // Coins appear as coin_big.
        EXPECT_EQ(TiloWatchVideoGetAward::of_get_award_string(c.chest), c.text) << c.chest;
    }
}

// Below an hour the minutes are not padded, as in 0:59; from 3600 on the hours lead and the
// minutes take two digits. Hours do not roll over into days: 360000 / 3600 gives 100. A time of -1
// gives T.
TEST_F(VideoChest, CountdownTextSwitchesFormAtOneHour) {
    struct Case {
        long time;
        const char* text;
    } cases[] = {
        {-1, "T"},       {0, "0:00"},       {59, "0:59"},        {900, "15:00"},
        {3599, "59:59"}, {3600, "1:00:00"}, {86399, "23:59:59"}, {360000, "100:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TiloWatchVideoGetAward::of_get_time_text(c.time), c.text) << c.time;
    }
}

}  // namespace
