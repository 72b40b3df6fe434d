#pragma once
// The side mode: sets of five levels from the side-mode stage list, one set per 48-hour window.
// Created and owned by the game manager, loaded at start-up.

#include <cstdint>
#include <string>
#include <vector>

class TiloThirdModelDataChangeHandler;

class TiloThirdModel {
public:
    TiloThirdModel();
    virtual ~TiloThirdModel();

    std::string save_key = "third_model_save_file";
    int set_limit = 1;
    int set_length = 5;
    int64_t window_length = 172800;
    std::vector<std::string> field_keys;
    int64_t window_start = 0;
    std::vector<std::string> current_set;
    int current_index = 0;
    int sets_completed = 0;
    int highest_won = 0;
    std::vector<std::string> pool;
    TiloThirdModelDataChangeHandler* listener = nullptr;  // not owned

    // Builds the level pool from "screen/stages_003", then loads or sets up the progress.
    void of_load();
};
