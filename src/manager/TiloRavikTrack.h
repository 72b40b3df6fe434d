#pragma once
// The event tracker: the level text and one record per level event for the platform side's
// second analytics channel. Created and owned by the game manager; its save is loaded at the
// first home-screen build.

#include <cstdint>
#include <string>

class TiloRavikTrack {
public:
    int64_t il_max_level = 0;
    int64_t il_last_level = 0;
    std::string is_last_model = "001";
    std::string is_last_level_version;
    std::string magic_use = "false";
    std::string magic_all;
    std::string activity;
    int64_t track_time_used = 0;
    std::string page = "home";

    // Reads "TiloRavikTrack_savedata"; a missing file keeps the values above.
    void of_load_track_info();
};
