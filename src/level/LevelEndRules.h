#pragma once
// Pure rules of a level's end that the level scene's hub applies: what a bought continue gives
// and the end-of-level "T09" record.

#include <cstdint>
#include <string>

// Moves left after a continue: 5 when 4 or fewer were left, else unchanged.
int64_t goon_moves_left(int64_t moves_left);
// Seconds left after a continue on a timed level: at least 21, never above the level's total.
int64_t goon_time_left(int64_t time_left, int64_t time_total);

// The fields of the end-of-level record.
struct LevelEndRecord {
    std::string player = " ";  // the platform's player id; " " when missing
    bool side_mode = false;    // mode "003"
    int64_t level = 0;         // level number, or the side mode's index in its set
    int64_t seconds = 0;       // whole seconds since the board was set up
    int64_t moves_used = 0;
    bool passed = false;
    int64_t score = 0;
    bool first_play = false;  // the stage list's play count of the level is below 2
};
// "U:id;M:0;G:g;D:d;T:t;P:p;S:s;F:f" (M:1 in the side mode). The score is clamped into the
// field's 32 bits, so a score past 2^31 reads as the highest value, never as a negative one.
std::string level_end_record_payload(const LevelEndRecord& record);
