/*
 * Checks a yearly event that works from two time sources. The button, the run and the start go by
 * the day number the platform returns, while the discount pack goes by the engine clock; the run
 * also needs the clock to be no earlier than the stored start. The tests set both by hand, so a
 * case can make them disagree on purpose. A start stores a begin and an end time thirty days
 * apart, and the last tests follow that pair through the save file and back.
 */
#include "events/TiloValentine.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "events/EventFixture.h"
#include "foundation/PF.h"
#include "manager/TiloStage.h"
#include "platform/FakeOrvelPub.h"
#include "support/GameFixture.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace {

using tk::at;
using tk::kT0;

// Spelt out instead of read from the class, so a changed key there makes the file tests fail.
constexpr const char* kKey = "pub_valentine_save_file";

// Noon of a calendar day in UTC, the zone the tests run in.
int64_t noon(int year, int month, int day) {
    // The braces zero the fields not set below, so minutes, seconds and the daylight saving flag
    // are 0.
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so noon(2026, 2, 11) stores 126 and 1.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // timegm reads the fields as UTC; mktime would apply the local zone.
    return static_cast<int64_t>(timegm(&t));
}

class Valentine : public tk::WithPlatform<tk::GameFixture> {
protected:
    // The size stays in force for the calls that follow, so the tiny screen checks come last in
    // each test.
    void tiny() { eng::Director::instance()->set_visible_size(eng::Size(240, 320)); }

    // A stage list whose levels up to the given index are opened.
    void opened_up_to(int index) {
        // A new list for each call, so the points of one case do not pile up on those of the case
        // before.
        g->stage = std::make_unique<TiloStage>();
        for (int i = 0; i < 40; ++i) {
            TiloStagePoint point;
            point.level_no = i + 1;
            // The index counts from 0 and level_no from 1, so index 21 opens levels 1 to 22.
            point.opened = i <= index;
            g->stage->points.push_back(point);
        }
    }

    TiloValentine v;
};

// Both end days count as inside. The February 15 case lies in 2027 and the other dated ones in
// 2026, so the month and day decide, not the year.
TEST_F(Valentine, ButtonShowsFromJanuary22ToFebruary15ByThePlatformDate) {
    struct Case {
        const char* name;
        std::optional<int64_t> today;  // nullopt: the method is missing
        bool tiny;
        bool want;
    } cases[] = {
        {"January 21", 20260121, false, false},         {"January 22", 20260122, false, true},
        {"February 15", 20270215, false, true},         {"February 16", 20260216, false, false},
        {"method missing", std::nullopt, false, false}, {"tiny screen", 20260201, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Director::instance()->reset();
        // Brings back the method that the "method missing" case removed; the tiny screen case
        // after it needs a valid date.
        platform.install();
        if (c.today) {
            platform.state.today = *c.today;
        } else {
            platform.remove("of_get_today_number");
        }
        if (c.tiny) tiny();
        EXPECT_EQ(v.of_need_show_button(), c.want);
    }
}

// A begin time of 0 means never started. The later-year case lies far past the stored end and
// still runs, so the end time does not stop the event; the date does.
TEST_F(Valentine, RunsFebruaryFiveToFifteenOfEveryYearOnceStarted) {
    struct Case {
        const char* name;
        int64_t begin;
        int64_t now;
        int64_t today;
        bool want;
    } cases[] = {
        {"never started", 0, kT0, 20260210, false},
        {"February 4", kT0, kT0, 20260204, false},
        {"February 5", kT0, kT0, 20260205, true},
        {"February 15", kT0, kT0, 20260215, true},
        {"February 16", kT0, kT0, 20260216, false},
        {"a later year, long after the window", kT0, kT0 + 400 * 86400, 20270210, true},
        {"clock set back before the start", kT0, kT0 - 1, 20260210, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.time_begin = c.begin;
        // Mirrors what a start stores: begin plus 2592000 seconds.
        v.time_end = c.begin ? c.begin + TiloValentine::kWindowSeconds : 0;
        at(c.now);
        platform.state.today = c.today;
        EXPECT_EQ(v.of_is_doing(), c.want);
    }
    // The last case left the clock one second before the start. With the start and the clock put
    // right, only the missing method can make the answer false.
    v.time_begin = kT0;
    at(kT0);
    platform.remove("of_get_today_number");
    EXPECT_FALSE(v.of_is_doing());
    platform.install();
    platform.state.today = 20260210;
    tiny();
    EXPECT_FALSE(v.of_is_doing());
}

TEST_F(Valentine, TheMapOpensTheStartOnlyBeforeTheFirstStart) {
    struct Case {
        const char* name;
        int64_t today;
        bool want;
    } cases[] = {
        {"February 4", 20260204, false},
        {"February 5", 20260205, true},
        {"February 15", 20260215, true},
        {"February 16", 20260216, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.state.today = c.today;
        EXPECT_EQ(v.of_need_start_valentine(0), c.want);
        // Before a first start both questions have the same answer; after it they part, as the
        // checks below show.
        EXPECT_EQ(v.of_can_continue(), c.want);
    }
    platform.state.today = 20260210;
    v.of_start_valentine();
    EXPECT_FALSE(v.of_need_start_valentine(0));  // the window and the running event
    EXPECT_TRUE(v.of_can_continue());
    at(kT0 - 10);  // a clock set back: the event does not run, but the window holds
    EXPECT_FALSE(v.of_is_doing());
    EXPECT_FALSE(v.of_need_start_valentine(0));
    at(kT0 + 400 * 86400);
    platform.state.today = 20270210;
    EXPECT_FALSE(v.of_need_start_valentine(0));  // it runs again by itself
    EXPECT_TRUE(v.of_can_continue());

    // v has been started, which alone would refuse a new start, so the missing method and the tiny
    // screen are tried on an unstarted object.
    TiloValentine fresh;
    platform.remove("of_get_today_number");
    EXPECT_FALSE(fresh.of_need_start_valentine(0));
    platform.install();
    platform.state.today = 20260210;
    tiny();
    EXPECT_FALSE(fresh.of_need_start_valentine(0));
    EXPECT_FALSE(fresh.of_can_continue());
}

TEST_F(Valentine, TheStartGiftIsTakenOncePerYear) {
    platform.state.today = 20260210;
    // The year is the day number without its last four digits: 20260210 gives 2026.
    EXPECT_EQ(TiloValentine::of_award_start_key(), "pub_valentine_2026_award_start");
    EXPECT_EQ(v.of_take_start_award(), TiloValentine::kStartGift);
    EXPECT_EQ(PF::read_string("pub_valentine_2026_award_start"), "true");
    // Taking the gift also starts the event, with the clock's time as its begin.
    EXPECT_EQ(v.time_begin, kT0);
    EXPECT_EQ(v.time_end, kT0 + 2592000);

    at(kT0 + 100);
    EXPECT_EQ(v.of_take_start_award(), "");
    // A refused gift does not restart the event, although the clock has moved on 100 seconds.
    EXPECT_EQ(v.time_begin, kT0);

    at(kT0 + 400 * 86400);
    platform.state.today = 20270206;
    // The new year makes a new key that holds no "true" yet, so the gift is paid again and the
    // start time moves.
    EXPECT_EQ(v.of_take_start_award(), TiloValentine::kStartGift);
    EXPECT_EQ(PF::read_string("pub_valentine_2027_award_start"), "true");
    EXPECT_EQ(v.time_begin, kT0 + 400 * 86400);

    platform.remove("of_get_today_number");
    EXPECT_EQ(TiloValentine::of_award_start_key(), "pub_valentine_0_award_start");
    tiny();
    // The method is still missing here, so the tiny screen's 2000 takes precedence over the 0 of a
    // missing date.
    EXPECT_EQ(TiloValentine::of_award_start_key(), "pub_valentine_2000_award_start");
}

// January 11 and March 14 have days of the month inside 11 to 17, so those cases fail if the month
// is not compared.
TEST_F(Valentine, DiscountPackOnDeviceDatesFebruary11To17AfterTheTwentySecondLevel) {
    struct Case {
        const char* name;
        int opened;  // index of the highest opened level
        int64_t now;
        const char* bought;  // content of the bought-pack key file
        bool want;
    } cases[] = {
        {"21st level opened", 20, noon(2026, 2, 11), "", false},
        {"22nd level opened, February 11", 21, noon(2026, 2, 11), "", true},
        {"February 17", 30, noon(2027, 2, 17), "", true},
        {"February 18", 30, noon(2026, 2, 18), "", false},
        {"February 10", 30, noon(2026, 2, 10), "", false},
        {"January 11", 30, noon(2026, 1, 11), "", false},
        {"March 14", 30, noon(2026, 3, 14), "", false},
        {"pack bought", 30, noon(2026, 2, 12), "true", false},
        {"only exactly true counts as bought", 30, noon(2026, 2, 12), "True", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened_up_to(c.opened);
        at(c.now);
        // Written in every case, so a bought pack does not carry over into the next one.
        PF::save_string(TiloValentine::kPackBoughtKey, c.bought);
        // The platform's date plays no part.
        platform.state.today = 20260601;
        EXPECT_EQ(v.of_can_buy_discount(), c.want);
    }
}

TEST_F(Valentine, SaveFileIsTwoRecordsAndLoadsBack) {
    v.of_start_valentine();
    // The two numbers differ by 2592000, and CR LF follows each record, the last one included.
    const std::string want =
        "[time_begin]1767225600[time_begin]\r\n[time_end]1769817600[time_end]\r\n";
    EXPECT_EQ(tk::read_file(writable() + kKey), want);
    TiloValentine loaded;
    loaded.of_load();
    EXPECT_EQ(loaded.time_begin, kT0);
    EXPECT_EQ(loaded.time_end, kT0 + 2592000);
    loaded.of_save();
    EXPECT_EQ(tk::read_file(writable() + kKey), want);
}

TEST_F(Valentine, ShortFileKeepsBothTimesAndMalformedNumbersReadAsZero) {
    v.time_begin = 5;
    ASSERT_TRUE(PF::save_string(kKey, "123456789"));
    v.of_load();
    // A file this short leaves the 5 in place, unlike the malformed one below, which replaces it
    // with 0.
    EXPECT_EQ(v.time_begin, 5);
    // Two kinds of damage: a value that is no number, and a value without its closing tag, whose
    // 42 is not used.
    const std::string text = "[time_begin]soon[time_begin][time_end]42";
    ASSERT_TRUE(PF::save_string(kKey, text));
    v.of_load();
    EXPECT_EQ(v.time_begin, 0);
    EXPECT_EQ(v.time_end, 0);
    // Loading does not write the zeros back over the damaged text.
    EXPECT_EQ(PF::read_string(kKey), text);
}

}  // namespace
