#pragma once
// The video chest: up to three chests a day, 900 s apart, each for a watched video. Created and
// owned by the game manager, loaded at start-up.

#include <cstdint>
#include <string>

class TiloWatchVideoGetAward {
public:
    std::string save_key = "watch_video_get_award_box_save";
    int interval = 900;
    std::string date_key = "last_award_date";
    std::string time_key = "last_award_time";
    std::string count_key = "last_award_level";
    int last_date = 0;
    int64_t last_time = 0;
    int count = 0;

    // Reads the save file, or writes the defaults when it is empty.
    void of_load();
};
