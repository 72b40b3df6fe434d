#pragma once
// The player's wallet: coins, the second currency, lives and unlimited-life time, the prize-wheel
// time, the boosters, the charge-ring settings of the current level, the store rows and the
// purchase and video states. One instance, created and owned by the game manager, loaded once at
// start-up; every scene reaches it through the manager.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Node;
}

// One booster of the wallet. Only own_count is saved; the rest lives for the current scene.
class TiloMagicOneCsb {
public:
    TiloMagicOneCsb() = default;
    TiloMagicOneCsb(const std::string& name, long price, long buy_count, const std::string& text);

    std::string name;
    std::string text;
    long price = 100;
    long buy_count = 3;
    long own_count = 1;
    long free_count = 0;
    bool selected = false;
    bool gaming_enabled = true;
    bool select_enabled = false;
    int kind = 1;                 // 1 in-level booster, 2 pre-level booster
    eng::Node* button = nullptr;  // the button showing it in the current scene (not owned)
};

// One store row sold for real money.
struct BuyPoint {
    std::string key;
    std::string product_id;
    float price = 0;
    long coins = 0;
    long lives = 0;
    long goon = 0;
    bool flag = false;
};

// One December festival window, both ends inclusive (yyyymmdd).
struct struct_festival {
    long begin = 0;
    long end = 0;
};

class TiloMagic {
public:
    TiloMagic();

    std::string file_name = "tilo_magic_save.100";
    long life_max = 5;
    long life_interval = 900;
    long pub_money1 = 100;
    long pub_money2 = 0;
    long pub_life = 5;
    long last_life_second = 0;
    long last_tiger_second = 0;
    long life_free_second = 0;
    // Rewarded-video state: 0 idle, 1 playing, 2 watched (reward due), 3 cancelled.
    int64_t video_state = 0;
    std::map<std::string, TiloMagicOneCsb> magic_map;
    bool magic_charge_use = true;
    int magic_charge_need = 150;
    int magic_charge_tool = 5;
    int magic_charge_color = 0;
    int magic_charge_points = 0;
    int magic_charge_price = 100;
    std::vector<struct_festival> festival_list;
    std::vector<BuyPoint> buy_points;
    float pub_money_buyed_total = 0;
    // Purchase state: 0 idle, 9 waiting for the store, 1 applied, 2 failed.
    int buy_state = 0;
    std::string buy_award_string;
    std::string carnival_award_string;
    long pub_statis_count_open_coin = 0;
    long pub_static_count_open_buy = 0;
    long pub_can_goon_times = 0;

    // Reads the save file; a missing or short file keeps the values above.
    void of_load();
    void of_save();

    // A positive result from the platform side: a video outcome, an offer-wall credit or a
    // product id. Runs on the main thread.
    void of_buy_succ(const std::string& result_text);
    // The platform side reports a failed purchase.
    void of_buy_fail();
};
