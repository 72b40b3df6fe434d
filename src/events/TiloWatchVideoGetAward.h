#pragma once
// The video chest: up to three chests a day of the device's calendar, 900 s apart, each for a
// watched video. Created and owned by the game manager, loaded at start-up; the chest dialog asks
// it what is due, pays through it and shows its countdown.

#include <cstdint>
#include <string>

// What one chest holds.
struct TiloWatchVideoGetAwardChest {
    long coins = 0;
    long bomb = 0;
    long beforesame = 0;
    long beforelineline = 0;
    long beforebombbomb = 0;
    long life_unlimited_hours = 0;
};

class TiloWatchVideoGetAward {
public:
    std::string save_key = "watch_video_get_award_box_save";
    int interval = 900;
    std::string date_key = "last_award_date";
    std::string time_key = "last_award_time";
    std::string count_key = "last_award_level";
    int last_date = 0;      // device date (YYYYMMDD) of the last chest; 0 for none
    int64_t last_time = 0;  // clock seconds of the last chest
    int count = 0;          // chests taken on last_date, 0 to 3

    // Reads the save file; when it is empty, starts from zeros and writes them.
    void of_load();
    // Reads the three fields; a missing or unreadable field keeps its value.
    void of_load_data();
    void of_save_data();
    // Zeros, unsaved.
    void of_init_data();

    // Seconds until the next chest: 0 when one is due now, -1 when all three of today are taken.
    // The first call on a later date starts the new day (count 0, chest due at once) and saves.
    long of_get_time_to_next_award();
    // Number (1 to 3) of the next chest.
    int of_get_next_award_level() const;
    // Records a chest taken now and saves.
    void on_event_player_watch_ad_finish();

    // Pays the due chest: when a chest is due now (the time to the next one is 0) records it and
    // returns its number, else returns 0 and changes nothing. A video that ends after the day's
    // third chest, or inside the wait, pays nothing.
    int of_take_award();

    // The contents of chest 1, 2 or 3 (an empty chest for any other number).
    static TiloWatchVideoGetAwardChest of_get_chest(int chest);
    // The award box text of a chest: always the same five items in the same order, zeros
    // included; chest 3's "beforelineline" is granted but not listed.
    static std::string of_get_award_string(int chest);
    // The countdown: "T" when all chests of the day are taken (time < 0), "h:mm:ss" from one
    // hour on, else "m:ss".
    static std::string of_get_time_text(long time);
};
