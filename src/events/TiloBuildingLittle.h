#pragma once
// The building task: a one-day window in which wins grow the building and open three boxes.
// Created and owned by the game manager, loaded at start-up.

#include <cstdint>
#include <string>
#include <vector>

class TiloBuildingLittle {
public:
    TiloBuildingLittle();

    std::string role_name = "snowman";
    int64_t time_begin = 0;
    int64_t time_end = 0;
    int64_t time_next_task_begin = 0;
    int64_t level_begin = 10;
    int64_t level_passed = 0;
    std::vector<int64_t> thresholds;
    std::vector<std::string> rewards;

    // Reads "pub_save_TiloBuildingLittle_1"; a missing or short file keeps the values above.
    void of_load_data();
    // Now within [time_begin, time_end] and fewer than 12 wins counted.
    bool of_is_in_task() const;
};
