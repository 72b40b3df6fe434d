#pragma once
// The six achievement ladders (stars, levels, videos, boosters and the two milestone-box lists),
// read from the asset "screen/achievement", with their paid flags and three progress counters in
// key files. Created empty by the game manager; the lists are rebuilt whenever a screen needs
// them, never at start-up. The manager pays a row (TiloManager::of_achievement_award_do).

#include <cstdint>
#include <string>
#include <vector>

// One row of a ladder: a target and the reward that paying it applies.
class TiloAchievementOne {
public:
    explicit TiloAchievementOne(int64_t id) : id(id) {}
    // Parses one asset line: "target,item,count" (more fields ignored), or "target::reward"
    // (anything after a second "::" ignored). Any other line keeps the defaults and pays nothing.
    TiloAchievementOne(int64_t id, const std::string& line);

    int64_t id = 0;        // position in its list
    int64_t target = 10;   // progress needed (for the milestone boxes: the level number)
    int64_t from = 1;      // first progress value of the row's range
    int64_t progress = 0;  // the progress given to the last rebuild
    std::string item = "same";
    int64_t count = 1;
    bool awarded = false;
    std::string reward;  // reward string that paying applies; empty pays nothing
};

class TiloAchievement {
public:
    static constexpr const char* kAsset = "screen/achievement";
    // Progress counters, one key file each holding a decimal number.
    static constexpr const char* kCountStars = "pub_save_key_achieve_count_stars_new";
    static constexpr const char* kCountAd = "pub_save_key_achieve_count_ad";
    static constexpr const char* kCountMagicUsed = "pub_save_key_achieve_count_magicused";

    std::vector<TiloAchievementOne> star_list;
    std::vector<TiloAchievementOne> level_list;
    std::vector<TiloAchievementOne> ad_list;
    std::vector<TiloAchievementOne> magicused_list;
    std::vector<TiloAchievementOne> succ_box_list;
    std::vector<TiloAchievementOne> succ_box_002_list;

    // Rebuilds all six lists: the three counters give the progress of "star", "ad" and
    // "magicused", the level progress that of "level" and both milestone-box lists.
    void of_reset_data(int64_t level_progress);
    // Rebuilds one list from its asset section and its paid flags. A section without a usable
    // line gives one default row (target 100, one "same").
    void of_load(const std::string& kind, int64_t progress, std::vector<TiloAchievementOne>& list);
    // A counter's value; 0 when its file is missing, empty or not a number.
    static int64_t of_load_key(const std::string& key);
    // Adds 1 to a counter file (a missing or non-numeric one becomes 1).
    static void of_add_key(const std::string& key);
    // Writes the paid flags of all six lists.
    void of_save() const;
    // Writes the paid flags of one list: "true," or "false," per row.
    static void of_save(const std::string& kind, const std::vector<TiloAchievementOne>& list);

    // The current row of a kind: the first one not yet paid, else the last one. "ad", "star",
    // "level", "succ_box" and "magicused" select their lists; any other kind the "succ_box_002"
    // list. Null while that list is empty (before the first rebuild): the caller then has
    // nothing to show or pay.
    TiloAchievementOne* of_get_last(const std::string& kind);
    static TiloAchievementOne* of_get_last(std::vector<TiloAchievementOne>& list);

    // The list a kind selects, by the rule of of_get_last.
    std::vector<TiloAchievementOne>& of_get_list(const std::string& kind);
};
