#pragma once
// The player's profile: social identity, the stored level records and the record of the level
// being played. Created and owned by the game manager, loaded at start-up and written by the
// level result panel at the end of every level.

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
    // Kept in memory only: the level start resets it and play updates it, nothing stores it.
    TiloUserLevelRecord current_record;
    std::vector<TiloUserLevelRecord> records;

    // Reads the save file; one of 9 characters or fewer keeps the values above. Record lines of
    // fewer than five fields are skipped; the rest are appended to the records held.
    void of_load();
    // Writes the social fields and the records as four tagged fields.
    void of_save() const;

    // The text of the save file.
    std::string of_get_save_text() const;

    // Cloud save and restore of the main map's progress and the wallet through the platform
    // side; nothing calls them. Both do nothing outside mode "001" or without a stage list.
    // The save sends the last passed level, the coins, the second currency, the six owned
    // boosters and the total paid.
    void of_save_user_procress() const;
    // A restored last passed level beyond the local one opens the levels up to it (within the
    // list) with three stars; the coins and the total paid keep the larger value, the second
    // currency and the boosters take the restored ones; then the progress and the wallet save.
    void of_restore_user_procress() const;
};
