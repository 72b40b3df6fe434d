#pragma once
// The coin-carnival pack: one purchase and six daily claims after it, kept in a dictionary file.
// Created and owned by the game manager, loaded at start-up.

#include <string>
#include <vector>

class TiloCoinCarnival {
public:
    TiloCoinCarnival();
    virtual ~TiloCoinCarnival();

    int claim_limit = 7;
    std::string file_name = "tilo_coin_carnival_progress.plist";
    std::vector<std::string> keys;
    bool bought = false;
    int claims = 0;
    std::string last_claim_date;

    // Reads the dictionary file from the writable directory, or writes the defaults.
    void of_load();
};
