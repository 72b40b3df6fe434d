#pragma once
// The side mode (mode "003"): sets of five levels taken in order from the side mode's own stage
// list, offered during a 48-hour window that opens on listed dates and on Saturdays. Decides the
// window, the current set and its next level, applies each result and keeps it all in one key
// file. Created and owned by the game manager, loaded at start-up; used by the top bar and the
// side-mode screens, one of which listens to it.

#include <cstdint>
#include <string>
#include <vector>

class TiloThirdModelDataChangeHandler;

class TiloThirdModel {
public:
    TiloThirdModel();
    virtual ~TiloThirdModel();

    std::string save_key = "third_model_save_file";
    int set_limit = 1;               // sets that may be completed in one window
    int set_length = 5;              // levels in one set
    int64_t window_length = 172800;  // 48 hours
    // "last_open_time", "current_level_index", "level_filename_set", "pass_count",
    // "max_level_so_far"
    std::vector<std::string> field_keys;
    int64_t window_start = 0;              // clock seconds; 0 before the first window
    std::vector<std::string> current_set;  // level files of the current set, in play order
    int current_index = 0;                 // position in the set of the level to play next
    int sets_completed = 0;                // in the current window, 0 or 1
    int highest_won = 0;                   // highest pool index won so far
    // Every level file of the side-mode stage list, named as the list names it (relative to the
    // asset roots); the set and the save name levels the same way.
    std::vector<std::string> pool;
    // For each pool entry, its index in the side-mode stage list (the level start takes it).
    std::vector<int> pool_stage_index;
    TiloThirdModelDataChangeHandler* listener = nullptr;  // not owned

    // Builds the pool from "screen/stages_003", then reads the save (writing the default save
    // when there is none, or when it fails its checks). A set entry that is no longer in the pool
    // gives a new set from the highest level won.
    void of_load();
    // Writes the default save: no window, the first five pool entries, every counter 0.
    void of_init_data();
    // Reads the save; true when every value passed its check. On a failed check the default
    // save is written and held instead, so the set always holds its levels and the index lies
    // inside it; except when only the window's start lies ahead of the clock (the device clock
    // set back): then the set and its progress are kept and the window starts at the stored
    // start. A set entry saved as a full asset path (older saves) reads as its pool name.
    bool of_load_data();
    void of_save_data();

    // window_start <= now <= window_start + 48 hours.
    bool of_is_during_activity() const;
    // The window's last second, window_start + 48 hours, held at the largest clock value.
    int64_t window_end() const;
    // The set limit of the window is reached.
    bool of_is_reach_accomplish_limit() const;
    // Today is listed in "config/third_model_config", or the platform reports Saturday.
    bool of_is_need_start_activity() const;
    // Opens a window now with no set completed; saves. The set and its index go on.
    void of_start_activity();
    // The pool index of the level to play next; -1 when the set's entry is not in the pool.
    int of_get_start_index() const;
    // The index in the side-mode stage list of the level to play next, which the level start
    // takes. When the set's entry is not in the pool, the set is first built again from the
    // highest level won (index 0, saved); -1 only when the pool is empty.
    int of_get_start_stage_index();
    // Sets the side mode's next level up in the manager (mode "003", that level, result -1 for
    // "playing") and replaces the running scene with a new level scene; no lives are tested or
    // taken. False when no level can start: the manager is then left as it was for the level
    // and the scene stays.
    bool of_start_game();
    // Applies the result of a side-mode level, saves and tells the listener: a win moves to the
    // next level, or completes the set (next set built) at its fifth; a loss restarts the set.
    void of_level_finish_callback(bool won);
    // Builds the next set from the highest level won: that level and the ones after it, the
    // places past the end of the pool filled with distinct random other levels while any is left.
    void of_generate_small_levels();
    // The time left in the window, "h:mm:ss" from one hour on, else "m:ss"; empty once it ended.
    std::string of_get_activity_remian_time_as_string() const;

    // Set levels a complete set holds with this pool: five, or the whole pool when it is smaller.
    size_t of_get_set_size() const;
    // The pool name of a saved set entry: a name as it stands; a full path (as older saves hold
    // them) as the pool entry whose asset it is, else as the pool entry it ends with; a path
    // that fits no pool entry as it stands.
    std::string of_get_pool_name(const std::string& entry) const;

private:
    enum class SaveCheck { kPassed, kStartAhead, kFailed };
    // Reads the save's values, stopping at the first that fails its check; the window's start
    // lying ahead of the clock is noted and the reading goes on.
    SaveCheck read_save(const std::string& text);
    // The save's text for the values held now.
    std::string save_text() const;
};
