#pragma once
// The daily task: one goal picked per calendar day, the day's progress toward all four kinds of
// goal, and the ladder of star gifts. Created and owned by the game manager, loaded once per run.

#include <cstdint>
#include <vector>

// One rung of the star-gift ladder.
class TiloTaskStarGiftOne {
public:
    TiloTaskStarGiftOne(int64_t star_count, int64_t count_1, int64_t count_2, int64_t count_3,
                        int64_t count_4, int64_t count_5, int64_t count_6);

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

    // Restores today's task and the star-gift flags; missing files keep the values above.
    void of_load();
};
