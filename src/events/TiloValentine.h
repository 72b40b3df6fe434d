#pragma once
// The Valentine event's window. Created and owned by the game manager, loaded at start-up.

#include <cstdint>
#include <string>

class TiloValentine {
public:
    std::string save_key = "pub_valentine_save_file";
    int64_t time_begin = 0;
    int64_t time_end = 0;

    // Reads the save file; a missing file keeps the values above.
    void of_load();
};
