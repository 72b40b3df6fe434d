#pragma once
// The win-streak treasure: a one-day window in which levels won in a row raise the gift tier
// (0 to 5) that the level start turns into tools on the board. Created and owned by the game
// manager, loaded once at start-up; every change is saved at once.

#include <cstdint>
#include <string>

class TiloTreasure {
public:
    static constexpr int64_t kWindowSeconds = 86400;
    // A new window can open this long after the last one ended.
    static constexpr int64_t kCoolingSeconds = 86400;
    // Below this level number the start is never offered.
    static constexpr int kFirstLevel = 20;

    std::string save_key = "pub_treasure_save_file";
    int64_t time_begin = 0;
    int64_t time_end = 0;
    int level_last_passed = -1;         // the last win counted in the window; -1 for none
    int level_succ_continue_count = 0;  // levels won in a row during the window
    int level_last_start = -1;          // the level of the most recent level start

    // The start offer is due for a player about to play this level: level 20 or later, no window
    // running, the last one ended a day ago or more, and the platform reports a weekday 1..7.
    bool of_need_start(int level) const;
    // Opens a 24-hour window from now with an empty streak; saves.
    void of_start_treasure();
    // True while now lies within [time_begin, time_end].
    bool of_is_doing() const;
    // Counts a won new level inside the window; true when this win raised the tier. Outside the
    // window nothing changes.
    bool of_pass_level(int level);
    // The current tier, 0 outside the window.
    int of_get_gift() const;
    // Breaks the streak (running window or not) and saves; the times stay.
    void of_fail();
    // Records the level of a level start; saves.
    void of_last_start_set(int level);
    // The time left as "H:MM:SS" from one hour on, else "M:SS"; "00:00" outside the window.
    std::string of_get_time_left_string() const;

    // Reads the save file; a file of fewer than 10 characters keeps the values above. A level
    // started after the last counted win was not won before the run ended, so it breaks the
    // streak.
    void of_load();
    void of_save() const;

    // The tier of a streak count: 1-2 give 1, 3-5 2, 6-9 3, 10-14 4, 15 and more 5.
    static int of_gift_of_count(int count);
};
