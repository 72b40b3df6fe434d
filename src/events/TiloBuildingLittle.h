#pragma once
// The building task: a one-day window in which every first win of a level counts one step; the
// building grows one stage every two steps and the 2nd, 6th and 12th step each open a box.
// Created and owned by the game manager, loaded once at start-up; every change is saved at once.

#include <cstdint>
#include <string>
#include <vector>

class TiloBuildingLittle {
public:
    TiloBuildingLittle();

    static constexpr const char* kSaveKey = "pub_save_TiloBuildingLittle_1";
    static constexpr int64_t kWindowSeconds = 86400;
    // The next task may start this long after a start ...
    static constexpr int64_t kNextTaskSeconds = 259200;
    // ... or this long after the last step, when that comes first.
    static constexpr int64_t kNextAfterDoneSeconds = 86400;
    static constexpr int64_t kSteps = 12;
    // The level scene offers the task from this level number on.
    static constexpr int kFirstLevel = 30;

    std::string role_name = "snowman";  // the thing built; also the folder of its grow effect
    int64_t time_begin = 0;
    int64_t time_end = 0;
    int64_t time_next_task_begin = 0;
    int64_t level_begin = 10;  // the highest opened level at the start; saved, read by nothing
    int64_t level_passed = 0;  // steps counted in the window
    std::vector<int64_t> thresholds;   // step counts that open a box
    std::vector<std::string> rewards;  // the reward string of each threshold

    // A new task is due: its start time has come and the platform reports a weekday 1..7.
    bool of_need_open_task() const;
    // Opens a 24-hour window from now with no step counted; saves. Always true.
    bool of_open_new_task(long level);
    // Counts one step inside the window and saves; the reward string of the threshold reached,
    // else "". Outside the window nothing changes.
    std::string of_add_level_passed();
    // Now within [time_begin, time_end] and fewer than 12 steps counted.
    bool of_is_in_task() const;
    // The time left as "H:MM:SS" from one hour on, else "M:SS"; "" outside the window.
    std::string of_get_left_time() const;

    // Reads "pub_save_TiloBuildingLittle_1"; a file of 9 characters or fewer keeps the values
    // above.
    void of_load_data();
    void of_save_data() const;

    // The box (0 to 2) that opens at this step count; -1 for none.
    int of_box_of_steps(int64_t steps) const;
    // True while now lies within [time_begin, time_end].
    bool of_is_in_window() const;
};
