#pragma once
// The player's profile: social identity, the stored level records and the record of the level
// being played. Created and owned by the game manager, loaded at start-up.

#include <string>
#include <vector>

// What one level attempt did.
struct TiloUserLevelRecord {
    std::string mode = "001";
    int level = 0;
    int result = -1;  // -1 not decided yet, 0 lost, 1 won
    int continues = 0;
    int boosters_used = 0;
};

class TiloUser {
public:
    TiloUser();

    std::string save_key = "pub_user_save_file";
    std::string social_id;
    std::string social_name;
    std::string social_picture_path;
    TiloUserLevelRecord current_record;
    std::vector<TiloUserLevelRecord> records;

    // Reads the save file; a missing file keeps the values above.
    void of_load();
    void of_save();
};
