#pragma once
// The daily task: one goal picked per calendar day, the day's progress toward all four kinds of
// goal, and the ladder of star gifts. Created and owned by the game manager, loaded once per run;
// the level play and the result panel raise the counters and save. Nothing shows or reads it.

#include <cstdint>
#include <string>
#include <vector>

// One rung of the star-gift ladder: the stars at which it is reached and six reward counts.
class TiloTaskStarGiftOne {
public:
    TiloTaskStarGiftOne(int64_t star_count, int64_t count_1, int64_t count_2, int64_t count_3,
                        int64_t count_4, int64_t count_5, int64_t count_6);

    // How many of the six counts are above 0.
    int get_count_over_zero() const;

    int64_t star_count = 0;
    int64_t count_1 = 0;
    int64_t count_2 = 0;
    int64_t count_3 = 0;
    int64_t count_4 = 0;
    int64_t count_5 = 0;
    int64_t count_6 = 0;
    bool awarded = false;
};

class TiloTask {
public:
    // The key file of the star-gift flags, and the prefix of each day's file (+ YYYYMMDD).
    static constexpr const char* kStarGiftKey = "star_gift_award";
    static constexpr const char* kDayKeyPrefix = "today_task_";

    // All counters 0, the award not taken, the fixed 17-rung ladder; reads nothing.
    TiloTask();

    int64_t today_target_play = 0;
    int64_t today_target_succ = 0;
    int64_t today_target_use_magic = 0;
    int64_t today_target_3star = 0;
    int64_t today_real_play = 0;
    int64_t today_real_succ = 0;
    int64_t today_real_use_magic = 0;
    int64_t today_real_3star = 0;
    bool today_have_award = false;
    std::vector<TiloTaskStarGiftOne> star_gifts;

    // Restores the star-gift flags and today's task. A day file missing or shorter than 10
    // characters starts a new day: one goal is drawn and both files are written at once.
    void of_load();
    // Writes the star-gift flags and today's task under today's date, taken afresh.
    void of_save() const;
    // The first rung not yet awarded; -1 when all are. The stars are not looked at.
    int of_get_star_gift_index(int64_t stars) const;

    // The day file's key for today: 20000101 on a tiny screen, else the platform's date (0 when
    // the platform cannot tell).
    static std::string of_get_today_key();
};
