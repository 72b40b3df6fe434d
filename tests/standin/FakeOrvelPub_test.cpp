/*
 * Drives FakeOrvelPub the way the game reaches the platform: a call goes through Bridge by class
 * path, method name and descriptor, and is looked up in the shared Registry. Methods are found
 * only between install and uninstall, and their answers come from platform.state, which a test may
 * change at any moment after installing. Results of purchases and videos travel the other way,
 * through the callbacks that the fixture connects before each test. Those callbacks run at once,
 * while the matching journal lines wait until the main thread is drained.
 */
#include "platform/FakeOrvelPub.h"
#include "engine/Bridge.h"
#include "engine/Clock.h"
#include "engine/Journal.h"
#include "engine/MainThread.h"
#include "platform/Registry.h"
#include "testkit/TestKit.h"

#include <cstring>

namespace {

using eng::Bridge;
using eng::BridgeArgs;
using plat::FakeOrvelPub;
using plat::Outcome;
using plat::Registry;

constexpr const char* kPath = FakeOrvelPub::kDefaultClassPath;

// Arguments that fit a descriptor: 1 for every int and long, "x" for every text.
BridgeArgs args_for(const std::string& d) {
    // The loop starts at 1 to pass the opening bracket and ends at the closing one, so the return
    // type adds no argument. For "(ILjava/lang/String;)V" it adds 1 for the I, adds "x" at the L,
    // jumps to the semicolon and stops at the bracket. Without that jump, a capital I, J or L
    // inside a class name would count as a further argument.
    BridgeArgs args;
    for (size_t i = 1; i < d.size() && d[i] != ')'; ++i) {
        if (d[i] == 'I') args.push_back(1);
        if (d[i] == 'J') args.push_back(int64_t{1});
        if (d[i] == 'L') {
            args.push_back("x");
            i = d.find(';', i);
        }
    }
    return args;
}

// Calls a method as its descriptor says; true when it was found.
bool call(const FakeOrvelPub::Method& m, const std::string& class_path = kPath) {
    // The last character of the descriptor is the return type: V for nothing, J for a long. A text
    // type ends in a semicolon and falls through to call_text.
    const std::string d = m.descriptor;
    const BridgeArgs args = args_for(d);
    if (d.back() == 'V') return Bridge::call_void(class_path, m.name, d, args);
    if (d.back() == 'J') return Bridge::call_long(class_path, m.name, d, args).has_value();
    return Bridge::call_text(class_path, m.name, d, args).has_value();
}

// A missing method gives -999, a number no test here expects, so it can't pass for a real answer
// such as 0 or -1.
int64_t ask(const char* name) { return Bridge::call_long(kPath, name, "()J").value_or(-999); }

// The marker keeps a missing method apart from one that was found and answered with empty or null
// text, which both come back as "".
std::string ask_text(const char* name) {
    return Bridge::call_text(kPath, name, "()Ljava/lang/String;").value_or("<missing>");
}

class FakeOrvelPubTest : public tk::Fresh {
protected:
    // The callbacks are filled in before connect, so the platform never gets a library without
    // them.
    void SetUp() override {
        tk::Fresh::SetUp();
        // Building a std::string from a null pointer is undefined, so a null id is recorded as a
        // visible marker instead.
        library.buy_item_ok = [this](const char* id) { oks.push_back(id ? id : "<null>"); };
        library.buy_item_fail = [this] { ++fails; };
        platform.connect(library);
    }

    FakeOrvelPub platform;
    plat::NativeLibrary library;
    // Purchases and videos share this list, because both report success through buy_item_ok; the
    // order of entries is the order of the reports.
    std::vector<std::string> oks;
    int fails = 0;
};

// The names are a minimum: the fake may define more, and of_static_firebase_call is one it has
// beyond them. Lookup goes by exact text, so the odd spellings must stay as they are.
TEST_F(FakeOrvelPubTest, EveryMethodIsDefinedWhenInstalledAndMissingOtherwise) {
    const char* listed[] = {"of_set_page",
                            "of_vedio_can_play",
                            "of_vedio_play",
                            "of_money_buy1",
                            "of_get_today_number",
                            "of_get_yesterday_number",
                            "of_get_weekday",
                            "of_get_country",
                            "of_get_guid_current",
                            "of_get_user_flag",
                            "of_game_unlock_all",
                            "of_get_special_level_reward_type",
                            "of_can_show_reward_ui",
                            "of_SarvoAnalysis_more_log",
                            "of_umeng_use",
                            "of_umeng_buy",
                            "of_umeng_start",
                            "of_umeng_fail",
                            "of_umeng_succ",
                            "of_umeng_pay",
                            "of_satcic_track_new_set_page",
                            "of_static_track_new_all_event",
                            "of_satcic_ravik_set_level",
                            "of_satcic_ravik_track",
                            "of_firebase_level_start_log",
                            "of_firebase_level_end_log",
                            "of_firebase_level_up_log",
                            "of_firebase_achievement_log",
                            "of_firebase_daily_log",
                            "of_appflyer_level_log",
                            "of_add_norrit_level",
                            "of_get_norrit_level",
                            "of_iconad_can_play",
                            "of_iconad_show",
                            "of_iconad_hide",
                            "of_oriad_can_play",
                            "of_oriad_can_play_with_full",
                            "of_oriad_hide",
                            "of_banner",
                            "of_more_can_play",
                            "of_more",
                            "of_rate",
                            "of_toast",
                            "of_goole_show",
                            "of_google_submit_without_login",
                            "of_write_video_info",
                            "of_write_interstitial_info",
                            "of_show_full_ad_0",
                            "of_show_full_ad_0_succ",
                            "of_show_full_ad_0_fail",
                            "of_ad_interval_failed",
                            "of_ad_interval_pause",
                            "of_pause_game",
                            "of_resume_game",
                            "of_input_age",
                            "of_exit"};
    for (const char* name : listed) {
        bool known = false;
        for (const auto& m : FakeOrvelPub::methods())
            known = known || std::strcmp(m.name, name) == 0;
        EXPECT_TRUE(known) << name;
    }

    platform.state.purchase = Outcome::Wait;  // keep the entry points quiet
    platform.state.video = Outcome::Wait;
    for (const auto& m : FakeOrvelPub::methods())
        EXPECT_FALSE(call(m)) << "before install: " << m.name;
    platform.install();
    // Equal sizes show that every method got its own entry and that nothing else is registered.
    EXPECT_EQ(Registry::size(), FakeOrvelPub::methods().size());
    for (const auto& m : FakeOrvelPub::methods()) EXPECT_TRUE(call(m)) << m.name << m.descriptor;
    platform.uninstall();
    EXPECT_EQ(Registry::size(), 0u);
    for (const auto& m : FakeOrvelPub::methods())
        EXPECT_FALSE(call(m)) << "after uninstall: " << m.name;

    // Each call is in the log with its arguments, found or not.
    EXPECT_EQ(Registry::calls().size(), 3 * FakeOrvelPub::methods().size());
    // The last of_toast call was made after uninstall, so finding "x" here shows that even a call
    // that found no method keeps its arguments.
    const eng::BridgeCall* toast = Registry::last("of_toast");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->args[0].text, "x");
}

TEST_F(FakeOrvelPubTest, QueriesAnswerFromTheState) {
    platform.install();
    auto& s = platform.state;
    EXPECT_EQ(ask_text("of_get_country"), "en");
    EXPECT_EQ(ask_text("of_get_user_flag"), "");
    EXPECT_EQ(ask("of_can_show_reward_ui"), 1);
    EXPECT_EQ(ask("of_vedio_can_play"), 1);

    // Pairs each query with the state field behind it, so that one loop can write the field and
    // ask for it back.
    const struct {
        const char* method;
        int64_t* field;
    } longs[] = {
        {"of_vedio_can_play", &s.video_ready},
        {"of_game_unlock_all", &s.unlock_all},
        {"of_get_special_level_reward_type", &s.special_level_reward_type},
        {"of_can_show_reward_ui", &s.can_show_reward_ui},
        {"of_get_norrit_level", &s.norrit_level},
        {"of_iconad_can_play", &s.iconad_ready},
        {"of_oriad_can_play", &s.oriad_ready},
        {"of_oriad_can_play_with_full", &s.oriad_full_ready},
        {"of_more_can_play", &s.more_games_ready},
    };
    for (const auto& c : longs) {
        // The 2 and the -1 show that the number is passed through as it is and not reduced to yes
        // or no.
        for (const int64_t v : {int64_t{0}, int64_t{1}, int64_t{2}, int64_t{-1}}) {
            *c.field = v;
            EXPECT_EQ(ask(c.method), v) << c.method;
        }
    }

    // An empty optional stands for a null text from the platform, which an empty string could not
    // express.
    const struct {
        const char* method;
        std::optional<std::string>* field;
    } texts[] = {
        {"of_get_country", &s.country},
        {"of_get_guid_current", &s.player_id},
        {"of_get_user_flag", &s.user_flag},
    };
    for (const auto& c : texts) {
        *c.field = "M";
        EXPECT_EQ(ask_text(c.method), "M") << c.method;
        *c.field = std::nullopt;
        EXPECT_EQ(ask_text(c.method), "") << c.method << ": null arrives as empty text";
        EXPECT_TRUE(Registry::last(c.method)->null_text);
    }
    s.firebase_answer = "saved";
    // Comparing with an optional checks two things at once: that the method was found, and what it
    // answered.
    EXPECT_EQ(Bridge::call_text(kPath, "of_static_firebase_call",
                                "(ILjava/lang/String;)Ljava/lang/String;", {1, "x"}),
              std::optional<std::string>("saved"));

    Bridge::call_void(kPath, "of_add_norrit_level", "()V");
    Bridge::call_void(kPath, "of_add_norrit_level", "()V");
    // This overwrites whatever the two calls above left, so only the last call counts: 3 + 1 = 4.
    s.norrit_level = 3;
    Bridge::call_void(kPath, "of_add_norrit_level", "()V");
    EXPECT_EQ(ask("of_get_norrit_level"), 4);
}

TEST_F(FakeOrvelPubTest, DatesFollowTheClockUntilSet) {
    // Dates are packed as year * 10000 + month * 100 + day, so 1 January 2026 is 20260101.
    platform.install();
    // 2026-01-01 is a Thursday.
    EXPECT_EQ(ask("of_get_today_number"), 20260101);
    // Yesterday is worked out on the calendar, not by subtracting from the packed number, which
    // would give 20260100.
    EXPECT_EQ(ask("of_get_yesterday_number"), 20251231);
    EXPECT_EQ(ask("of_get_weekday"), 4);
    // 2026-03-01 10:00 UTC, a Sunday, the day after the end of February.
    eng::Clock::set(eng::Clock::kStart + 59 * 86400 + 36000);
    // January's 31 days and February's 28 make the 59 days added to the start, which leads to 1
    // March.
    EXPECT_EQ(ask("of_get_today_number"), 20260301);
    EXPECT_EQ(ask("of_get_yesterday_number"), 20260228);
    // Weekdays run from Monday as 1, so Sunday is 7 and not 0.
    EXPECT_EQ(ask("of_get_weekday"), 7);

    // Once set, a field wins over the clock. A 0 counts as set, and a weekday of 9 comes back
    // without a range check.
    platform.state.today = 20251224;
    platform.state.yesterday = 0;
    platform.state.weekday = 9;
    EXPECT_EQ(ask("of_get_today_number"), 20251224);
    EXPECT_EQ(ask("of_get_yesterday_number"), 0);
    EXPECT_EQ(ask("of_get_weekday"), 9);
}

TEST_F(FakeOrvelPubTest, PurchasesAndVideosReportThroughTheEntryPointsAsTheStateSays) {
    platform.install();
    const auto buy = [](const char* id) {
        Bridge::call_void(kPath, "of_money_buy1", "(Ljava/lang/String;)V", {id});
    };
    const auto play = [] { Bridge::call_void(kPath, "of_vedio_play", "()V"); };

    buy("coins_1");  // succeeds by default
    platform.state.purchase = Outcome::Fail;
    buy("coins_2");
    platform.state.purchase = Outcome::Wait;
    buy("coins_3");
    buy("coins_4");
    play();  // rewarded by default
    // A failed video still reports through buy_item_ok, with VIDEO_PLAY_CANCEL as its id, so it
    // does not raise fails; the single failure counted below is coins_2.
    platform.state.video = Outcome::Fail;
    play();
    platform.state.video = Outcome::Wait;
    play();
    EXPECT_EQ(oks, (std::vector<std::string>{"coins_1", "VIDEO_PLAY_SUCC", "VIDEO_PLAY_CANCEL"}));
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(platform.waiting_purchases(), (std::deque<std::string>{"coins_3", "coins_4"}));
    EXPECT_EQ(platform.waiting_videos(), 1u);

    // Waiting purchases finish oldest first: coins_3 fails, coins_4 succeeds, and the third call
    // returns false because none is left.
    EXPECT_TRUE(platform.finish_purchase(false));
    EXPECT_TRUE(platform.finish_purchase(true));
    EXPECT_FALSE(platform.finish_purchase(true));
    EXPECT_TRUE(platform.finish_video(true));
    EXPECT_FALSE(platform.finish_video(true));
    EXPECT_EQ(oks, (std::vector<std::string>{"coins_1", "VIDEO_PLAY_SUCC", "VIDEO_PLAY_CANCEL",
                                             "coins_4", "VIDEO_PLAY_SUCC"}));
    EXPECT_EQ(fails, 2);

    // The journal shows the reports once the main thread has run.
    EXPECT_TRUE(eng::Journal::texts("platform").empty());
    // The callbacks have already filled oks by now, but the journal lines are written only when
    // this runs the queued main-thread work.
    eng::MainThread::drain();
    EXPECT_EQ(
        eng::Journal::texts("platform"),
        (std::vector<std::string>{"buyItemOk coins_1", "buyItemFail", "buyItemOk VIDEO_PLAY_SUCC",
                                  "buyItemOk VIDEO_PLAY_CANCEL", "buyItemFail", "buyItemOk coins_4",
                                  "buyItemOk VIDEO_PLAY_SUCC"}));
}

TEST_F(FakeOrvelPubTest, ARemovedMethodAloneIsMissing) {
    platform.install();
    platform.remove("of_can_show_reward_ui");
    EXPECT_FALSE(Bridge::call_long(kPath, "of_can_show_reward_ui", "()J").has_value());
    EXPECT_EQ(ask("of_get_weekday"), 4);
    // Installing again without uninstalling first puts the removed method back.
    platform.install();
    EXPECT_EQ(ask("of_can_show_reward_ui"), 1);
}

TEST_F(FakeOrvelPubTest, TheClassPathIsASettingAndOnlyItFindsTheMethods) {
    platform.install();
    // Changing the path while installed moves the methods at once: the old path stops finding them
    // and no second install is needed.
    platform.set_class_path("com/other/OrvelPub");
    EXPECT_FALSE(Bridge::call_long(kPath, "of_get_weekday", "()J").has_value());
    EXPECT_EQ(Bridge::call_long("com/other/OrvelPub", "of_get_weekday", "()J"), 4);
    platform.uninstall();
    EXPECT_FALSE(Bridge::call_long("com/other/OrvelPub", "of_get_weekday", "()J").has_value());
}

TEST_F(FakeOrvelPubTest, DestroyingAnInstalledFakeLeavesNothingDefined) {
    {
        // The fixture's own platform outlives the test body and is not installed here, so a local
        // fake is needed to see what its destructor does.
        FakeOrvelPub scoped;
        scoped.install();
        // Without this check, the zero below would also hold if install had registered nothing.
        EXPECT_GT(Registry::size(), 0u);
    }
    EXPECT_EQ(Registry::size(), 0u);
    EXPECT_FALSE(Bridge::call_text(kPath, "of_get_country", "()Ljava/lang/String;").has_value());
}

}  // namespace
