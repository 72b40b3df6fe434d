#pragma once
// The event tracker: the level text and one record per level event (start, win, loss, retry,
// exit, booster use, coin spending) for the platform side's second analytics channel. It keeps
// what the records need: the last level started (saved), the boosters used and seconds played
// in the current level, the events running on the map and the screen the player is on. Created
// and owned by the game manager; its save is loaded at the first home-screen build.

#include <cstdint>
#include <string>

class TiloRavikTrack {
public:
    static constexpr const char* kSaveKey = "TiloRavikTrack_savedata";
    // The names whose use sends "level_use_magic", each between commas.
    static constexpr const char* kTrackedNames =
        ",beforesame,beforebombbomb,beforelineline,same,bomb,hammer,goon_coin,goon_jump,"
        "goon_video,";

    int64_t il_max_level = 0;   // highest level number started in mode "001"
    int64_t il_last_level = 0;  // level number of the last level started, any mode
    std::string is_last_model = "001";
    std::string is_last_level_version;
    std::string magic_use = "false";  // "true" once a use was recorded in the current level
    std::string magic_all;            // names recorded in the current level, each + ","
    std::string activity;             // events running at the level start, each + ","
    int64_t track_time_used = 0;      // seconds played in the current level scene
    std::string page = "home";        // "home", "longmap" or "gaming"

    // The save: four tagged fields (the two levels, the mode and the version).
    void of_save_track_info() const;
    // Reads the save; missing fields give 0 and empty texts (an empty mode included).
    void of_load_track_info();

    // Records the level the manager has just set up, sends the level text, saves, clears the
    // per-level fields and rebuilds the running events.
    void of_start_level();
    // Rebuilds the names of the running events.
    void of_reset_activity_info();
    // Records a used booster or continue; the tracked names also send "level_use_magic".
    void of_add_magic_used(const std::string& name);

    // The holdings: lives, then the six boosters in a fixed order, each item ending with ";".
    std::string of_get_magic_left() const;
    // The head every record starts with.
    std::string of_get_pub_string(const std::string& event) const;
    // The level text: level, mode and version, each followed by ",".
    std::string of_get_level_text() const;

    void of_track_start();
    void of_track_succ();
    void of_track_fail();
    void of_track_pause_retry();
    void of_track_pause_exit();
    void of_track_magic_use(const std::string& name);
    // "level_use_coin": coins spent on what is named; the count is not sent.
    void of_track_coin_use(const std::string& name, int64_t count, int64_t coins);

private:
    // of_get_magic_left() and of_get_pub_string() appended to out.
    void append_magic_left(std::string& out) const;
    void append_pub_string(std::string& out, const std::string& event) const;
    // The lines of "level_fail", "level_retry" and "level_exit" after the head.
    std::string of_get_end_lines() const;
};
