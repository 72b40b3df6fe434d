#pragma once
// The Christmas double-coin offer: on the configured festival dates the coin shop sells its packs
// with double coins for a 48-hour window, until one of them is bought. Created and owned by the
// game manager, loaded at start-up; asked by the map's pop-ups and the top bar's coin button, and
// told of each purchase by the wallet.

#include <cstdint>
#include <string>
#include <vector>

class TiloChristmasDoubleCoin {
public:
    TiloChristmasDoubleCoin();
    virtual ~TiloChristmasDoubleCoin();

    std::string save_key = "activity_christmas_double_coin_save_file";
    int64_t window_length = 172800;
    std::vector<std::string> field_keys;  // "time_begin", "time_end", "participate_max_count"
    int64_t window_begin = 0;
    int64_t window_end = 172800;
    int packs_bought = 0;  // double-coin packs bought in the current window

    // Reads the save file, or sets the defaults and writes them when it is empty.
    void of_load();
    // Reads the three fields; a missing or unreadable field keeps its value.
    void of_load_data();
    void of_save_data();
    // The defaults (no window yet, nothing bought), unsaved.
    void of_init_data();

    // Today's device date lies within the configured festival dates, both inclusive.
    bool of_is_match_date() const;
    // Whether the offer is due now. Inside the saved window: while no pack was bought. Outside
    // it, on a configured date: opens a new 48-hour window (count reset), saves and answers true.
    bool of_is_need_pop_activity_window();
    // True once a pack was bought in the window.
    bool of_is_reach_count() const;
    // One more double-coin pack bought; saves.
    void of_add_participate_count();
    // The time left in the window, "h:mm:ss" from one hour on, else "m:ss"; "00:00:00" from the
    // window's end on.
    std::string of_get_activity_remain_seconds_as_string() const;
    // window_begin <= now <= window_end.
    bool of_is_during_activity() const;
    // Opens a window now (count reset) and saves.
    void of_start_activity();
};
