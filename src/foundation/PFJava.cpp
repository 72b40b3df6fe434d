#include "foundation/PFJava.h"

#include "engine/Director.h"
#include "foundation/PF.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

const char* const PFJava::kClassPath = "org/tilo/OrvelPub";
const char* const PFJava::kVoid = "()V";
const char* const PFJava::kLong = "()J";
const char* const PFJava::kText = "()Ljava/lang/String;";

std::string PFJava::str_cur_page;

namespace {

constexpr char kTextArg[] = "(Ljava/lang/String;)V";
constexpr char kNameLongLong[] = "(Ljava/lang/String;JJ)V";
// Daily cap of rewarded videos, written by the platform side as "YYYYMMDD,count".
constexpr char kVideoCapKey[] = "ad_video_play_control";
constexpr long kVideoCap = 10;
constexpr int64_t kTinyScreenDate = 20000101;

// The class every call names, made once: a bridge call takes it as a string, and the game
// makes several calls on every booster use and level event.
const std::string& class_path() {
    static const std::string path = PFJava::kClassPath;
    return path;
}

// A method name or descriptor as the bridge takes it, made once: the calls below run on every
// booster use, level event or save of the day's task.
#define TILO_BRIDGE_TEXT(text)                  \
    ([]() -> const std::string& {               \
        static const std::string made = (text); \
        return made;                            \
    }())

}  // namespace

bool PFJava::call_void(const std::string& method, const std::string& descriptor,
                       const eng::BridgeArgs& args) {
    return eng::Bridge::call_void(class_path(), method, descriptor, args);
}

int64_t PFJava::call_long(const std::string& method, const std::string& descriptor,
                          const eng::BridgeArgs& args, int64_t fallback) {
    return eng::Bridge::call_long(class_path(), method, descriptor, args).value_or(fallback);
}

bool PFJava::call_yes(const std::string& method, const std::string& descriptor,
                      const eng::BridgeArgs& args) {
    const std::optional<int64_t> answer =
        eng::Bridge::call_long(class_path(), method, descriptor, args);
    return answer.has_value() && *answer == 1;
}

std::string PFJava::call_text(const std::string& method, const std::string& descriptor,
                              const eng::BridgeArgs& args, const std::string& fallback) {
    return eng::Bridge::call_text(class_path(), method, descriptor, args).value_or(fallback);
}

int64_t PFJava::of_get_today_number() {
    return call_long(TILO_BRIDGE_TEXT("of_get_today_number"), TILO_BRIDGE_TEXT(kLong));
}

int64_t PFJava::of_get_yesterday_number() { return call_long("of_get_yesterday_number", kLong); }

int64_t PFJava::of_get_weekday() { return call_long("of_get_weekday", kLong); }

std::string PFJava::of_get_country() { return call_text("of_get_country", kText, {}, "en"); }

std::string PFJava::of_get_guid_current() {
    return call_text(TILO_BRIDGE_TEXT("of_get_guid_current"), TILO_BRIDGE_TEXT(kText), {}, " ");
}

std::string PFJava::of_get_user_flag() { return call_text("of_get_user_flag", kText, {}, ""); }

bool PFJava::is_tiny_screen() {
    const eng::Size size = eng::Director::instance()->visible_size();
    return size.width < 241 && size.height < 321;
}

int64_t PFJava::of_get_today_number_or_tiny() {
    return is_tiny_screen() ? kTinyScreenDate : of_get_today_number();
}

void PFJava::of_set_page(const std::string& page) {
    str_cur_page = page;
    call_void("of_set_page", kTextArg, {page});
}

bool PFJava::of_vedio_can_play() {
    // Only an exact "today,count" with a count of 10 or more blocks; anything else asks.
    const std::vector<std::string> pieces = PF::spilt(PF::read_string(kVideoCapKey), ",");
    if (pieces.size() == 2) {
        const std::string today = PF::tostring(of_get_today_number_or_tiny());
        if (pieces[0] == today && PF::to_long(pieces[1]) >= kVideoCap) return false;
    }
    return call_yes("of_vedio_can_play", kLong);
}

bool PFJava::of_vedio_play() {
    TiloMagic* wallet = g != nullptr ? g->magic.get() : nullptr;
    if (wallet != nullptr) wallet->video_state = 1;
    if (of_get_country() == "en") {
        of_static_call_umeng_use("vv_" + str_cur_page, 1, 1);
        // The first video of the installation is counted once, with the level it was watched at.
        if (PF::read_string("ib_first_video_play") != "true") {
            const int64_t level = g != nullptr ? g->current_level : 0;
            of_static_call_umeng_use("vv_st" + PF::tostring(level), 1, 1);
            PF::save_string("ib_first_video_play", "true");
        }
    }
    if (call_void("of_vedio_play", kVoid)) return true;
    // No video will report back: cancel at once rather than leave the dialog polling.
    if (wallet != nullptr) wallet->video_state = 3;
    return false;
}

bool PFJava::of_buy(const std::string& product_id) {
    return call_void("of_money_buy1", kTextArg, {product_id});
}

void PFJava::of_static_of_SarvoAnalysis_more_log(const std::string& code,
                                                 const std::string& payload) {
    call_void(TILO_BRIDGE_TEXT("of_SarvoAnalysis_more_log"),
              TILO_BRIDGE_TEXT("(Ljava/lang/String;Ljava/lang/String;)V"), {code, payload});
}

void PFJava::of_static_call_umeng_use(const std::string& name, int64_t a, int64_t b) {
    call_void(TILO_BRIDGE_TEXT("of_umeng_use"), TILO_BRIDGE_TEXT(kNameLongLong), {name, a, b});
}

void PFJava::of_static_call_umeng_buy(const std::string& name, int64_t a, int64_t b) {
    call_void("of_umeng_buy", kNameLongLong, {name, a, b});
}

void PFJava::of_static_call_umeng_start(int64_t level) {
    call_void("of_umeng_start", "(J)V", {level});
}

void PFJava::of_static_call_umeng_fail(int64_t level) {
    call_void("of_umeng_fail", "(J)V", {level});
}

void PFJava::of_static_call_umeng_succ(int64_t level, int64_t used) {
    call_void("of_umeng_succ", "(JJ)V", {level, used});
}

void PFJava::of_static_call_umeng_pay(int64_t a, int64_t b, int64_t c) {
    call_void("of_umeng_pay", "(JJJ)V", {a, b, c});
}

void PFJava::of_satcic_track_new_set_page(const std::string& page) {
    call_void("of_satcic_track_new_set_page", kTextArg, {page});
}

void PFJava::of_static_track_new_all_event(const std::array<int, 15>& values,
                                           const std::string& name) {
    // Sized once for the fifteen numbers and the name: growing it for the name copied them all.
    eng::BridgeArgs args;
    args.reserve(values.size() + 1);
    args.insert(args.end(), values.begin(), values.end());
    args.emplace_back(name);
    call_void(TILO_BRIDGE_TEXT("of_static_track_new_all_event"),
              TILO_BRIDGE_TEXT("(IIIIIIIIIIIIIIILjava/lang/String;)V"), args);
}

void PFJava::of_satcic_ravik_set_level(const std::string& text) {
    call_void("of_satcic_ravik_set_level", kTextArg, {text});
}

void PFJava::of_satcic_ravik_track(const std::string& record) {
    // The record is long: copied once into the arguments, not into a list and then again.
    eng::BridgeArgs args;
    args.reserve(1);
    args.emplace_back(record);
    call_void(TILO_BRIDGE_TEXT("of_satcic_ravik_track"), TILO_BRIDGE_TEXT(kTextArg), args);
}

std::string PFJava::of_static_firebase_call(int kind, const std::string& text) {
    return call_text("of_static_firebase_call", "(ILjava/lang/String;)Ljava/lang/String;",
                     {kind, text}, "");
}

void PFJava::of_static_call_pubfun_void(const std::string& name) { call_void(name, kVoid); }

void PFJava::of_static_show_leaderboard() { call_void("of_goole_show", kVoid); }

void PFJava::of_static_call_submit_score(int64_t a, int64_t b, bool flag) {
    call_void(flag ? "of_google_submit" : "of_google_submit_without_login", "(JJ)V", {a, b});
}

void PFJava::of_banner() { call_void("of_banner", kVoid); }
