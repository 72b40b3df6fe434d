#pragma once
// The Christmas package offer: a one-time bundle sold for a seven-day window that opens on the
// configured festival dates once the player has opened enough levels. Created and owned by the
// game manager, loaded at start-up; asked by the map's pop-ups. The purchase itself is remembered
// by the wallet in the engine's key/value store.

#include <cstdint>
#include <string>
#include <vector>

class TiloChristmasPackage {
public:
    TiloChristmasPackage();
    virtual ~TiloChristmasPackage();

    // The key/value entry the wallet sets once the package is bought.
    static constexpr const char* kBoughtKey = "bought_christams_package";
    // The package opens only once a level beyond this index (from 0) is open.
    static constexpr int64_t kOpenedIndexNeeded = 20;

    std::string save_key = "activity_christmas_package_save_file";
    int64_t window_length = 604800;
    std::vector<std::string> field_keys;  // "time_begin", "time_end"
    int64_t window_begin = 0;
    int64_t window_end = 604800;

    // Reads the save file, or sets the defaults and writes them when it is empty.
    void of_load();
    // Reads the two fields; a missing or unreadable field keeps its value.
    void of_load_data();
    void of_save_data();
    // The defaults (no window yet), unsaved.
    void of_init_data();

    // Today's device date lies within the configured package dates, both inclusive.
    bool of_is_match_date() const;
    // Whether the package is due, with the highest opened level index of the current stage list:
    // never once bought; inside the saved window always; otherwise, on a configured date with an
    // opened index above 20, opens a seven-day window, saves and answers true.
    bool of_is_need_pop_activity_window(int64_t opened_index_max);
    // window_begin <= now <= window_end.
    bool of_is_during_activity() const;
    // Opens a window now and saves.
    void of_start_activity();
};
