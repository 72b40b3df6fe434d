/*
 * Answers the game's static platform calls from a settable state and sends purchase and video
 * results back through the connected entry points. One table of names and descriptors drives both
 * defining and removing the methods in the Registry, while a map by name supplies the behaviour of
 * those that need any. A started purchase or video is reported inside the call that started it or
 * set aside until it is finished or taken. The handlers point back at this object, so they must
 * leave the Registry before it is destroyed.
 */
#include "platform/FakeOrvelPub.h"

#include "engine/Clock.h"
#include "engine/Journal.h"
#include "engine/MainThread.h"
#include "platform/Registry.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>

namespace plat {
namespace {

using eng::PlatformArgs;
using eng::PlatformValue;

// Local dates of the engine's clock, shifted by whole days.
int64_t clock_date(int days) {
    // The shift relies on mktime putting out-of-range fields right: 1 March with days = -1 has day
    // 0, which becomes the last day of February, leap years included. Returns 0 when the clock or
    // a conversion fails.
    struct tm parts {};
    if (!eng::Clock::local_time(parts)) return 0;
    parts.tm_mday += days;
    parts.tm_hour = 12;  // noon: a shift across a clock change stays on the right day
    // Lets mktime work out whether summer time holds on the shifted day, rather than keep the flag
    // of the day it started from.
    parts.tm_isdst = -1;
    const time_t shifted = std::mktime(&parts);
    struct tm day {};
    if (shifted == static_cast<time_t>(-1) || !localtime_r(&shifted, &day)) return 0;
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 is 124, 2, 5 and gives 2024 *
    // 10000 + 3 * 100 + 5 = 20240305.
    return static_cast<int64_t>(day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
}

int64_t clock_weekday() {
    struct tm parts {};
    if (!eng::Clock::local_time(parts)) return 0;
    // tm_wday has Sunday as 0 and Monday as 1, so only Sunday needs moving to reach Monday 1 ..
    // Sunday 7.
    return parts.tm_wday == 0 ? 7 : parts.tm_wday;
}

// Keeps an unset text apart from an empty one: nullopt becomes the null text, while "" is still
// answered as a text.
PlatformValue text_answer(const std::optional<std::string>& text) {
    return text ? PlatformValue::of_text(*text) : PlatformValue::null_text();
}

}  // namespace

const std::vector<FakeOrvelPub::Method>& FakeOrvelPub::methods() {
    // The descriptors are JNI signatures: (JJ)V takes two longs and returns nothing, ()J returns a
    // long. Defining walks this table, not the handler map, so a handler whose name is missing
    // here is not registered. The name and descriptor must be the ones the game looks up.
    static const std::vector<Method> all = {
        // Queries.
        {"of_vedio_can_play", "()J"},
        {"of_get_today_number", "()J"},
        {"of_get_yesterday_number", "()J"},
        {"of_get_weekday", "()J"},
        {"of_get_country", "()Ljava/lang/String;"},
        {"of_get_guid_current", "()Ljava/lang/String;"},
        {"of_get_user_flag", "()Ljava/lang/String;"},
        {"of_game_unlock_all", "()J"},
        {"of_get_special_level_reward_type", "()J"},
        {"of_can_show_reward_ui", "()J"},
        {"of_get_norrit_level", "()J"},
        {"of_iconad_can_play", "()J"},
        {"of_oriad_can_play", "()J"},
        {"of_oriad_can_play_with_full", "()J"},
        {"of_more_can_play", "()J"},
        {"of_static_firebase_call", "(ILjava/lang/String;)Ljava/lang/String;"},
        // Actions with an outcome or an effect on the state.
        {"of_set_page", "(Ljava/lang/String;)V"},
        {"of_vedio_play", "()V"},
        {"of_money_buy1", "(Ljava/lang/String;)V"},
        {"of_add_norrit_level", "()V"},
        // Analytics.
        {"of_SarvoAnalysis_more_log", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"of_umeng_use", "(Ljava/lang/String;JJ)V"},
        {"of_umeng_buy", "(Ljava/lang/String;JJ)V"},
        {"of_umeng_start", "(J)V"},
        {"of_umeng_fail", "(J)V"},
        {"of_umeng_succ", "(JJ)V"},
        {"of_umeng_pay", "(JJJ)V"},
        {"of_satcic_track_new_set_page", "(Ljava/lang/String;)V"},
        {"of_static_track_new_all_event", "(IIIIIIIIIIIIIIILjava/lang/String;)V"},
        {"of_satcic_ravik_set_level", "(Ljava/lang/String;)V"},
        {"of_satcic_ravik_track", "(Ljava/lang/String;)V"},
        {"of_firebase_level_start_log", "(Ljava/lang/String;)V"},
        {"of_firebase_level_end_log", "(Ljava/lang/String;)V"},
        {"of_firebase_level_up_log", "(Ljava/lang/String;)V"},
        {"of_firebase_achievement_log", "(Ljava/lang/String;)V"},
        {"of_firebase_daily_log", "(Ljava/lang/String;)V"},
        {"of_appflyer_level_log", "(Ljava/lang/String;)V"},
        // Adverts and pages.
        {"of_iconad_show", "(JJJJ)V"},
        {"of_iconad_hide", "()V"},
        {"of_iconad_play", "()V"},
        {"of_oriad_play", "(IIII)V"},
        {"of_oriad_hide", "()V"},
        {"of_banner", "()V"},
        {"of_more", "()V"},
        {"of_rate", "()V"},
        {"of_toast", "(Ljava/lang/String;)V"},
        {"of_goole_show", "()V"},
        {"of_google_submit", "(JJ)V"},
        {"of_google_submit_without_login", "(JJ)V"},
        {"of_write_video_info", "(Ljava/lang/String;III)V"},
        {"of_write_interstitial_info", "(Ljava/lang/String;III)V"},
        {"of_offer_show", "()V"},
        // Notifications called by name, without arguments.
        {"of_show_full_ad_0", "()V"},
        {"of_show_full_ad_0_succ", "()V"},
        {"of_show_full_ad_0_fail", "()V"},
        {"of_ad_interval_failed", "()V"},
        {"of_ad_interval_pause", "()V"},
        {"of_pause_game", "()V"},
        {"of_resume_game", "()V"},
        {"of_input_age", "()V"},
        {"of_exit", "()V"},
    };
    return all;
}

FakeOrvelPub::FakeOrvelPub(std::string class_path) : class_path_(std::move(class_path)) {}

// The registered handlers hold a pointer to this object and would dangle if they outlived it.
FakeOrvelPub::~FakeOrvelPub() { uninstall(); }

void FakeOrvelPub::install() {
    define_all();
    installed_ = true;
}

void FakeOrvelPub::uninstall() {
    // Makes a second call harmless, such as the destructor's after an explicit uninstall, and
    // keeps a fake that was not installed from removing definitions another one made under the
    // same path.
    if (!installed_) return;
    for (const auto& m : methods()) Registry::remove(class_path_, m.name, m.descriptor);
    installed_ = false;
}

// The installed flag stays as it is, so a later uninstall or change of class path still covers the
// whole table, and a reinstall brings the method back.
void FakeOrvelPub::remove(const std::string& name) {
    for (const auto& m : methods())
        if (name == m.name) Registry::remove(class_path_, m.name, m.descriptor);
}

void FakeOrvelPub::set_class_path(const std::string& class_path) {
    // Saved first because uninstall clears the flag. The uninstall must also come before the path
    // changes, since it removes the methods under the path held at that moment.
    const bool was_installed = installed_;
    uninstall();
    class_path_ = class_path;
    if (was_installed) install();
}

// Reports read this when they are made, so connecting works before or after install.
void FakeOrvelPub::connect(const NativeLibrary& library) { library_ = library; }

void FakeOrvelPub::define_all() {
    // Handlers by name; a method of the table without one only records its call (the registry's
    // log has it with its arguments).
    using Handler = std::function<PlatformValue(const PlatformArgs&)>;
    // Wraps a reader of one number as a handler that ignores its arguments. The reader runs at
    // each call, not when the methods are defined.
    const auto long_of = [](std::function<int64_t()> read) -> Handler {
        return [read](const PlatformArgs&) { return PlatformValue::of_long(read()); };
    };
    // The lambdas capture the object rather than copies of its state, which is why changing a
    // field needs no reinstall.
    const std::map<std::string, Handler> handlers = {
        {"of_vedio_can_play", long_of([this] { return state.video_ready; })},
        {"of_get_today_number",
         long_of([this] { return state.today ? *state.today : clock_date(0); })},
        {"of_get_yesterday_number",
         long_of([this] { return state.yesterday ? *state.yesterday : clock_date(-1); })},
        {"of_get_weekday",
         long_of([this] { return state.weekday ? *state.weekday : clock_weekday(); })},
        {"of_get_country", [this](const PlatformArgs&) { return text_answer(state.country); }},
        {"of_get_guid_current",
         [this](const PlatformArgs&) { return text_answer(state.player_id); }},
        {"of_get_user_flag", [this](const PlatformArgs&) { return text_answer(state.user_flag); }},
        {"of_game_unlock_all", long_of([this] { return state.unlock_all; })},
        {"of_get_special_level_reward_type",
         long_of([this] { return state.special_level_reward_type; })},
        {"of_can_show_reward_ui", long_of([this] { return state.can_show_reward_ui; })},
        {"of_get_norrit_level", long_of([this] { return state.norrit_level; })},
        {"of_iconad_can_play", long_of([this] { return state.iconad_ready; })},
        {"of_oriad_can_play", long_of([this] { return state.oriad_ready; })},
        {"of_oriad_can_play_with_full", long_of([this] { return state.oriad_full_ready; })},
        {"of_more_can_play", long_of([this] { return state.more_games_ready; })},
        {"of_static_firebase_call",
         [this](const PlatformArgs&) { return text_answer(state.firebase_answer); }},
        {"of_add_norrit_level",
         [this](const PlatformArgs&) {
             // Changes the same field of_get_norrit_level answers from, so two calls starting at 0
             // make the next query return 2.
             ++state.norrit_level;
             return PlatformValue::none();
         }},
        {"of_money_buy1",
         [this](const PlatformArgs& args) {
             // A call without arguments counts as a purchase of the product "".
             const std::string product = args.empty() ? std::string() : args[0].utf8();
             switch (state.purchase) {
                 case Outcome::Succeed:
                     // Reported before the method returns, so the game's entry point runs while
                     // its own purchase call is still in progress.
                     report_ok(product.c_str());
                     break;
                 case Outcome::Fail:
                     report_fail();
                     break;
                 case Outcome::Wait:
                     waiting_purchases_.push_back(product);
                     break;
             }
             return PlatformValue::none();
         }},
        {"of_vedio_play",
         [this](const PlatformArgs&) {
             switch (state.video) {
                 case Outcome::Succeed:
                     report_ok(kVideoRewarded);
                     break;
                 case Outcome::Fail:
                     // A video that fails also goes through report_ok; only the text tells it from
                     // a rewarded one, and buyItemFail is left to purchases.
                     report_ok(kVideoCancelled);
                     break;
                 case Outcome::Wait:
                     // Waiting videos carry no id, so a count is enough where purchases need a
                     // queue.
                     ++waiting_videos_;
                     break;
             }
             return PlatformValue::none();
         }},
    };
    for (const auto& m : methods()) {
        const auto it = handlers.find(m.name);
        // The methods left without a handler all have a V descriptor, so returning no value fits
        // them. A new query added to the table needs a handler of its own.
        Handler handler = it != handlers.end()
                              ? it->second
                              : Handler([](const PlatformArgs&) { return PlatformValue::none(); });
        Registry::define(class_path_, m.name, m.descriptor, std::move(handler));
    }
}

bool FakeOrvelPub::take_purchase(std::string& product_id) {
    // When nothing waits, product_id keeps the value the caller gave it.
    if (waiting_purchases_.empty()) return false;
    product_id = waiting_purchases_.front();
    waiting_purchases_.pop_front();
    return true;
}

bool FakeOrvelPub::take_video() {
    // The count is unsigned: taking one from 0 would wrap round to a huge number of waiting
    // videos.
    if (waiting_videos_ == 0) return false;
    --waiting_videos_;
    return true;
}

bool FakeOrvelPub::finish_purchase(bool ok) {
    std::string product;
    // The purchase leaves the queue before it is reported, so one the game starts in response
    // joins behind the others and this one cannot be reported twice. With "a" and "b" waiting, a
    // call with false fails "a" and leaves "b".
    if (!take_purchase(product)) return false;
    if (ok) {
        report_ok(product.c_str());
    } else {
        report_fail();
    }
    return true;
}

bool FakeOrvelPub::finish_video(bool rewarded) {
    if (!take_video()) return false;
    report_ok(rewarded ? kVideoRewarded : kVideoCancelled);
    return true;
}

void FakeOrvelPub::report_ok(const char* product_id) const {
    // An owned copy, because the journal entry may be written on the main thread after the
    // caller's pointer has gone. Null is replaced here since a std::string cannot be built from
    // it; the entry point below still gets the original null.
    const std::string shown = product_id ? std::string(product_id) : std::string("null");
    eng::MainThread::run([shown] { eng::Journal::record("platform", "buyItemOk " + shown); });
    // Without a connected entry point the result is journalled and goes no further.
    if (library_.buy_item_ok) library_.buy_item_ok(product_id);
}

void FakeOrvelPub::report_fail() const {
    // A failure carries no product id, so the entry does not tell which purchase failed. It is
    // handed over before the entry point is called, which puts it ahead of the work that call
    // queues.
    eng::MainThread::run([] { eng::Journal::record("platform", "buyItemFail"); });
    if (library_.buy_item_fail) library_.buy_item_fail();
}

}  // namespace plat
