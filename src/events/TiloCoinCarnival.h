#pragma once
// The coin carnival: a seven-claim coin pack. The first claim is the purchase of its store row,
// each later one, one per new device date, gives free coins. Kept in a dictionary file in the
// writable directory. Created and owned by the game manager, loaded at start-up; the top bar asks
// whether it runs, the carnival dialog claims through it and the wallet counts the purchase.

#include <cstdint>
#include <string>
#include <vector>

class TiloCoinCarnival {
public:
    TiloCoinCarnival();
    virtual ~TiloCoinCarnival();

    // The store row of the pack, and the date a new file starts from.
    static constexpr int kStoreRow = 34;
    static constexpr const char* kFirstDate = "20001212";

    int claim_limit = 7;
    std::string file_name = "tilo_coin_carnival_progress.plist";
    // "tilo_coin_carnival_bought", "tilo_coin_carnival_count", "tilo_coin_carnival_date"
    std::vector<std::string> keys;
    bool bought = false;          // set together with the first counted claim
    int claims = 0;               // claims taken, the purchase included, 0 to 7
    std::string last_claim_date;  // device date YYYYMMDD of the last claim

    // Reads the dictionary file when it is in the writable directory; otherwise starts from the
    // defaults and writes them. An unreadable file keeps the defaults and is left as it is.
    void of_load();
    // Reads the three entries; a missing or unreadable entry keeps its value.
    void of_load_data();
    void of_save_data();
    // Not bought, no claim, the first date; unsaved.
    void of_init_data();

    // The carnival is offered: while the pack is not bought, and after that while claims are
    // left and the last claim lies before today.
    bool of_activity_available() const;
    int of_get_reward_times() const;
    // Counts one claim dated today when claims are left and the last claim lies before today;
    // otherwise does nothing. So it counts at most once per date.
    void of_plus_reward_times();
    // The device date as YYYYMMDD.
    std::string of_get_today_date() const;

    // Counts the pack's purchase as the first claim, for the wallet's handler of the store row:
    // when the pack is not yet counted as bought, counts as of_plus_reward_times does and answers
    // true; once it is counted, does nothing and answers false. The dialog that sees the same
    // purchase end calls it again harmlessly.
    bool of_claim_purchase();
    // Takes today's free claim: when the pack is bought and a daily claim is due (claims 1 to 6,
    // last claim before today) counts it and answers the coins it gives (1000 for claims two to
    // six, 2500 for the seventh), which the caller grants; 0 and nothing counted otherwise.
    int64_t of_take_daily_claim();
    // The coins and the reward text of the next daily claim by the claims counted so far: 1000
    // and "coin_big,1000" after one to five claims, 2500 and "coin_big,2500" after six; 0 and ""
    // otherwise (no purchase yet, or every claim taken).
    int64_t of_get_daily_claim_coins() const;
    std::string of_get_daily_claim_reward() const;

private:
    std::string path() const;
};
