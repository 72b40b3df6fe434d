/*
 * Checks the calls that go from the game to the platform: the method name, descriptor and
 * arguments sent, and what the game makes of the answer. Tests either install a fake platform or
 * define single methods in the registry, then call the wrappers and read the recorded calls back.
 * The registry and the current page are shared static state, so table tests clear or reset the
 * registry between cases. Where the platform has no such method, the wrappers must still return a
 * usable default. The video tests also follow the saved keys and the video state that decide
 * whether a video is offered, counted or cancelled.
 */
#include "foundation/PFJava.h"

#include "engine/Director.h"
#include "foundation/PF.h"
#include "manager/TiloMagic.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"
#include "support/GameFixture.h"

#include <functional>

namespace {

using plat::Registry;

// The arguments of a call as the platform saw them: "text:a long:1 int:2".
std::string args_of(const eng::BridgeCall& call) {
    std::string out;
    for (const eng::BridgeArg& arg : call.args) {
        if (!out.empty()) out += " ";
        // Integers and longs share the number field, so the kind has to be written out too.
        // Otherwise a long sent where the descriptor asks for an int would look the same in the
        // text.
        switch (arg.kind) {
            case eng::BridgeArg::Kind::Int:
                out += "int:" + std::to_string(arg.number);
                break;
            case eng::BridgeArg::Kind::Long:
                out += "long:" + std::to_string(arg.number);
                break;
            case eng::BridgeArg::Kind::Text:
                out += "text:" + arg.text;
                break;
        }
    }
    return out;
}

class PFJavaTest : public tk::GameFixture {
protected:
    void SetUp() override {
        tk::GameFixture::SetUp();
        // The page is static and would carry over from an earlier test, where it could change the
        // name of a video counter.
        PFJava::str_cur_page.clear();
    }
    // A platform method answering a long, counting its calls.
    void define_long(const std::string& name, int64_t answer) {
        Registry::define(
            PFJava::kClassPath, name, PFJava::kLong,
            [answer](const eng::PlatformArgs&) { return eng::PlatformValue::of_long(answer); });
    }
    // 240 x 320 is the largest size that still counts as tiny; 480 x 800 is well outside it.
    void set_tiny_screen(bool tiny) {
        eng::Director::instance()->set_visible_size(tiny ? eng::Size(240, 320)
                                                         : eng::Size(480, 800));
    }
};

TEST_F(PFJavaTest, EachWrapperCallsItsMethodWithItsDescriptorAndArguments) {
    plat::FakeOrvelPub platform;
    platform.install();
    // Distinct values show a swapped position, and the negative last one shows that the sign
    // survives the trip.
    const std::array<int, 15> fifteen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -15};
    const struct {
        // The function type returns nothing, so wrappers with different results fit into one
        // table. Their answers are checked in the other tests.
        std::function<void()> call;
        const char* method;
        const char* descriptor;
        const char* args;
    } cases[] = {
        {[] { PFJava::of_set_page("freeCoins"); }, "of_set_page", "(Ljava/lang/String;)V",
         "text:freeCoins"},
        {[] { PFJava::of_vedio_can_play(); }, "of_vedio_can_play", "()J", ""},
        {[] { PFJava::of_vedio_play(); }, "of_vedio_play", "()V", ""},
        {[] { PFJava::of_static_of_SarvoAnalysis_more_log("T0H", "U:x;M:0;G:3"); },
         "of_SarvoAnalysis_more_log", "(Ljava/lang/String;Ljava/lang/String;)V",
         "text:T0H text:U:x;M:0;G:3"},
        {[] { PFJava::of_static_call_umeng_use("click_buy0099", 1, 2); }, "of_umeng_use",
         "(Ljava/lang/String;JJ)V", "text:click_buy0099 long:1 long:2"},
        {[] { PFJava::of_static_call_umeng_buy("hammer", 3, 1200); }, "of_umeng_buy",
         "(Ljava/lang/String;JJ)V", "text:hammer long:3 long:1200"},
        {[] { PFJava::of_static_call_umeng_start(12); }, "of_umeng_start", "(J)V", "long:12"},
        {[] { PFJava::of_static_call_umeng_fail(13); }, "of_umeng_fail", "(J)V", "long:13"},
        {[] { PFJava::of_static_call_umeng_succ(14, 21); }, "of_umeng_succ", "(JJ)V",
         "long:14 long:21"},
        {[] { PFJava::of_static_call_umeng_pay(499, 1, 1); }, "of_umeng_pay", "(JJJ)V",
         "long:499 long:1 long:1"},
        {[] { PFJava::of_static_call_pubfun_void("of_exit"); }, "of_exit", "()V", ""},
        {[] { PFJava::of_static_show_leaderboard(); }, "of_goole_show", "()V", ""},
        {[] { PFJava::of_static_call_submit_score(0, 12, false); },
         "of_google_submit_without_login", "(JJ)V", "long:0 long:12"},
        {[] { PFJava::of_static_call_submit_score(5, 6, true); }, "of_google_submit", "(JJ)V",
         "long:5 long:6"},
        {[] { PFJava::of_satcic_track_new_set_page("longmap"); }, "of_satcic_track_new_set_page",
         "(Ljava/lang/String;)V", "text:longmap"},
        {[fifteen] { PFJava::of_static_track_new_all_event(fifteen, "NORMAL"); },
         "of_static_track_new_all_event", "(IIIIIIIIIIIIIIILjava/lang/String;)V",
         "int:1 int:2 int:3 int:4 int:5 int:6 int:7 int:8 int:9 int:10 int:11 int:12 int:13 "
         "int:14 int:-15 text:NORMAL"},
        {[] { PFJava::of_satcic_ravik_set_level("27,001,,"); }, "of_satcic_ravik_set_level",
         "(Ljava/lang/String;)V", "text:27,001,,"},
        {[] { PFJava::of_satcic_ravik_track("u_event=level_start\r\n"); }, "of_satcic_ravik_track",
         "(Ljava/lang/String;)V", "text:u_event=level_start\r\n"},
        {[] { PFJava::of_buy("p.1000coins.99"); }, "of_money_buy1", "(Ljava/lang/String;)V",
         "text:p.1000coins.99"},
        {[] { PFJava::of_banner(); }, "of_banner", "()V", ""},
        {[] { PFJava::of_static_firebase_call(2, "save"); }, "of_static_firebase_call",
         "(ILjava/lang/String;)Ljava/lang/String;", "int:2 text:save"},
        {[] { PFJava::of_get_today_number(); }, "of_get_today_number", "()J", ""},
        {[] { PFJava::of_get_yesterday_number(); }, "of_get_yesterday_number", "()J", ""},
        {[] { PFJava::of_get_weekday(); }, "of_get_weekday", "()J", ""},
        {[] { PFJava::of_get_country(); }, "of_get_country", "()Ljava/lang/String;", ""},
        {[] { PFJava::of_get_guid_current(); }, "of_get_guid_current", "()Ljava/lang/String;", ""},
        {[] { PFJava::of_get_user_flag(); }, "of_get_user_flag", "()Ljava/lang/String;", ""},
    };
    for (const auto& c : cases) {
        // Leaves just this case's calls in the record, so a call made by an earlier case cannot
        // satisfy the checks below.
        Registry::clear_calls();
        c.call();
        // Looks the call up by method name because a wrapper may make more than one call: playing
        // a video, for instance, can also send counters.
        const eng::BridgeCall* call = Registry::last(c.method);
        // Stops the test here, since the following lines read through the pointer.
        ASSERT_NE(call, nullptr) << c.method;
        // A call is recorded even when the platform lacks the method, so its presence alone does
        // not show that the name and descriptor matched a definition.
        EXPECT_TRUE(call->found) << c.method;
        EXPECT_EQ(call->class_path, PFJava::kClassPath) << c.method;
        EXPECT_EQ(call->descriptor, c.descriptor) << c.method;
        EXPECT_EQ(args_of(*call), c.args) << c.method;
    }
}

TEST_F(PFJavaTest, MissingMethodsGiveTheDefaultsAndAreLookedUpAgainAtEveryCall) {
    // Nothing is defined on the platform side.
    EXPECT_EQ(PFJava::of_get_today_number(), 0);
    EXPECT_EQ(PFJava::of_get_weekday(), 0);
    EXPECT_EQ(PFJava::call_long("of_get_norrit_level", PFJava::kLong), 0);
    // The last argument is the answer to use when the method is missing. Without it, as in the
    // line above, the answer is 0.
    EXPECT_EQ(PFJava::call_long("of_can_show_reward_ui", PFJava::kLong, {}, 1), 1);
    EXPECT_FALSE(PFJava::call_yes("of_game_unlock_all", PFJava::kLong));
    EXPECT_FALSE(PFJava::of_vedio_can_play());
    EXPECT_EQ(PFJava::of_get_country(), "en");
    // This default is a single space and not empty text, so a caller testing for empty would take
    // it as a value.
    EXPECT_EQ(PFJava::of_get_guid_current(), " ");
    EXPECT_EQ(PFJava::of_get_user_flag(), "");
    EXPECT_EQ(PFJava::of_static_firebase_call(1, "x"), "");
    EXPECT_FALSE(PFJava::call_void("of_rate", PFJava::kVoid));
    PFJava::of_set_page("freeCoins");
    // The page is remembered on the game's side even though the platform call found no method.
    EXPECT_EQ(PFJava::str_cur_page, "freeCoins");

    // Defined later, the same call finds it: nothing was remembered from the failed lookup.
    define_long("of_get_weekday", 6);
    EXPECT_EQ(PFJava::of_get_weekday(), 6);
    // The count is 2 because the failed lookup near the start of the test is recorded as well as
    // the successful one.
    EXPECT_EQ(Registry::count("of_get_weekday"), 2u);
}

TEST_F(PFJavaTest, AYesAnswerIsExactlyOne) {
    const struct {
        bool defined;
        int64_t answer;
        bool yes;
    } cases[] = {
        {true, 1, true}, {true, 2, false}, {true, -1, false}, {true, 0, false}, {false, 1, false}};
    for (const auto& c : cases) {
        // Drops the method defined by the previous case, so that an undefined case really finds
        // nothing.
        Registry::reset();
        if (c.defined) define_long("of_vedio_can_play", c.answer);
        EXPECT_EQ(PFJava::call_yes("of_vedio_can_play", PFJava::kLong), c.yes)
            << "defined " << c.defined << " answer " << c.answer;
        // No daily cap is saved in this test, so the wrapper has to agree with the plain yes-or-no
        // call for each answer.
        EXPECT_EQ(PFJava::of_vedio_can_play(), c.yes)
            << "defined " << c.defined << " answer " << c.answer;
    }
}

TEST_F(PFJavaTest, TheDailyVideoCapBlocksOnlyTodaysDateWithTenOrMore) {
    const struct {
        const char* file;   // "ad_video_play_control"; null: no file
        bool tiny;          // screen below 241 x 321
        bool date_defined;  // "of_get_today_number" exists
        bool asks;          // "of_vedio_can_play" is asked
    } cases[] = {
        {nullptr, false, true, true},
        {"20260101,10", false, true, false},
        {"20260101,11", false, true, false},
        {"20260101,9", false, true, true},
        {"20260101,10,3", false, true, true},  // three pieces
        {"20251231,10", false, true, true},    // another date
        {"20260101,ten", false, true, true},   // a count that is no number
        {"20260101", false, true, true},
        {"", false, true, true},
        {"20260101,10", true, true, true},  // a tiny screen compares with 20000101
        {"20000101,10", true, true, false},
        {"20000101,10", true, false, false},  // and does not need the platform's date
        {"0,10", false, false, false},        // a missing date method reads as 0
        {"20260101,10", false, false, true},
    };
    // The saved text is a date and a count. With today as 20260101, "20260101,10" matches the date
    // and reaches ten, so the video is refused. "20260101,9" stays under ten and "20251231,10" is
    // another day's count, so both go on to ask the platform.
    for (const auto& c : cases) {
        Registry::reset();
        // The platform would always say yes here, so a refusal can come from nothing but the cap.
        define_long("of_vedio_can_play", 1);
        if (c.date_defined) define_long("of_get_today_number", 20260101);
        set_tiny_screen(c.tiny);
        if (c.file != nullptr) {
            PF::save_string("ad_video_play_control", c.file);
        } else {
            // Empty text reads back just like a key that was never saved, so it stands for the
            // case without a file.
            PF::save_string("ad_video_play_control", "");
        }
        const std::string label = std::string(c.file ? c.file : "(none)") +
                                  (c.tiny ? " tiny" : "") + (c.date_defined ? "" : " no date");
        EXPECT_EQ(PFJava::of_vedio_can_play(), c.asks) << label;
        // A capped video must be refused before the platform is asked, which the return value
        // alone would not show.
        EXPECT_EQ(Registry::count("of_vedio_can_play"), c.asks ? 1u : 0u) << label;
        if (c.tiny) {
            // On a tiny screen the fixed date replaces the platform's, so the date method must not
            // be called, whether it is defined or not.
            EXPECT_EQ(Registry::count("of_get_today_number"), 0u) << label;
        }
    }
}

TEST_F(PFJavaTest, VideoCountersGoOutOnlyForExactlyEnglishAndTheFirstVideoOnce) {
    plat::FakeOrvelPub platform;
    platform.install();
    // Leaves the started video without an outcome, so the state stays at 1 long enough to be
    // checked.
    platform.state.video = plat::Outcome::Wait;
    // The level and the page end up in the counter names: level 7 gives "vv_st7" and page
    // "freeCoins" gives "vv_freeCoins".
    manager().current_level = 7;
    PFJava::of_set_page("freeCoins");

    // In this order: the first counted video also sends the level it was watched at.
    const struct {
        bool country_defined;
        const char* country;
        std::vector<std::string> counters;
    } cases[] = {
        {true, "EN", {}},
        {true, "eng", {}},
        {true, "de", {}},
        {false, "", {"text:vv_freeCoins long:1 long:1", "text:vv_st7 long:1 long:1"}},
        {true, "en", {"text:vv_freeCoins long:1 long:1"}},
    };
    for (const auto& c : cases) {
        if (c.country_defined) {
            // Installing again for each of these cases brings back the country method that the
            // undefined case removes; the last case depends on it.
            platform.install();
            platform.state.country = std::string(c.country);
        } else {
            // With the method gone the country falls back to "en", so this case is counted like an
            // English one. It is also the first counted video, which is why it sends the level
            // counter and the later "en" case does not.
            platform.remove("of_get_country");
        }
        Registry::clear_calls();
        // Back to 0, so the 1 expected below must come from this case's own call.
        manager().magic->video_state = 0;
        EXPECT_TRUE(PFJava::of_vedio_play()) << c.country;
        EXPECT_EQ(manager().magic->video_state, 1) << c.country;
        // The country decides about the counters and not about the video: it plays once in every
        // case.
        EXPECT_EQ(Registry::count("of_vedio_play"), 1u) << c.country;
        std::vector<std::string> counters;
        for (const eng::BridgeCall& call : Registry::calls_of("of_umeng_use"))
            counters.push_back(args_of(call));
        EXPECT_EQ(counters, c.counters) << c.country;
    }
    // The first video is remembered in a saved key, not just in memory.
    EXPECT_EQ(PF::read_string("ib_first_video_play"), "true");
}

TEST_F(PFJavaTest, AVideoThePlatformCannotPlayIsCancelledAtOnce) {
    PFJava::of_set_page("freeCoins");
    EXPECT_FALSE(PFJava::of_vedio_play());
    // No platform is installed, so no callback could ever end the video. The state has to reach 3
    // within the call itself, or the game would be left waiting.
    EXPECT_EQ(manager().magic->video_state, 3);
}

TEST_F(PFJavaTest, APurchaseThePlatformCannotStartIsReported) {
    // Nothing is defined yet, so the purchase has no method to go to and the caller learns it from
    // the return value.
    EXPECT_FALSE(PFJava::of_buy("p.1000coins.99"));
    plat::FakeOrvelPub platform;
    platform.install();
    // Keeps the purchase open, so its product name can be read from the waiting list below.
    platform.state.purchase = plat::Outcome::Wait;
    EXPECT_TRUE(PFJava::of_buy("p.1000coins.99"));
    ASSERT_EQ(platform.waiting_purchases().size(), 1u);
    EXPECT_EQ(platform.waiting_purchases().front(), "p.1000coins.99");
}

}  // namespace
