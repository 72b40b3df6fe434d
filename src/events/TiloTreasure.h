#pragma once
// The win-streak treasure: a one-day window in which levels won in a row raise the gift tier.
// Created and owned by the game manager, loaded at start-up.

#include <cstdint>
#include <string>

class TiloTreasure {
public:
    std::string save_key = "pub_treasure_save_file";
    int64_t time_begin = 0;
    int64_t time_end = 0;
    int level_last_passed = -1;
    int level_succ_continue_count = 0;  // levels won in a row during the window
    int level_last_start = -1;

    // Reads the save file; a missing or short file keeps the values above.
    void of_load();
    // True while now lies within [time_begin, time_end].
    bool of_is_doing() const;
};
