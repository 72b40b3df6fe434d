#pragma once
// The Christmas double-coin offer: a 48-hour window and the packs bought in it. Created and owned
// by the game manager, loaded at start-up.

#include <cstdint>
#include <string>
#include <vector>

class TiloChristmasDoubleCoin {
public:
    TiloChristmasDoubleCoin();
    virtual ~TiloChristmasDoubleCoin();

    std::string save_key = "activity_christmas_double_coin_save_file";
    int64_t window_length = 172800;
    std::vector<std::string> field_keys;
    int64_t window_begin = 0;
    int64_t window_end = 172800;
    int packs_bought = 0;

    // Reads the save file, or writes the defaults when it is empty.
    void of_load();
    // One more double-coin pack bought; saves.
    void of_add_participate_count();
    // True once a pack was bought in the window.
    bool of_is_reach_count() const;
};
