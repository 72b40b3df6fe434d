/*
 * Exercises a one-day event in which consecutive level wins raise a gift tier. The tests move the
 * clock with at(), set the weekday on a fake platform and call the event directly. A window has to
 * be started before wins count, and the tier follows from the streak while the window runs. Five
 * numbers make up the whole saved state, so several tests load a second object to see what was
 * stored.
 */
#include "events/TiloTreasure.h"

#include "events/EventFixture.h"
#include "foundation/PF.h"

#include <optional>
#include <string>

namespace {

using tk::at;
using tk::kT0;

// Used as the PF key and as the file name under writable().
constexpr const char* kKey = "pub_treasure_save_file";

class Treasure : public tk::WithPlatform<tk::Fresh> {
protected:
    void SetUp() override {
        WithPlatform::SetUp();
        // Weekday 3 is one of the accepted days, so a test that does not care about the weekday
        // can still be offered a start.
        platform.state.weekday = 3;
    }
    TiloTreasure treasure;
};

TEST_F(Treasure, StartOfferNeedsLevelTwentyAWeekdayAndADayOfRest) {
    struct Case {
        const char* name;
        int level;
        bool method;  // the platform defines of_get_weekday
        int64_t weekday;
        // The end is placed this many seconds before now. At 86400 a full day of rest has passed
        // and a start is due, at 86399 it is not, and at 0 the old window is in its last second.
        int64_t since_end;  // now - time_end of the last window
        bool want;
    } cases[] = {
        {"level 19", 19, true, 3, 1000000, false},
        {"level 20", 20, true, 3, 1000000, true},
        {"weekday method missing", 20, false, 3, 1000000, false},
        {"weekday 0", 20, true, 0, 1000000, false},
        {"weekday 1", 20, true, 1, 1000000, true},
        {"weekday 2", 20, true, 2, 1000000, true},
        {"weekday 4", 20, true, 4, 1000000, true},
        {"weekday 5", 20, true, 5, 1000000, true},
        {"weekday 6", 20, true, 6, 1000000, true},
        {"weekday 7", 20, true, 7, 1000000, true},
        {"weekday 8", 20, true, 8, 1000000, false},
        {"weekday -1 reads as a huge unsigned number", 20, true, -1, 1000000, false},
        {"ended exactly a day ago", 20, true, 3, 86400, true},
        {"ended a second less than a day ago", 20, true, 3, 86399, false},
        {"still running at its last second", 20, true, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back of_get_weekday for this row, in case an earlier row removed it.
        platform.install();
        if (!c.method) platform.remove("of_get_weekday");
        platform.state.weekday = c.weekday;
        treasure.time_end = kT0 - c.since_end;
        treasure.time_begin = treasure.time_end - 86400;
        EXPECT_EQ(treasure.of_need_start(c.level), c.want);
    }
}

TEST_F(Treasure, NeverStartedIsDueAtOnce) {
    // With an end time of 0 the day of rest is long over, so a first start needs no special
    // set-up.
    EXPECT_TRUE(treasure.of_need_start(20));
    EXPECT_FALSE(treasure.of_is_doing());
    EXPECT_EQ(treasure.of_get_gift(), 0);
}

TEST_F(Treasure, WindowRunsBothEndsIncludedAndTheTextCountsDown) {
    treasure.of_start_treasure();
    ASSERT_EQ(treasure.time_begin, kT0);
    ASSERT_EQ(treasure.time_end, kT0 + 86400);
    // A streak of 4 is worth tier 2. Outside the window the gift reads 0 although the streak
    // itself is not cleared.
    treasure.level_succ_continue_count = 4;
    // With 61 seconds left the text is 1:01, and the last second shows 0:00 while the window still
    // runs. Before the start and after the end it is the fixed 00:00.
    struct Case {
        int64_t now;
        bool doing;
        const char* text;
        int gift;
    } cases[] = {
        {kT0 - 1, false, "00:00", 0},
        {kT0, true, "24:00:00", 2},
        {kT0 + 86400 - 3600, true, "1:00:00", 2},
        {kT0 + 86400 - 3599, true, "59:59", 2},
        {kT0 + 86400 - 61, true, "1:01", 2},
        {kT0 + 86400, true, "0:00", 2},
        {kT0 + 86401, false, "00:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now - kT0);
        at(c.now);
        EXPECT_EQ(treasure.of_is_doing(), c.doing);
        EXPECT_EQ(treasure.of_get_time_left_string(), c.text);
        EXPECT_EQ(treasure.of_get_gift(), c.gift);
    }
}

TEST_F(Treasure, TierOfAStreak) {
    // The array index is the streak. The tier goes up at 1, 3, 6, 10 and 15 wins and stays at 5
    // from there on; a negative streak gives 0.
    const int tiers[] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5};
    for (int count = 0; count < 18; ++count) {
        EXPECT_EQ(TiloTreasure::of_gift_of_count(count), tiers[count]) << count;
    }
    EXPECT_EQ(TiloTreasure::of_gift_of_count(-3), 0);
    EXPECT_EQ(TiloTreasure::of_gift_of_count(1000), 5);
}

TEST_F(Treasure, ConsecutiveWinsRaiseTheTierAtOneThreeSixTenAndFifteen) {
    treasure.of_start_treasure();
    for (int win = 1; win <= 20; ++win) {
        SCOPED_TRACE(win);
        // The result says whether this win raised the tier, not whether it counted. The second win
        // brings the streak to 2, still tier 1, so it returns false.
        const bool rose = treasure.of_pass_level(40 + win);
        EXPECT_EQ(treasure.level_succ_continue_count, win);
        EXPECT_EQ(treasure.level_last_passed, 40 + win);
        EXPECT_EQ(rose, win == 1 || win == 3 || win == 6 || win == 10 || win == 15);
    }
    EXPECT_EQ(treasure.of_get_gift(), 5);
}

TEST_F(Treasure, AWinThatDoesNotFollowTheLastRestartsAtZero) {
    treasure.of_start_treasure();
    EXPECT_TRUE(treasure.of_pass_level(30));
    EXPECT_FALSE(treasure.of_pass_level(31));
    // Level 35 does not follow 31, so the streak drops to 0, not to 1, but 35 is remembered. That
    // is why 36 counts as the first win of a new streak.
    EXPECT_FALSE(treasure.of_pass_level(35));
    EXPECT_EQ(treasure.level_succ_continue_count, 0);
    EXPECT_EQ(treasure.level_last_passed, 35);
    EXPECT_EQ(treasure.of_get_gift(), 0);
    EXPECT_TRUE(treasure.of_pass_level(36));
    EXPECT_EQ(treasure.level_succ_continue_count, 1);
}

TEST_F(Treasure, WinsOutsideTheWindowCountNothingAndSaveNothing) {
    treasure.of_start_treasure();
    treasure.of_pass_level(30);
    const std::string saved = PF::read_string(kKey);
    // One second past the end, which itself still belongs to the window.
    at(kT0 + 86401);
    EXPECT_FALSE(treasure.of_pass_level(31));
    EXPECT_EQ(treasure.level_last_passed, 30);
    EXPECT_EQ(treasure.level_succ_continue_count, 1);
    EXPECT_EQ(PF::read_string(kKey), saved);
}

TEST_F(Treasure, FailBreaksTheStreakAndSavesEvenOutsideTheWindow) {
    treasure.of_start_treasure();
    treasure.of_pass_level(30);
    treasure.of_pass_level(31);
    at(kT0 + 200000);
    treasure.of_fail();
    // With -1 no last win is remembered, and the next win may be of any level and counts as 1, as
    // after a fresh start. The window times are left alone.
    EXPECT_EQ(treasure.level_last_passed, -1);
    EXPECT_EQ(treasure.level_succ_continue_count, 0);
    EXPECT_EQ(treasure.time_begin, kT0);
    TiloTreasure loaded;
    loaded.of_load();
    EXPECT_EQ(loaded.level_last_passed, -1);
    EXPECT_EQ(loaded.level_succ_continue_count, 0);
    EXPECT_EQ(loaded.time_end, kT0 + 86400);
}

TEST_F(Treasure, SaveFileIsFiveTaggedRecordsByteForByte) {
    treasure.of_start_treasure();
    treasure.of_pass_level(57);
    // The level started last equals the level passed last. A higher number here would make the
    // load below clear the streak of 1.
    treasure.of_last_start_set(57);
    const std::string want =
        "[time_begin]1767225600[time_begin]\r\n"
        "[time_end]1767312000[time_end]\r\n"
        "[level_last_passed]57[level_last_passed]\r\n"
        "[level_succ_continue_count]1[level_succ_continue_count]\r\n"
        "[level_last_start]57[level_last_start]\r\n";
    EXPECT_EQ(tk::read_file(writable() + kKey), want);

    TiloTreasure loaded;
    loaded.of_load();
    EXPECT_EQ(loaded.time_begin, kT0);
    EXPECT_EQ(loaded.time_end, kT0 + 86400);
    EXPECT_EQ(loaded.level_last_passed, 57);
    EXPECT_EQ(loaded.level_succ_continue_count, 1);
    EXPECT_EQ(loaded.level_last_start, 57);
    loaded.of_save();
    EXPECT_EQ(tk::read_file(writable() + kKey), want);
}

TEST_F(Treasure, ALevelStartedAfterTheLastCountedWinBreaksTheStreakAtLoad) {
    struct Case {
        int last_start;
        int last_passed;
        int want_streak;
    } cases[] = {{31, 30, 0}, {30, 30, 7}, {-1, -1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_start);
        TiloTreasure saved;
        saved.level_last_start = c.last_start;
        saved.level_last_passed = c.last_passed;
        saved.level_succ_continue_count = 7;
        saved.of_save();
        TiloTreasure loaded;
        loaded.of_load();
        EXPECT_EQ(loaded.level_succ_continue_count, c.want_streak);
        EXPECT_EQ(loaded.level_last_passed, c.last_passed);
    }
}

TEST_F(Treasure, ShortOrMissingFileKeepsTheDefaultsAndLoadWritesNothing) {
    // The empty text comes first and is not written, so that round runs without a save. The second
    // text is stored but holds no tags.
    for (const char* text : {"", "123456789"}) {
        SCOPED_TRACE(text);
        if (*text) {
            ASSERT_TRUE(PF::save_string(kKey, text));
        }
        TiloTreasure loaded;
        loaded.of_load();
        EXPECT_EQ(loaded.time_begin, 0);
        EXPECT_EQ(loaded.time_end, 0);
        EXPECT_EQ(loaded.level_last_passed, -1);
        EXPECT_EQ(loaded.level_succ_continue_count, 0);
        EXPECT_EQ(loaded.level_last_start, -1);
        EXPECT_EQ(PF::read_string(kKey), text);
    }
}

TEST_F(Treasure, MalformedFieldsReadAsZeroOrClampWithoutHarm) {
    const std::string text =
        "[time_begin]abc[time_begin]\r\n"
        "[time_end]99999999999999999999999[time_end]\r\n"
        "[level_succ_continue_count]12[level_succ_continue_count]\r\n"
        "[level_last_start]-4";
    ASSERT_TRUE(PF::save_string(kKey, text));
    treasure.of_load();
    EXPECT_EQ(treasure.time_begin, 0);
    // A number too large for the type stops at the largest value and does not wrap to a negative
    // end time.
    EXPECT_EQ(treasure.time_end, INT64_MAX);
    EXPECT_EQ(treasure.level_last_passed, 0);  // a missing field reads as 0
    EXPECT_EQ(treasure.level_last_start, 0);   // an unclosed tag is a missing field
    // The streak survives because both level fields read as 0, and the last start is then not
    // above the last win. Twelve wins fall in the range from 10 to 14, hence tier 4 below.
    EXPECT_EQ(treasure.level_succ_continue_count, 12);
    EXPECT_EQ(PF::read_string(kKey), text);
    // A window "running" until the end of time stays usable: the text and the tier are sound.
    EXPECT_TRUE(treasure.of_is_doing());
    EXPECT_EQ(treasure.of_get_gift(), 4);
    EXPECT_FALSE(treasure.of_need_start(50));
    EXPECT_FALSE(treasure.of_get_time_left_string().empty());
}

}  // namespace
