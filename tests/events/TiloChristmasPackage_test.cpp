/*
 * Checks an offer that opens a one-week window on configured dates, given a high enough opened
 * level, and ends for good with its purchase. The due check opens and saves the window; while that
 * window runs, neither the dates nor the level are asked again. The purchase is a separate flag in
 * the user defaults, not part of the save file, and it overrides a running window.
 */
#include "events/TiloChristmasPackage.h"

#include "engine/Clock.h"
#include "engine/UserDefault.h"
#include "events/EventFixture.h"
#include "foundation/PF.h"

#include <string>

namespace {

const char* const kKey = "activity_christmas_package_save_file";
constexpr double kDec20 = 1797724800.0;  // 2026-12-20 00:00:00 UTC
constexpr int64_t kDay = 86400;
// Seven days of 86400 s, the length of a window and also the default end when the begin is 0.
constexpr int64_t kWeek = 604800;

std::string save_text(int64_t begin, int64_t end) {
    return tk::lf2("time_begin", begin) + tk::lf2("time_end", end);
}

class ChristmasPackage : public tk::Fresh {
protected:
    void SetUp() override {
        tk::Fresh::SetUp();
        // The double-coin record comes first, with other dates, so the package reads its own.
        ASSERT_TRUE(tk::write_asset(
            tk::use_own_assets(writable()), "config/activity_config",
            "[christmas_double_coin][christmas_double_coin_date_begin]20260101"
            "[christmas_double_coin_date_begin]\r\n[christmas_double_coin_date_end]20260102"
            "[christmas_double_coin_date_end]\r\n[christmas_double_coin]\r\n"
            "[christmas_package][christmas_package_date_begin]20261220"
            "[christmas_package_date_begin]\r\n[christmas_package_date_end]20261224"
            "[christmas_package_date_end]\r\n[christmas_package]\r\n"));
    }
    std::string saved() const { return tk::read_file(writable() + kKey); }

    TiloChristmasPackage package;
};

TEST_F(ChristmasPackage, FirstLoadWritesTheDefaultsAndARoundTripIsByteExact) {
    package.of_load();
    // The default window lies in the first week of 1970, so it has ended and cannot make the offer
    // due.
    EXPECT_EQ(saved(), save_text(0, kWeek));
    package.window_begin = 1797724800;
    package.window_end = 1797724800 + kWeek;
    package.of_save_data();
    TiloChristmasPackage again;
    again.of_load();
    EXPECT_EQ(again.window_begin, 1797724800);
    EXPECT_EQ(again.window_end, 1797724800 + kWeek);
    again.of_save_data();
    EXPECT_EQ(saved(), save_text(1797724800, 1797724800 + kWeek));
}

// A field that is missing, unclosed or not a number keeps its default, while one that reads well
// is taken: 12 replaces the default end. The file itself is not rewritten.
TEST_F(ChristmasPackage, DamagedFileKeepsTheDefaultsOfTheFieldsItLacks) {
    struct Case {
        const char* text;
        int64_t begin, end;
    } cases[] = {
        {"x", 0, kWeek},
        {"[time_end]12[time_end]", 0, 12},
        {"[time_begin]abc[time_begin]\n\n[time_end]", 0, kWeek},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PF::save_string(kKey, c.text));
        TiloChristmasPackage model;
        model.of_load();
        EXPECT_EQ(model.window_begin, c.begin) << c.text;
        EXPECT_EQ(model.window_end, c.end) << c.text;
        EXPECT_EQ(saved(), c.text) << c.text;
    }
}

// 20 is not enough and 21 is. The configured end, Dec 24, counts to its last second, five days
// less one second after Dec 20 begins.
TEST_F(ChristmasPackage, DueOnAConfiguredDateOnlyOnceALevelPastTheTwentyFirstIsOpen) {
    struct Case {
        double at;
        int64_t opened;
        bool due;
    } cases[] = {
        {kDec20, 20, false},
        {kDec20, 21, true},
        {kDec20 - 1, 21, false},            // Dec 19
        {kDec20 + 5 * kDay - 1, 99, true},  // Dec 24, 23:59:59
        {kDec20 + 5 * kDay, 99, false},     // Dec 25
    };
    for (const auto& c : cases) {
        // A new model for each row, because a window opened by one row would keep the next one
        // due. None of them loads the save, so on Dec 25 the window the row before opened does not
        // count.
        TiloChristmasPackage model;
        eng::Clock::set(c.at);
        EXPECT_EQ(model.of_is_need_pop_activity_window(c.opened), c.due)
            << eng::Clock::local_date() << " opened " << c.opened;
        // Asked after the due check, since that check is what opens the window.
        EXPECT_EQ(model.of_is_during_activity(), c.due) << eng::Clock::local_date();
    }
}

TEST_F(ChristmasPackage, AnOpenedWindowStaysDueForItsWeekAfterTheDatesEnd) {
    eng::Clock::set(kDec20 + 4 * kDay);  // Dec 24, the last configured date
    const int64_t t = eng::Clock::epoch_seconds();
    ASSERT_TRUE(package.of_is_need_pop_activity_window(21));
    EXPECT_EQ(saved(), save_text(t, t + kWeek));
    struct Step {
        int64_t at;
        bool due;
    } steps[] = {{t + kDay, true}, {t + kWeek, true}, {t + kWeek + 1, false}};
    for (const auto& s : steps) {
        eng::Clock::set(static_cast<double>(s.at));
        // Passing 0 shows that the level counts only for opening. The window opened on Dec 24 is
        // due up to and including Dec 31, 00:00:00.
        EXPECT_EQ(package.of_is_need_pop_activity_window(0), s.due) << "t+" << s.at - t;
    }
}

TEST_F(ChristmasPackage, NeverDueOnceBoughtEvenInsideItsWindow) {
    eng::Clock::set(kDec20);
    ASSERT_TRUE(package.of_is_need_pop_activity_window(30));
    // Set behind the model's back while its window is running, so the check has to read the flag
    // anew at each call. The key must match this spelling exactly.
    ASSERT_TRUE(eng::UserDefault::set_bool("bought_christams_package", true));
    EXPECT_FALSE(package.of_is_need_pop_activity_window(30));
    eng::Clock::set(kDec20 + kWeek + kDay);
    EXPECT_FALSE(package.of_is_need_pop_activity_window(30));
}

}  // namespace
