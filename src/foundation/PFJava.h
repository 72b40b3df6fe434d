#pragma once
// The calls into the platform side's bridge class. Every call looks its static method up again
// (class, name and type descriptor) through the engine's native bridge; a method that cannot be
// found is skipped and the caller goes on with its default: nothing for a call without result, 0
// for a long, the method's own default for a text. A long answer to a yes/no question means yes
// only when it is exactly 1. Nothing waits for the platform: long-running calls (a purchase, a
// video) return at once and their outcome comes back through the native entry points.
//
// Static operations only; main thread only.

#include "engine/Bridge.h"

#include <array>
#include <cstdint>
#include <string>

class PFJava {
public:
    // The platform path of the bridge class.
    static const char* const kClassPath;
    // Descriptors used by more than one call.
    static const char* const kVoid;  // "()V"
    static const char* const kLong;  // "()J"
    static const char* const kText;  // "()Ljava/lang/String;"

    // The page tag last given to of_set_page.
    static std::string str_cur_page;

    // ---- The calling rule, one helper per result type ----------------------------------------
    // Every call into the bridge class goes through one of these.

    // A call without result; false when the method could not be found.
    static bool call_void(const std::string& method, const std::string& descriptor,
                          const eng::BridgeArgs& args = {});
    // A long answer; fallback (0 unless said) when the method could not be found.
    static int64_t call_long(const std::string& method, const std::string& descriptor,
                             const eng::BridgeArgs& args = {}, int64_t fallback = 0);
    // A yes/no question answered as a long: yes only for exactly 1; a missing method is no.
    static bool call_yes(const std::string& method, const std::string& descriptor,
                         const eng::BridgeArgs& args = {});
    // A text answer as UTF-8; fallback when the method could not be found.
    static std::string call_text(const std::string& method, const std::string& descriptor,
                                 const eng::BridgeArgs& args, const std::string& fallback);

    // ---- Queries several places make ---------------------------------------------------------
    // Dates as YYYYMMDD (0 when missing); weekday 1..7, 6 and 7 the weekend (0 when missing).
    static int64_t of_get_today_number();
    static int64_t of_get_yesterday_number();
    static int64_t of_get_weekday();
    // Country code ("en" when missing), player id (" " when missing), user flag ("" when
    // missing).
    static std::string of_get_country();
    static std::string of_get_guid_current();
    static std::string of_get_user_flag();
    // Today as the date-bound features see it: 20000101 on a tiny screen (below 241 x 321
    // points, both), without asking the platform; else of_get_today_number().
    static int64_t of_get_today_number_or_tiny();
    // The visible size is below 241 points wide and below 321 points high.
    static bool is_tiny_screen();

    // ---- Rewarded videos ---------------------------------------------------------------------
    // Names the offer page of the next video; the tag is kept even when the platform lacks the
    // method.
    static void of_set_page(const std::string& page);
    // A video is ready: the daily cap in "ad_video_play_control" is not reached and the platform
    // answers exactly 1.
    static bool of_vedio_can_play();
    // Starts a video: the wallet's video state becomes 1 (playing), the first-video counters are
    // sent for English players, then the platform plays it. When the platform cannot play it the
    // state becomes 3 (cancelled) at once, so a dialog polling for the outcome is not left
    // waiting for ever; false then.
    static bool of_vedio_play();

    // ---- Purchases ---------------------------------------------------------------------------
    // Starts the store purchase of a product id; false when the platform has no purchase method,
    // so the caller can treat the purchase as failed.
    static bool of_buy(const std::string& product_id);

    // ---- Analytics (fire and forget) ---------------------------------------------------------
    static void of_static_of_SarvoAnalysis_more_log(const std::string& code,
                                                    const std::string& payload);
    static void of_static_call_umeng_use(const std::string& name, int64_t a, int64_t b);
    static void of_static_call_umeng_buy(const std::string& name, int64_t a, int64_t b);
    static void of_static_call_umeng_start(int64_t level);
    static void of_static_call_umeng_fail(int64_t level);
    static void of_static_call_umeng_succ(int64_t level, int64_t used);
    static void of_static_call_umeng_pay(int64_t a, int64_t b, int64_t c);
    static void of_satcic_track_new_set_page(const std::string& page);
    static void of_static_track_new_all_event(const std::array<int, 15>& values,
                                              const std::string& name);
    static void of_satcic_ravik_set_level(const std::string& text);
    static void of_satcic_ravik_track(const std::string& record);
    // Returns the platform's text; "" when the method is missing.
    static std::string of_static_firebase_call(int kind, const std::string& text);

    // ---- Notifications and pages -------------------------------------------------------------
    // An argument-less notification by method name ("of_exit", "of_pause_game", ...).
    static void of_static_call_pubfun_void(const std::string& name);
    static void of_static_show_leaderboard();
    // flag true: "of_google_submit", false: "of_google_submit_without_login"; a, then b.
    static void of_static_call_submit_score(int64_t a, int64_t b, bool flag);
    static void of_banner();
};
