#pragma once
// The player's wallet: coins, the second currency, lives and unlimited-life time, the prize-wheel
// time, the boosters, the charge-ring settings of the current level, the store rows, the purchase
// and video states and the December festival windows. One instance, created and owned by the game
// manager, loaded once at start-up; every scene reaches it through the manager. Main thread only:
// purchase and video results are handed over to the main thread before they reach it.

#include "manager/TiloMagicOneCsb.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TiloPurchaseScreens;

// One store row sold for real money.
struct BuyPoint {
    std::string key;         // the row's own name: purchase branches and usage counters use it
    std::string product_id;  // the store's product id, compared with the platform's answer
    float price = 0;         // in the store's currency unit
    long coins = 0;
    long lives = 0;
    long goon = 0;  // positive: a continue purchase
    bool flag = false;
};

// One December festival window, both ends inclusive (yyyymmdd).
struct struct_festival {
    long begin = 0;
    long end = 0;
};

class TiloMagic {
public:
    // The store-account prefix every real product id starts with; the platform side's store
    // configuration uses the same text.
    static const char* const kStoreAccountPrefix;
    // What follows the prefix, before the item word.
    static const char* const kProductIdStem;

    TiloMagic();

    std::string file_name = "tilo_magic_save.100";
    long life_max = 5;
    long life_interval = 900;  // seconds per refilled life
    long pub_money1 = 100;     // coins
    long pub_money2 = 0;       // festival bells
    long pub_life = 5;
    long last_life_second = 0;   // from when the next life refills
    long last_tiger_second = 0;  // last free prize-wheel spin
    long life_free_second = 0;   // lives are unlimited until then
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
    std::string buy_award_string;       // reward string of the last coin-pack purchase
    std::string carnival_award_string;  // reward string of the last coin-carnival purchase
    long pub_statis_count_open_coin = 0;
    long pub_static_count_open_buy = 0;
    long pub_can_goon_times = 0;  // continue flag

    // ---- Save file ---------------------------------------------------------------------------
    // Writes the whole wallet file.
    void of_save();
    // Reads the wallet file. A missing or short file (19 characters or fewer) writes the current
    // values as the defaults; in a longer file a missing or unreadable record reads as 0.
    void of_load();

    // ---- Lives -------------------------------------------------------------------------------
    // Adds the lives refilled since the stamp (one per interval, up to life_max) and saves; true
    // when a life was added. Full lives only move the stamp to now.
    bool of_cal_life();
    // Spends one life for a used level attempt, unless lives are unlimited; never below 0. Saves.
    bool of_use_life_do();
    // Lives are unlimited: life_free_second is now or later.
    bool is_life_free_time() const;
    // Unlimited lives for hours more, from the later of now and the current end, and a full set
    // of lives. Does not save.
    void of_add_life_free(long hours);
    // The countdown beside the lives: unlimited time left, else the time to the next life, else
    // "M" (language "zh") or "F" when full.
    std::string of_get_life_second_string(const std::string& language) const;

    // ---- Prize wheel -------------------------------------------------------------------------
    // stamp_tiger: the free spin was used now; saves. The other two are not used.
    void of_cal_other_second(bool stamp_tiger, bool unused1, bool unused2);
    // A free spin is available: a full day since the last one.
    bool is_tiger_enabeld() const;
    std::string of_get_tiger_second_string() const;

    // ---- Boosters ----------------------------------------------------------------------------
    // The booster record of that name, inside the map. A name the wallet does not hold gives a
    // fresh default record outside the map, which is never saved: the map keeps its six boosters.
    // Never null.
    TiloMagicOneCsb* of_get_magic(const std::string& name);
    // The pieces of a booster owned (free pieces not counted); 0 for a name that is no booster.
    long of_get_own_count(const std::string& name) const;
    // The analytics item id of a booster; 0 for any other name.
    static int of_get_magic_itemid(const std::string& name);
    // Spends one piece (a free one first), saves and counts it; false when none is left or the
    // name is not a booster.
    bool of_use_magic(const std::string& name);
    // Some in-level booster is selected and waits for its touch on the board.
    bool is_have_doing_tool_wait_touch() const;
    // Per-level booster offers and charge settings from the level text. The "magic_select" and
    // "magic_gaming" lists name boosters whole, separated by commas.
    void of_set_level_config(const std::string& level_text);
    void of_init_magic_charge(const std::string& level_text);

    // ---- Rewards -----------------------------------------------------------------------------
    // Applies a reward string ("name,count;name,count") and saves once.
    void of_award_by_string(const std::string& reward);

    // ---- Daily sign-in (nothing calls these) --------------------------------------------------
    int of_everyday_signed_count();
    int of_everyday_signed_do();

    // ---- Store -------------------------------------------------------------------------------
    // The product id of an item word at a price: prefix, stem, word, ".", cents.
    static std::string of_make_product_id(const std::string& word, float price);
    // A price in cents, rounded to the nearest cent (4.99 gives 499).
    static long of_price_in_cents(float price);
    // Starts the purchase of store row `index`: false (state 0) for an index outside the rows;
    // otherwise the state becomes 9 and the platform is asked for the row's product, or 2 at once
    // when the platform cannot take the purchase; true.
    bool of_buy(int index);
    // A positive result from the platform side: a video outcome, an offer-wall credit or a
    // product id. A store row's product id is credited whenever it arrives (state 1), except a
    // repeat: the product credited last, with no purchase started since, grants nothing. An id
    // that matches no row grants nothing and fails the waiting purchase, if any (state 2).
    void of_buy_succ(const std::string& result_text);
    // The platform side reports a failed purchase: the waiting purchase, if any, fails (state 2).
    void of_buy_fail();
    // Adds 1 to the purchase counter file named by the product id; false (nothing written) when
    // the id is not a plain file name or the write failed.
    bool of_save_buy_log(const std::string& product_id);

    // ---- Festival windows --------------------------------------------------------------------
    // The window holding today, or {0, 0}. An unknown date (0) lies in no window.
    struct_festival of_christmas_get_current();
    bool of_christmas_have_today();
    // Today as the festival windows see it: the platform's date, 20000101 on a tiny screen, 0
    // when the platform cannot tell.
    static long of_festival_today();

    // ---- Kept for completeness (nothing calls these) ------------------------------------------
    int of_cal_price_for_goon(int) const { return 70; }
    int of_get_discount_index() const { return 10; }
    void of_save_christmas_bell_have_award(const std::string& name, int n);
    bool of_christmas_bell_need_award(const std::string& name, int k) const;

    // ---- Screens a purchase reaches ------------------------------------------------------------
    // The front end registers the screens once (a process-wide object that outlives every
    // wallet); null takes them away. Without them a purchase is granted and shows nothing.
    static void of_set_purchase_screens(TiloPurchaseScreens* screens);
    static TiloPurchaseScreens* of_get_purchase_screens();
    // Each hands over to the registered screens, which do nothing while the screen they need is
    // not running; the grant has happened already.
    // The weekend pack's award box over the open weekend dialog.
    void of_show_weekend_package_result(const std::string& award_text);
    // The Christmas package's award box on the level map.
    void of_show_christmas_package_result(const std::string& award_text);
    // The Valentine pack's award box on the level map; the Valentine sale pop-up and its button go.
    void of_show_valentine_package_result();

private:
    // The seconds form of of_add_life_free.
    void add_life_free_seconds(long seconds);
    // Adds count pieces to a booster's owned count.
    void add_booster(const std::string& name, long count);
    // The index of the store row selling the product id; the number of rows when none does (an
    // empty id names no row).
    size_t find_row(const std::string& product_id) const;
    // A store row's product id arrived: grants the row and its extras, saves, state 1.
    void apply_row(const std::string& product_id, size_t row);
    // The extras of a bought row key; fills the award strings.
    void apply_extras(const std::string& key, long granted_coins);
    // An in-house analytics record: "U:" id ";M:0;G:" level, part, ";A:" value, ending.
    static void send_record(const std::string& code, const std::string& level,
                            const std::string& part, long value, const std::string& ending);
    // A named custom event for the open dialogs.
    static void dispatch_event(const std::string& name);

    // Handed out by of_get_magic for a name that is not a booster; reset at each such call.
    TiloMagicOneCsb unlisted_;
    // The product id credited last, cleared when the platform takes a new purchase: a report of
    // it meanwhile is the platform repeating itself.
    std::string last_credited_;
};
