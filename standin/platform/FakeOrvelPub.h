#pragma once
// A ready platform side for the game's bridge class: defines every static method the game calls
// on `OrvelPub`, answering from settable state. A test makes one, installs it, sets what it needs
// and reads the calls back from the registry:
//
//     plat::FakeOrvelPub platform;
//     platform.install();
//     platform.state.country = "de";
//     platform.state.purchase = plat::Outcome::Wait;
//     ... game code runs ...
//     platform.finish_purchase(true);        // buyItemOk(product id) through the entry points
//
// Not installed (or after uninstall()) nothing is defined, so the game's defaults apply. Purchase
// and video results go to the entry points given with connect(); results always arrive through
// them, never by the game polling the fake. One fake is installed at a time.

#include "platform/NativeLibrary.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// What a started purchase or video does: report success at once, report failure (a purchase:
// buyItemFail; a video: cancelled) at once, or wait until the test finishes it.
enum class Outcome { Succeed, Fail, Wait };

class FakeOrvelPub {
public:
    // The class path the game looks the bridge class up by, unless set otherwise.
    static constexpr const char* kDefaultClassPath = "org/tilo/OrvelPub";
    // The result texts of a rewarded video.
    static constexpr const char* kVideoRewarded = "VIDEO_PLAY_SUCC";
    static constexpr const char* kVideoCancelled = "VIDEO_PLAY_CANCEL";

    // Everything the methods answer; read at each call, so a test may change it at any time.
    // A text of nullopt is answered as the platform's null text (the game reads "").
    struct State {
        // YYYYMMDD numbers and Monday 1 .. Sunday 7; unset, they follow the engine's clock
        // (local date, the day before it, the local weekday).
        std::optional<int64_t> today;
        std::optional<int64_t> yesterday;
        std::optional<int64_t> weekday;
        std::optional<std::string> country = std::string("en");
        std::optional<std::string> player_id = std::string("tilo-player-1");
        std::optional<std::string> user_flag = std::string();
        int64_t unlock_all = 0;                 // of_game_unlock_all
        int64_t special_level_reward_type = 0;  // of_get_special_level_reward_type
        int64_t can_show_reward_ui = 1;         // of_can_show_reward_ui
        int64_t video_ready = 1;                // of_vedio_can_play
        int64_t iconad_ready = 0;               // of_iconad_can_play
        int64_t oriad_ready = 0;                // of_oriad_can_play
        int64_t oriad_full_ready = 0;           // of_oriad_can_play_with_full
        int64_t more_games_ready = 0;           // of_more_can_play
        int64_t norrit_level = 0;               // of_get_norrit_level; of_add_norrit_level adds 1
        std::optional<std::string> firebase_answer = std::string();  // of_static_firebase_call
        Outcome purchase = Outcome::Succeed;                         // of_money_buy1
        Outcome video = Outcome::Succeed;                            // of_vedio_play
    };

    // One method the fake defines.
    struct Method {
        const char* name;
        const char* descriptor;
    };
    // Every method, in a fixed order: queries, actions, analytics, adverts and pages, the
    // notifications called by name.
    static const std::vector<Method>& methods();

    explicit FakeOrvelPub(std::string class_path = kDefaultClassPath);
    ~FakeOrvelPub();
    FakeOrvelPub(const FakeOrvelPub&) = delete;
    FakeOrvelPub& operator=(const FakeOrvelPub&) = delete;

    // Defines every method under the class path (again, after a remove).
    void install();
    // Removes every method under the class path.
    void uninstall();
    bool installed() const { return installed_; }
    // Removes one method (by name, whatever its descriptor) so its default can be tested.
    void remove(const std::string& name);

    // Moves the fake to another class path (reinstalling it there when installed).
    void set_class_path(const std::string& class_path);
    const std::string& class_path() const { return class_path_; }

    // Where results go: the game's native entry points.
    void connect(const NativeLibrary& library);

    // Purchases (product ids) and videos started while their outcome was Wait, oldest first.
    const std::deque<std::string>& waiting_purchases() const { return waiting_purchases_; }
    size_t waiting_videos() const { return waiting_videos_; }
    // Reports the oldest waiting purchase: buyItemOk(its id) or buyItemFail(). False when none
    // waits.
    bool finish_purchase(bool ok);
    // Reports the oldest waiting video as rewarded or cancelled. False when none waits.
    bool finish_video(bool rewarded);
    // Takes the oldest waiting purchase / video without reporting it (the caller reports it, from
    // another thread for instance); false when none waits.
    bool take_purchase(std::string& product_id);
    bool take_video();

    // The entry points themselves, safe from any thread: the journal's "platform" entry is made
    // on the main thread, just before the game's own work that the entry point queues.
    void report_ok(const char* product_id) const;
    void report_fail() const;

    State state;

private:
    void define_all();

    std::string class_path_;
    bool installed_ = false;
    NativeLibrary library_;
    std::deque<std::string> waiting_purchases_;
    size_t waiting_videos_ = 0;
};

}  // namespace plat
