#pragma once
// The level list of one mode with the player's progress in it. The game manager owns one at a
// time, for the current mode, and replaces it at each mode change.

#include <cstdint>
#include <string>
#include <vector>

// One level of the list and its progress.
struct TiloStagePoint {
    std::string file_name;
    int64_t level_no = 1;
    bool opened = false;
    int64_t stars = 0;
    int64_t best_score = 0;
    int64_t extra_count = 0;
    bool extra_flag = false;
    int64_t play_count = 0;
    float x = 100.0f;
    float y = 100.0f;
};

// A range of consecutive levels shown as one group on the map.
struct TiloStageGroup {
    bool opened = false;
    int64_t first_level = 1;
    int64_t last_level = 36;
    int64_t star_need = 0;
    std::string tex_opened;
    std::string tex_locked;
    std::string title_tex;
    std::string back_tex;
    int64_t star_sum = 0;
    int64_t star_max = 0;
};

class TiloStage {
public:
    std::vector<TiloStagePoint> points;
    std::vector<TiloStageGroup> groups;
    std::string boss_list;
    bool from_menu = true;
    bool new_open = false;
    bool new_open_played = false;
    int64_t new_open_index = -1;
    int64_t group_selected = 0;
    int64_t group_selected_first = 0;
    int64_t group_selected_last = 0;
};
