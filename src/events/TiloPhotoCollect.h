#pragma once
// The photo album: pieces of one photo at a time, awarded after wins and placed by the player.
// Created and owned by the game manager, loaded at start-up.

#include <string>
#include <vector>

class TiloPhotoCollect {
public:
    TiloPhotoCollect();

    std::string save_key = "pub_photocollect_save_file";
    std::vector<std::string> photo_candidates;
    std::vector<std::string> started_photos;
    std::vector<std::string> collected_pieces;
    std::vector<std::string> placed_pieces;
    std::string current_photo;

    // Reads the save file; a missing file keeps the values above.
    void of_load();
};
