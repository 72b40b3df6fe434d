#pragma once
// The Christmas package offer: a seven-day window. Created and owned by the game manager, loaded
// at start-up.

#include <cstdint>
#include <string>
#include <vector>

class TiloChristmasPackage {
public:
    TiloChristmasPackage();
    virtual ~TiloChristmasPackage();

    std::string save_key = "activity_christmas_package_save_file";
    int64_t window_length = 604800;
    std::vector<std::string> field_keys;
    int64_t window_begin = 0;
    int64_t window_end = 604800;

    // Reads the save file, or writes the defaults when it is empty.
    void of_load();
};
