#pragma once
// The six achievement ladders (stars, levels, videos, boosters and the two milestone-box lists).
// Created empty by the game manager; the lists are rebuilt from "screen/achievement" whenever a
// screen needs them, never at start-up.

#include <cstdint>
#include <string>
#include <vector>

// One row of a ladder: a target and the reward that paying it applies.
class TiloAchievementOne {
public:
    explicit TiloAchievementOne(int64_t id) : id(id) {}

    int64_t id = 0;
    int64_t target = 10;
    int64_t from = 1;
    int64_t progress = 0;
    std::string item = "same";
    int64_t count = 1;
    bool awarded = false;
    std::string reward;
};

class TiloAchievement {
public:
    std::vector<TiloAchievementOne> star_list;
    std::vector<TiloAchievementOne> level_list;
    std::vector<TiloAchievementOne> ad_list;
    std::vector<TiloAchievementOne> magicused_list;
    std::vector<TiloAchievementOne> succ_box_list;
    std::vector<TiloAchievementOne> succ_box_002_list;
};
