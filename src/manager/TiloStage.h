#pragma once
// The level list of one mode with the player's progress in it. The list comes from the stage
// list asset "screen/stages_" + mode id (level files in play order, groups, boss levels); the
// progress lives in the key file "vexo_tilo_save2_" + mode id, one line per level. The game
// manager owns one at a time, for the current mode, and replaces it at each mode change.
//
// Levels are addressed by index (0-based position in the list) or by level number (1-based, as
// the groups and the manager's current level count them): level number n is the level at index
// n - 1. Every operation says which it takes.

#include <cstdint>
#include <string>
#include <vector>

// One level of the list and its progress.
struct TiloStagePoint {
    std::string file_name;  // level file as the stage list names it
    int64_t level_no = 1;   // counted over the stage lines that carry a file name
    bool opened = false;
    int64_t stars = 0;  // 0..3
    int64_t best_score = 0;
    int64_t extra_count = 0;  // carried through the save; nothing reads it
    bool extra_flag = false;  // carried through the save; nothing reads it
    int64_t play_count = 0;
    float x = 100.0f;  // the level's button on the map, laid out by the map
    float y = 100.0f;

    // Opened with a best score above 0.
    bool is_passed() const { return opened && best_score > 0; }
    // "level_locked.png" when closed, else "level_star1.png" .. "level_star3.png" by stars,
    // "level_star0.png" otherwise.
    std::string of_get_stage_a_tex() const;
    // -1 when closed, else the stars when 1..3, else 0.
    int of_get_stage_a_status() const;
};

// A range of consecutive levels shown as one group on the map (level numbers, both inclusive).
struct TiloStageGroup {
    bool opened = false;  // set from the list and whenever one of its levels is open; never cleared
    int64_t first_level = 1;
    int64_t last_level = 36;
    int64_t star_need = 0;  // stars needed to open the first level after the group
    std::string tex_opened;
    std::string tex_locked;
    std::string title_tex;
    std::string back_tex;
    int64_t star_sum = 0;  // stars won in the group's levels
    int64_t star_max = 0;  // 3 per level of the group that exists in the list

    bool holds(int64_t level) const { return first_level <= level && level <= last_level; }
    // tex_opened while open, else tex_locked.
    std::string of_get_tex() const;
};

class TiloStage {
public:
    static constexpr const char* kSavePrefix = "vexo_tilo_save2_";

    std::vector<TiloStagePoint> points;
    std::vector<TiloStageGroup> groups;
    std::string boss_list;  // "," + the boss section + ","
    bool from_menu = true;  // nothing reads it
    bool new_open = false;  // a win opened a closed level; the map shows the unlock and clears it
    bool new_open_played = false;  // nothing reads it
    int64_t new_open_index = -1;   // nothing reads it
    int64_t group_selected = 0;
    int64_t group_selected_first = 0;
    int64_t group_selected_last = 0;

    // Fills boss_list, points and groups from the stage list's text; called once per object.
    void of_init(const std::string& text);
    // Applies the progress save of the manager's mode. A save of 9 characters or fewer is ignored;
    // a line that is not well formed (fields, numbers, flags) is skipped whole, so it never
    // changes a level; stars are kept within 0..3.
    void of_load_stage();
    // Rewrites the whole progress save. Each line names its level by its place in the list, so a
    // stage line without a file name never makes two lines name one level.
    void of_save_stage() const;
    // The save text of the list as it stands (what of_save_stage writes).
    std::string of_get_save_text() const;
    // Applies a save text (what of_load_stage reads).
    void of_apply_save_text(const std::string& text);
    // Recomputes each group's opened flag, star_sum and star_max.
    void of_refresh_group_info();
    // Selects the last group holding the level number; the selection stays when none holds it.
    void of_refresh_group_selected_by_level(int level);

    // Opens the level at the index and saves: 1 when it was closed, else 0 (also off the list).
    int of_open_level(int index);
    // Index of the last opened level; 0 when none is open or the list is empty.
    int of_get_opened_index_max() const;
    // Index of the last passed level; -1 when none.
    int of_get_passed_index_max() const;
    // The passed maximum + 1, at most the last index; -1 for an empty list.
    int of_get_next_index_max() const;
    // Whether the level at the index may be opened (the group gate).
    bool of_can_open_next(int64_t index) const;
    // The highest opened level number inside the selected group; 1 when none.
    int64_t of_get_current_group_max_level_opened() const;
    // "background/back_game" + index of the first group holding the level (0 when none) + ".jpg".
    std::string of_get_game_back_tex_by_level(int level) const;
    // 1-based number of the first group holding the level; 1 when none.
    int64_t of_get_current_group_by_level(int64_t level) const;
    // back_tex of the selected group, or the default background when the selection is off.
    std::string of_get_game_back_tex() const;
    // title_tex of the selected group, or the default title when the selection is off.
    std::string of_get_game_title_tex() const;
    // The level's place inside the first group holding it; the level number itself when none.
    std::string of_get_game_level_string_by_level(int64_t level) const;
    // 1-based number of the first group holding the level as text; "" when none.
    std::string of_get_game_group_string_by_level(int64_t level) const;
    int64_t of_get_star_count_all() const;
    bool of_is_boss_stage(int64_t level) const;

    // The level at an index, or null off the list.
    TiloStagePoint* of_point(int64_t index);
    const TiloStagePoint* of_point(int64_t index) const;
    int of_count() const { return static_cast<int>(points.size()); }

private:
    // The first group holding the level, or -1.
    int first_group_of(int64_t level) const;
};
