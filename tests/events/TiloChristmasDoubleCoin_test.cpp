/*
 * Checks an offer with two gates: configured calendar dates decide whether a window may open, and
 * the saved two-day window decides how long it lasts. The due check handles both. Inside a window
 * it answers from the members, true until a pack is bought; outside one it opens and saves a new
 * window if the date matches. A purchase raises the count and saves it. Most tests step the clock
 * over these borders, with dates written below an asset root of their own, while the last fixture
 * reads the bundled dates.
 */
#include "events/TiloChristmasDoubleCoin.h"

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "events/EventFixture.h"
#include "foundation/PF.h"

#include <climits>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Names the save file below writable() as well as the PF key, which lets a test write through PF
// and compare raw bytes.
const char* const kKey = "activity_christmas_double_coin_save_file";
// 2026-12-20 00:00:00 UTC (the tests run with TZ=UTC).
constexpr double kDec20 = 1797724800.0;
constexpr int64_t kDay = 86400;

// The dates are nested: an outer record named after the offer holds the begin and end fields, each
// as year, month and day in eight digits.
std::string config(const std::string& begin, const std::string& end) {
    return "[christmas_double_coin][christmas_double_coin_date_begin]" + begin +
           "[christmas_double_coin_date_begin]\r\n[christmas_double_coin_date_end]" + end +
           "[christmas_double_coin_date_end]\r\n[christmas_double_coin]\r\n";
}

// The field order is part of the format, because the tests compare whole files.
std::string save_text(int64_t begin, int64_t end, int count) {
    return tk::lf2("time_begin", begin) + tk::lf2("time_end", end) +
           tk::lf2("participate_max_count", count);
}

class DoubleCoin : public tk::Fresh {
protected:
    // Our own asset root holding only the festival dates of the test.
    void use_config(const std::string& text) {
        // The test's folder becomes the only asset root, so the bundled dates cannot answer when a
        // case leaves a record out.
        ASSERT_TRUE(
            tk::write_asset(tk::use_own_assets(writable()), "config/activity_config", text));
    }
    std::string saved() const { return tk::read_file(writable() + kKey); }

    TiloChristmasDoubleCoin offer;
};

TEST_F(DoubleCoin, FirstLoadWritesTheDefaultsWithAWindowInThePast) {
    offer.of_load();
    // The default window runs from second 0 to second 172800, long over at the tests' clock, so a
    // fresh save neither counts as running nor blocks the first real window.
    EXPECT_EQ(saved(), save_text(0, 172800, 0));
    EXPECT_FALSE(offer.of_is_during_activity());
    EXPECT_FALSE(offer.of_is_reach_count());
}

TEST_F(DoubleCoin, SaveAndLoadRoundTripByteForByte) {
    offer.window_begin = 1797724800;
    offer.window_end = 1797897600;
    offer.packs_bought = 1;
    offer.of_save_data();
    EXPECT_EQ(saved(), save_text(1797724800, 1797897600, 1));
    TiloChristmasDoubleCoin again;
    again.of_load();
    EXPECT_EQ(again.window_begin, 1797724800);
    EXPECT_EQ(again.window_end, 1797897600);
    EXPECT_EQ(again.packs_bought, 1);
    again.of_save_data();
    EXPECT_EQ(saved(), save_text(1797724800, 1797897600, 1));
}

// One more purchase at INT_MAX must not overflow: a count that wrapped to a negative number would
// make the offer look unbought again. The count stays at its top and is saved so.
TEST_F(DoubleCoin, ABoughtCountAtTheTopOfItsRangeStaysThereAtTheNextPurchase) {
    ASSERT_TRUE(PF::save_string(kKey, save_text(0, 172800, INT_MAX)));
    offer.of_load();
    offer.of_add_participate_count();
    EXPECT_EQ(offer.packs_bought, INT_MAX);
    EXPECT_TRUE(offer.of_is_reach_count());
    EXPECT_EQ(saved(), save_text(0, 172800, INT_MAX));
}

// Each field falls back on its own. 5x reads as 5 from its leading digit, a lone minus sign has no
// number and leaves 172800, and a field without its closing tag counts as absent.
TEST_F(DoubleCoin, DamagedFileKeepsTheDefaultsOfTheFieldsItLacks) {
    struct Case {
        const char* text;
        int64_t begin, end;
        int count;
    } cases[] = {
        {"nonsense", 0, 172800, 0},
        {"[time_begin]500[time_begin]", 500, 172800, 0},
        {"[time_begin]5x[time_begin][time_end]-[time_end][participate_max_count]3", 5, 172800, 0},
        {"[time_end]9[time_end]\r\n[participate_max_count]2[participate_max_count]\r\n", 0, 9, 2},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PF::save_string(kKey, c.text));
        TiloChristmasDoubleCoin model;
        model.of_load();
        EXPECT_EQ(model.window_begin, c.begin) << c.text;
        EXPECT_EQ(model.window_end, c.end) << c.text;
        EXPECT_EQ(model.packs_bought, c.count) << c.text;
        // Loading a damaged file leaves its text as it is; only a missing file gets the defaults
        // written.
        EXPECT_EQ(saved(), c.text) << c.text;
    }
}

// The end date counts to its last second: from Dec 20, six days less one second is Dec 25,
// 23:59:59, and one second more is outside. The window over the year end needs the whole date
// compared, since by month and day alone 0102 comes before 1230.
TEST_F(DoubleCoin, DateGateHoldsFromBeginToEndBothIncluded) {
    struct Case {
        std::string config;
        double at;
        bool match;
    } cases[] = {
        {config("20261220", "20261225"), kDec20 - 1, false},  // Dec 19, 23:59:59
        {config("20261220", "20261225"), kDec20, true},
        {config("20261220", "20261225"), kDec20 + 6 * kDay - 1, true},  // Dec 25, 23:59:59
        {config("20261220", "20261225"), kDec20 + 6 * kDay, false},     // Dec 26
        // A window over the year end.
        {config("20261230", "20270102"), kDec20 + 11 * kDay, true},   // Dec 31
        {config("20261230", "20270102"), kDec20 + 12 * kDay, true},   // Jan 1
        {config("20261230", "20270102"), kDec20 + 14 * kDay, false},  // Jan 3
        // Missing record or field: never.
        {"", kDec20, false},
        {"[christmas_double_coin][christmas_double_coin_date_begin]20261201"
         "[christmas_double_coin_date_begin][christmas_double_coin]",
         kDec20, false},
        {"[christmas_package][christmas_package_date_begin]20261201[christmas_package_date_begin]"
         "[christmas_package_date_end]20261231[christmas_package_date_end][christmas_package]",
         kDec20, false},
    };
    for (const auto& c : cases) {
        use_config(c.config);
        eng::Clock::set(c.at);
        EXPECT_EQ(offer.of_is_match_date(), c.match)
            << c.config << " at " << eng::Clock::local_date();
    }
}

TEST_F(DoubleCoin, AConfiguredDateOpensAWindowThatStaysDueUntilAPackIsBought) {
    use_config(config("20261220", "20261225"));
    offer.of_load();
    eng::Clock::set(kDec20 + 3600);
    // Read back from the clock, so the expected window starts at the same whole second the offer
    // uses.
    const int64_t t = eng::Clock::epoch_seconds();
    ASSERT_TRUE(offer.of_is_need_pop_activity_window());
    EXPECT_EQ(saved(), save_text(t, t + 172800, 0));

    // Minutes later the saved window answers, and nothing is written.
    fs::remove(writable() + kKey);
    eng::Clock::set(static_cast<double>(t + 600));
    EXPECT_TRUE(offer.of_is_need_pop_activity_window());
    EXPECT_FALSE(fs::exists(writable() + kKey));

    offer.of_add_participate_count();
    EXPECT_EQ(saved(), save_text(t, t + 172800, 1));
    EXPECT_TRUE(offer.of_is_reach_count());
    // After a purchase the window still has to run out before a new one can open. It began on Dec
    // 20 at 01:00:00, so t + 172801 is Dec 22, 01:00:01, still a configured date; the new window
    // starts there with the count back at 0.
    struct Step {
        int64_t at;
        bool due;
    } steps[] = {
        {t + 601, false},
        {t + 172800, false},  // the window's last second, still bought
        {t + 172801, true},   // a new window on a configured date (Dec 22)
    };
    for (const auto& s : steps) {
        eng::Clock::set(static_cast<double>(s.at));
        EXPECT_EQ(offer.of_is_need_pop_activity_window(), s.due) << "t+" << s.at - t;
    }
    EXPECT_EQ(offer.packs_bought, 0);
    EXPECT_EQ(offer.window_begin, t + 172801);
}

// The dates matter only for opening. A window opened on Dec 25 at 23:59:00 runs to Dec 27,
// 23:59:00, and one second later the date no longer allows another.
TEST_F(DoubleCoin, AWindowOpenedOnTheLastDateLastsItsFullLength) {
    use_config(config("20261220", "20261225"));
    eng::Clock::set(kDec20 + 6 * kDay - 60);  // Dec 25, 23:59:00
    const int64_t t = eng::Clock::epoch_seconds();
    ASSERT_TRUE(offer.of_is_need_pop_activity_window());
    eng::Clock::set(static_cast<double>(t + 172800));
    EXPECT_TRUE(offer.of_is_need_pop_activity_window());
    eng::Clock::set(static_cast<double>(t + 172801));
    EXPECT_FALSE(offer.of_is_need_pop_activity_window());
}

TEST_F(DoubleCoin, OutsideTheDatesNoWindowOpens) {
    use_config(config("20261220", "20261225"));
    offer.of_load();
    // The defaults that loading has just written; a refused check must leave them untouched.
    const std::string before = saved();
    eng::Clock::set(kDec20 - kDay);
    EXPECT_FALSE(offer.of_is_need_pop_activity_window());
    EXPECT_EQ(saved(), before);
}

// 172800 s are 48 hours. Below one hour the text has minutes and seconds only, 3599 giving 59:59,
// but from the end second on it is the fixed 00:00:00 rather than 0:00.
TEST_F(DoubleCoin, CountdownShowsHoursFromOneHourOnAndZerosFromTheEnd) {
    offer.window_begin = 1000000;
    offer.window_end = 1000000 + 172800;
    struct Case {
        int64_t at;
        const char* text;
    } cases[] = {
        {1000000, "48:00:00"},
        {1000000 + 172800 - 3600, "1:00:00"},
        {1000000 + 172800 - 3599, "59:59"},
        {1000000 + 172800 - 1, "0:01"},
        {1000000 + 172800, "00:00:00"},
        {1000000 + 172801, "00:00:00"},
    };
    for (const auto& c : cases) {
        eng::Clock::set(static_cast<double>(c.at));
        EXPECT_EQ(offer.of_get_activity_remain_seconds_as_string(), c.text) << c.at;
    }
}

}  // namespace

namespace {

// Sets no asset root of its own, so the dates come from the configuration the game is bundled
// with.
class BundledFestivalDates : public tk::Fresh {};

TEST_F(BundledFestivalDates, EachOfferHasAnEightDigitBeginNotAfterItsEnd) {
    const std::string config = eng::FileUtils::get_string("config/activity_config");
    for (const std::string offer : {"christmas_double_coin", "christmas_package"}) {
        const std::string record = PF::key(config, offer);
        const std::string begin = PF::key(record, offer + "_date_begin");
        const std::string end = PF::key(record, offer + "_date_end");
        EXPECT_EQ(begin.size(), 8u) << offer;
        EXPECT_EQ(end.size(), 8u) << offer;
        // Comparing as text gives calendar order because both dates have eight digits with the
        // year first: 20261220 sorts before 20261225.
        EXPECT_LE(begin, end) << offer;
    }
}

}  // namespace
