#include "manager/TiloMagic.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "events/TiloChristmasDoubleCoin.h"
#include "events/TiloCoinCarnival.h"
#include "events/TiloValentine.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "manager/TiloManager.h"
#include "manager/TiloPurchaseScreens.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

const char* const TiloMagic::kStoreAccountPrefix = "tilo";
const char* const TiloMagic::kProductIdStem = ".com.merovale.casual.puzzle.";

namespace {

// Counts and times come from the save file and the platform side; sums and differences saturate
// instead of overflowing, so a damaged file gives large numbers, never undefined arithmetic.
long add_sat(long a, long b) {
    long sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? LONG_MAX : LONG_MIN;
    return sum;
}

long sub_sat(long a, long b) {
    long difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? LONG_MAX : LONG_MIN;
    return difference;
}

long mul_sat(long a, long b) {
    long product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? LONG_MIN : LONG_MAX;
    return product;
}

long now_seconds() { return static_cast<long>(eng::Clock::epoch_seconds()); }

// A decimal floating-point number from the save file: leading blanks, then as much of a number
// as there is; 0 when there is none. Non-finite and out-of-range values are clamped to the
// type's range, so no conversion is ever undefined.
double read_real(const std::string& text, double lowest, double highest) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || std::isnan(value)) return 0;
    return std::min(highest, std::max(lowest, value));
}

// True when name is one of the comma-separated items of list, whole (a line break inside the
// list separates nothing). An empty name is never listed, and "same" is not offered because
// "beforesame" is.
bool lists_name(const std::string& list, const std::string& name) {
    if (name.empty()) return false;
    for (std::string item : PF::spilt(list, ",")) {
        PF::replaceall(item, "\n", "");
        if (item == name) return true;
    }
    return false;
}

struct RowDef {
    const char* key;
    const char* word;         // item word of a real product; null for the other rows
    const char* placeholder;  // fixed id of a row no store sells; null for the other rows
    float price;
    long coins;
};

// The store rows in index order; dialogs address them by index.
const RowDef kRows[] = {
    {"buy0099", "1000coins", nullptr, 0.99f, 1000},
    {"buy0499", "5500coins", nullptr, 4.99f, 5500},
    {"buy0999", "12000coins", nullptr, 9.99f, 12000},
    {"buy1999", "25000coins", nullptr, 19.99f, 25000},
    {"buy4999", "70000coins", nullptr, 49.99f, 70000},
    {"buy9999", "150000coins", nullptr, 99.99f, 150000},
    {"", nullptr, nullptr, 0, 0},  // reserved
    {"", nullptr, nullptr, 0, 0},  // reserved
    {"buygiftnew", nullptr, "xxxxx", 0.99f, 5000},
    {"buydiscount1", "discountstore", nullptr, 4.99f, 10000},
    {"buydiscount2", "superdiscount", nullptr, 19.99f, 50000},
    {"buydiscount3", "superhotsale", nullptr, 49.99f, 160000},
    {"buychristmasbag1", nullptr, "xxxx3", 4.99f, 600},
    {"buychristmasbag2", nullptr, "xxxx4", 29.99f, 6700},
    {"", nullptr, nullptr, 0, 0},  // reserved
    {"buycoinpack1", "merovalebundle", nullptr, 7.99f, 8500},
    {"buycoinpack2", "luxurybundle", nullptr, 16.99f, 20000},
    {"buycoinpack3", "superbundle", nullptr, 59.99f, 100000},
    {"buycoinpack4", "beginnerbundle", nullptr, 1.99f, 3000},
    {"buycoinpack5", "package", nullptr, 3.99f, 4000},
    {"buycoinpack6", "megabundle", nullptr, 24.99f, 30000},
    {"buycoinpack7", "giantbundle", nullptr, 39.99f, 50000},
    {"buycoinpack8", "championbundle", nullptr, 89.99f, 120000},
    {"activity_christmas_double_coin_1", "2x1000coins", nullptr, 0.99f, 2000},
    {"activity_christmas_double_coin_2", "2x5500coins", nullptr, 4.99f, 11000},
    {"activity_christmas_double_coin_3", "2x12000coins", nullptr, 9.99f, 24000},
    {"activity_christmas_double_coin_4", "2x25000coins", nullptr, 19.99f, 50000},
    {"activity_christmas_double_coin_5", "2x70000coins", nullptr, 49.99f, 140000},
    {"activity_christmas_double_coin_6", "2x150000coins", nullptr, 99.99f, 300000},
    {"activity_christmas_package", "christmaspack", nullptr, 4.99f, 10000},
    {"activity_valentine_package", "valentinepack", nullptr, 2.99f, 4000},
    {"third_model_buy_continue_1", "playon", nullptr, 0.99f, 1000},
    {"third_model_buy_continue_2", "playon", nullptr, 1.99f, 2000},
    {"saturday_sunday_package", "weekend", nullptr, 4.99f, 8000},
    {"activity_coin_carnival", "coincarnival", nullptr, 4.99f, 2500},
};

struct BoosterGrant {
    const char* name;
    long count;
};

// What a bought row key adds besides the row's own coins and lives.
struct Extras {
    const char* key;
    BoosterGrant boosters[5];  // ends at the first null name
    long unlimited_hours;
    const char* done_file;  // a flag key set to "true"; null for none
    const char* award;      // a coin pack's award text after its coins; null for none
};

const Extras kExtras[] = {
    {"buygiftnew", {{"beforesame", 1}, {"beforelineline", 1}}, 2, "buy_gift_new_done", nullptr},
    {"buydiscount1", {{"beforebombbomb", 2}, {"beforelineline", 1}}, 6, nullptr, nullptr},
    {"buydiscount2", {{"beforebombbomb", 5}, {"beforelineline", 5}}, 6, nullptr, nullptr},
    {"buydiscount3", {{"beforebombbomb", 10}, {"hammer", 10}}, 12, nullptr, nullptr},
    {"buychristmasbag1",
     {{"same", 3}, {"hammer", 3}, {"bomb", 3}},
     0,
     "buychristmasbag1_done",
     nullptr},
    {"buychristmasbag2",
     {{"same", 10}, {"hammer", 10}, {"bomb", 10}},
     0,
     "buychristmasbag2_done",
     nullptr},
    {"buycoinpack1",
     {{"beforesame", 3}, {"beforebombbomb", 3}, {"hammer", 3}},
     0,
     nullptr,
     ";beforesame,3;beforebombbomb,3;hammer,3"},
    {"buycoinpack2",
     {{"beforesame", 9}, {"beforebombbomb", 9}, {"hammer", 9}},
     0,
     nullptr,
     ";beforesame,9;beforebombbomb,9;hammer,9"},
    {"buycoinpack3",
     {{"beforesame", 20}, {"beforebombbomb", 20}, {"hammer", 20}, {"bomb", 20}},
     0,
     nullptr,
     ";beforesame,20;beforebombbomb,20;hammer,20;bomb,20"},
    {"buycoinpack4",
     {{"beforesame", 1}, {"beforebombbomb", 1}, {"hammer", 1}},
     0,
     "pub_saved_buyed_package4",
     ";beforesame,1;beforebombbomb,1;hammer,1"},
    {"buycoinpack5",
     {{"beforesame", 1}, {"beforebombbomb", 1}, {"hammer", 1}},
     0,
     nullptr,
     ";beforesame,1;beforebombbomb,1;hammer,1"},
    {"buycoinpack6",
     {{"beforesame", 12}, {"beforebombbomb", 12}, {"hammer", 12}, {"bomb", 12}},
     4,
     nullptr,
     ";beforesame,12;beforebombbomb,12;hammer,12;bomb,12;life_unlimited,4"},
    {"buycoinpack7",
     {{"beforesame", 18}, {"beforebombbomb", 18}, {"hammer", 18}, {"bomb", 18}},
     8,
     nullptr,
     ";beforesame,18;beforebombbomb,18;hammer,18;bomb,18;life_unlimited,8"},
    {"buycoinpack8",
     {{"beforesame", 50}, {"beforebombbomb", 50}, {"hammer", 50}, {"bomb", 50}},
     48,
     nullptr,
     ";beforesame,50;beforebombbomb,50;hammer,50;bomb,50;life_unlimited,48"},
    {"saturday_sunday_package", {{"hammer", 3}, {"bomb", 3}}, 2, nullptr, nullptr},
    {"activity_christmas_package",
     {{"beforesame", 2}, {"beforebombbomb", 2}, {"same", 2}, {"hammer", 2}, {"bomb", 2}},
     3,
     nullptr,
     nullptr},
    {"activity_valentine_package",
     {{"beforesame", 2}, {"beforebombbomb", 2}, {"beforelineline", 2}, {"hammer", 2}, {"bomb", 2}},
     0,
     "buy_valentine_package_done",
     nullptr},
    {"third_model_buy_continue_1", {{"hammer", 1}, {"bomb", 1}}, 0, nullptr, nullptr},
    {"third_model_buy_continue_2", {{"hammer", 2}, {"bomb", 2}}, 0, nullptr, nullptr},
};

const char* const kDoubleCoinKeyStem = "activity_christmas_double_coin_";

}  // namespace

TiloMagic::TiloMagic() {
    const TiloMagicOneCsb boosters[] = {
        {"hammer", 1200, 3, "clear one"},        {"bomb", 1500, 3, "clear cross region"},
        {"same", 1500, 3, "clear same color"},   {"beforelineline", 1000, 3, "get 2 lines"},
        {"beforesame", 1000, 3, "get one same"}, {"beforebombbomb", 1200, 3, "get two bombs"},
    };
    for (const TiloMagicOneCsb& booster : boosters) magic_map[booster.name] = booster;

    // December 16 to 30 of every year from 2018 to 2217, then two windows of no year.
    for (long year = 2018; year <= 2217; ++year) {
        festival_list.push_back({year * 10000 + 1216, year * 10000 + 1230});
    }
    festival_list.push_back({0, 0});
    festival_list.push_back({20010101, 20010101});

    for (const RowDef& def : kRows) {
        BuyPoint row;
        row.key = def.key;
        if (def.word != nullptr) {
            row.product_id = of_make_product_id(def.word, def.price);
        } else if (def.placeholder != nullptr) {
            row.product_id = def.placeholder;
        }
        row.price = def.price;
        row.coins = def.coins;
        buy_points.push_back(row);
    }
}

// ---- Save file -------------------------------------------------------------------------------

void TiloMagic::of_save() {
    // Saved on every booster use, life and coin change: appended in place with the tags written
    // out whole, rather than a string built for every tag and record.
    std::string text;
    text.reserve(512);
    PF::append_key(text, "[pub_money1]", pub_money1);
    PF::append_key(text, "[pub_money2]", pub_money2);
    PF::append_key(text, "[pub_life]", pub_life);
    PF::append_key(text, "[last_life_second]", last_life_second);
    PF::append_key(text, "[last_tiger_second]", last_tiger_second);
    PF::append_key(text, "[life_free_second]", life_free_second);
    PF::append_key(text, "[pub_money_buyed_total]", pub_money_buyed_total);
    PF::append_key(text, "[pub_can_goon_times]", pub_can_goon_times);
    PF::append_key(text, "[pub_statis_count_open_coin]", pub_statis_count_open_coin);
    PF::append_key(text, "[pub_static_count_open_buy]", pub_static_count_open_buy);
    for (const auto& entry : magic_map) entry.second.append_save_string(text);
    PF::save_string(file_name, text);
}

void TiloMagic::of_load() {
    const std::string text = PF::read_string(file_name);
    if (text.size() <= 19) {
        of_save();
        return;
    }
    pub_money1 = PF::to_long(PF::key(text, "pub_money1"));
    pub_money2 = PF::to_long(PF::key(text, "pub_money2"));
    pub_life = PF::to_long(PF::key(text, "pub_life"));
    last_life_second = PF::to_long(PF::key(text, "last_life_second"));
    last_tiger_second = PF::to_long(PF::key(text, "last_tiger_second"));
    life_free_second = PF::to_long(PF::key(text, "life_free_second"));
    pub_statis_count_open_coin = PF::to_long(PF::key(text, "pub_statis_count_open_coin"));
    pub_static_count_open_buy = PF::to_long(PF::key(text, "pub_static_count_open_buy"));
    pub_money_buyed_total =
        static_cast<float>(read_real(PF::key(text, "pub_money_buyed_total"), -3.0e38, 3.0e38));
    // Written as a whole number, read as a real and truncated toward zero.
    pub_can_goon_times = static_cast<long>(
        std::trunc(read_real(PF::key(text, "pub_can_goon_times"), -9.0e18, 9.0e18)));
    for (auto& entry : magic_map) entry.second.of_load(text);
}

// ---- Lives -----------------------------------------------------------------------------------

void TiloMagic::send_record(const std::string& code, const std::string& level,
                            const std::string& part, long value, const std::string& ending) {
    // Appended in place: a booster use sends one of these.
    const std::string guid = PFJava::of_get_guid_current();
    std::string payload;
    payload.reserve(guid.size() + level.size() + part.size() + ending.size() + 40);
    payload += "U:";
    payload += guid;
    payload += ";M:0;G:";
    payload += level;
    payload += part;
    payload += ";A:";
    PF::append_text(payload, value);
    payload += ending;
    PFJava::of_static_of_SarvoAnalysis_more_log(code, payload);
}

namespace {

// The level the life records name: the last finished level, "0" before any.
std::string life_record_level() {
    const std::string level = PF::read_string("last_finish_gamelevel");
    return level.empty() ? "0" : level;
}

}  // namespace

bool TiloMagic::of_cal_life() {
    const long now = now_seconds();
    if (pub_life >= life_max) {
        last_life_second = now;
        return false;
    }
    if (life_interval < 1) return false;
    const long waited = sub_sat(now, last_life_second);
    const long lives = waited / life_interval;
    if (lives <= 0) return false;
    send_record("T0P", life_record_level(), "; E:8; C:" + PF::tostring(lives),
                std::min(life_max, add_sat(pub_life, lives)), ";O:0");
    pub_life = add_sat(pub_life, lives);
    if (pub_life < life_max) {
        // The part of an interval already waited counts toward the next life.
        last_life_second = now - waited % life_interval;
    } else {
        pub_life = life_max;
        last_life_second = now;
    }
    of_save();
    return true;
}

bool TiloMagic::of_use_life_do() {
    of_cal_life();
    if (life_free_second < now_seconds()) {
        send_record("T0P", life_record_level(), ";E:7;C:1", sub_sat(pub_life, 1), ";O:1");
        pub_life = sub_sat(pub_life, 1);
    }
    if (pub_life < 0) pub_life = 0;
    of_save();
    return true;
}

bool TiloMagic::is_life_free_time() const { return life_free_second >= now_seconds(); }

void TiloMagic::add_life_free_seconds(long seconds) {
    life_free_second = add_sat(std::max(now_seconds(), life_free_second), seconds);
    if (pub_life < life_max) pub_life = life_max;
}

void TiloMagic::of_add_life_free(long hours) { add_life_free_seconds(mul_sat(hours, 3600)); }

std::string TiloMagic::of_get_life_second_string(const std::string& language) const {
    const long now = now_seconds();
    long seconds = 0;
    if (life_free_second >= now) {
        seconds = life_free_second - now;
    } else if (pub_life < life_max) {
        seconds = std::max(0L, sub_sat(add_sat(last_life_second, life_interval), now));
    } else {
        return language == "zh" ? "M" : "F";
    }
    return PF::of_format_countdown(seconds);
}

// ---- Prize wheel -----------------------------------------------------------------------------

void TiloMagic::of_cal_other_second(bool stamp_tiger, bool, bool) {
    if (!stamp_tiger) return;
    last_tiger_second = now_seconds();
    of_save();
}

bool TiloMagic::is_tiger_enabeld() const {
    return sub_sat(now_seconds(), last_tiger_second) > 86399;
}

std::string TiloMagic::of_get_tiger_second_string() const {
    const long seconds = sub_sat(add_sat(last_tiger_second, 86400), now_seconds());
    return PF::of_format_countdown(std::max(0L, seconds));
}

// ---- Boosters --------------------------------------------------------------------------------

TiloMagicOneCsb* TiloMagic::of_get_magic(const std::string& name) {
    const auto found = magic_map.find(name);
    if (found != magic_map.end()) return &found->second;
    // Not a booster: a throw-away record with nothing owned, so a caller that asks for a name the
    // wallet does not sell neither crashes nor adds a record to the save file.
    unlisted_ = TiloMagicOneCsb();
    unlisted_.name = name;
    unlisted_.own_count = 0;
    return &unlisted_;
}

long TiloMagic::of_get_own_count(const std::string& name) const {
    const auto found = magic_map.find(name);
    return found == magic_map.end() ? 0 : found->second.own_count;
}

int TiloMagic::of_get_magic_itemid(const std::string& name) {
    static const std::pair<const char*, int> ids[] = {
        {"hammer", 1004},         {"bomb", 1005},       {"same", 1006},
        {"beforelineline", 1001}, {"beforesame", 1003}, {"beforebombbomb", 1002},
    };
    for (const auto& id : ids) {
        if (name == id.first) return id.second;
    }
    return 0;
}

bool TiloMagic::of_use_magic(const std::string& name) {
    const auto found = magic_map.find(name);
    if (found == magic_map.end()) return false;
    TiloMagicOneCsb& booster = found->second;
    if (booster.free_count > 0) {
        booster.free_count -= 1;
    } else {
        if (booster.own_count < 1) return false;
        const long level = g != nullptr ? static_cast<long>(g->current_level) : 0;
        std::string part = ";E:11;I:";
        PF::append_text(part, of_get_magic_itemid(name));
        part += ";C:1";
        send_record("T0H", PF::tostring(level), part, booster.own_count - 1, ";O:1");
        booster.own_count -= 1;
    }
    of_save();
    PFJava::of_static_call_umeng_use(name, 1, booster.price);
    return true;
}

bool TiloMagic::is_have_doing_tool_wait_touch() const {
    for (const auto& entry : magic_map) {
        if (entry.second.selected && entry.second.gaming_enabled) return true;
    }
    return false;
}

void TiloMagic::of_set_level_config(const std::string& level_text) {
    std::string magic_select = PF::key_format(level_text, "magic_select");
    if (magic_select.empty()) magic_select = "beforelineline,beforesame,beforebombbomb";
    std::string magic_gaming = PF::key_format(level_text, "magic_gaming");
    if (magic_gaming.empty()) magic_gaming = "hammer,bomb";
    for (auto& entry : magic_map) {
        TiloMagicOneCsb& booster = entry.second;
        booster.button = nullptr;
        booster.free_count = 0;
        booster.selected = false;
        booster.select_enabled = lists_name(magic_select, booster.name);
        booster.gaming_enabled = lists_name(magic_gaming, booster.name);
    }
    of_init_magic_charge(level_text);
}

void TiloMagic::of_init_magic_charge(const std::string& level_text) {
    magic_charge_use = PF::key_format(level_text, "magic_charge_use") != "false";
    magic_charge_need = PF::to_int(PF::key(level_text, "magic_charge_need"));
    magic_charge_tool = PF::to_int(PF::key(level_text, "magic_charge_tool"));
    const std::string color = PF::key_format(level_text, "magic_charge_color");
    if (!color.empty()) {
        magic_charge_color = PF::to_int(color);
    } else {
        const int colors = std::min(8, std::max(3, PF::to_int(PF::key(level_text, "color_count"))));
        magic_charge_color = PRandom::below(colors);
    }
    magic_charge_points = 0;
    magic_charge_price = PF::to_int(PF::key(level_text, "magic_charge_price"));

    if (magic_charge_need <= 0) magic_charge_need = 150;
    if (magic_charge_tool == 3 || magic_charge_tool < 1 || magic_charge_tool > 7) {
        magic_charge_tool = 5;
    }
    if (magic_charge_price <= 0) magic_charge_price = 100;
    if (magic_charge_color < 0) magic_charge_color = 0;
    if (magic_charge_color > 7) magic_charge_color = 7;
    // A colour bomb or a wheel has no colour of its own.
    if (magic_charge_tool == 5 || magic_charge_tool == 7) magic_charge_color = 8;
}

void TiloMagic::add_booster(const std::string& name, long count) {
    const auto found = magic_map.find(name);
    if (found != magic_map.end()) found->second.own_count = add_sat(found->second.own_count, count);
}

// ---- Rewards ---------------------------------------------------------------------------------

void TiloMagic::of_award_by_string(const std::string& reward) {
    for (const std::string& item : PF::spilt(reward, ";")) {
        if (item.empty()) continue;
        const std::vector<std::string> pieces = PF::spilt(item, ",");
        if (pieces.size() != 2) continue;
        const std::string& name = pieces[0];
        const long count = std::max(0L, PF::to_long(pieces[1]));
        if (name == "coin_big" || name == "coin_little" || name == "coin_normal") {
            pub_money1 = add_sat(pub_money1, count);
        } else if (magic_map.count(name) != 0) {
            add_booster(name, count);
        } else if (name == "life_unlimited") {
            of_add_life_free(count);
        } else if (name == "life_one") {
            // Lives up to the most a player holds; a player who holds more keeps them.
            pub_life = std::max(pub_life, std::min(add_sat(pub_life, count), life_max));
        }
    }
    of_save();
}

// ---- Daily sign-in ---------------------------------------------------------------------------

namespace {

long signin_date(bool yesterday) {
    if (PFJava::is_tiny_screen()) return 20000101;
    return static_cast<long>(yesterday ? PFJava::of_get_yesterday_number()
                                       : PFJava::of_get_today_number());
}

}  // namespace

int TiloMagic::of_everyday_signed_count() {
    const std::string text = PF::read_string("signed_days_count");
    if (text.size() <= 9) return 1;
    const long date = PF::to_long(PF::key(text, "date"));
    const int count = PF::to_int(PF::key(text, "count"));
    if (date == signin_date(false)) return -1;
    if (date == signin_date(true) && count < INT_MAX && count + 1 < 8) return count + 1;
    return 1;
}

int TiloMagic::of_everyday_signed_do() {
    const int count = of_everyday_signed_count();
    if (count == -1) return -1;
    const std::string date = count == 0 ? "00000000" : PF::tostring(signin_date(false));
    PF::save_string("signed_days_count",
                    PF::create_key("date", date) + PF::create_key("count", count));
    static const long coins[] = {100, 0, 2, 3, 3, 3, 4, 5};
    static const long lives[] = {20, 2, 2, 3, 6, 9, 12, 15};
    if (count >= 0 && count < 8) {
        pub_money1 = add_sat(pub_money1, coins[count]);
        pub_life = add_sat(pub_life, lives[count]);
    }
    of_save();
    return count;
}

// ---- Store -----------------------------------------------------------------------------------

long TiloMagic::of_price_in_cents(float price) {
    // Prices are not exact in binary (4.99 is 4.98999...): round, never truncate.
    return std::lround(static_cast<double>(price) * 100.0);
}

std::string TiloMagic::of_make_product_id(const std::string& word, float price) {
    return std::string(kStoreAccountPrefix) + kProductIdStem + word + "." +
           PF::tostring(of_price_in_cents(price));
}

bool TiloMagic::of_buy(int index) {
    buy_state = 0;
    if (index < 0 || static_cast<size_t>(index) >= buy_points.size()) return false;
    const BuyPoint& row = buy_points[static_cast<size_t>(index)];
    buy_state = 9;
    // A platform that cannot take the purchase has failed it: the waiting dialog sees that at its
    // next poll instead of waiting for a result that never comes.
    if (!PFJava::of_buy(row.product_id)) {
        buy_state = 2;
    } else {
        // From now on a report of the product credited last may be this purchase's own.
        last_credited_.clear();
    }
    PFJava::of_static_call_umeng_use("click_" + row.key, 1, 1);
    return true;
}

void TiloMagic::of_buy_fail() {
    // Only the waiting purchase can fail: a late failure report must not turn a purchase that
    // was applied, or none at all, into a failed one.
    if (buy_state == 9) buy_state = 2;
}

void TiloMagic::of_buy_succ(const std::string& result_text) {
    eng::Log::write(eng::Log::Priority::Debug, "TiloMagic", "of_buy_succ " + result_text);
    // Video outcomes only move the video state; nothing is saved for them.
    if (result_text == "VIDEO_PLAY_CANCEL") {
        video_state = 3;
        return;
    }
    if (result_text == "VIDEO_PLAY_SUCC") {
        video_state = 2;
        return;
    }
    if (result_text.compare(0, 9, "offerwall") == 0) {
        buy_award_string.clear();
        std::string amount_text = result_text;
        PF::replaceall(amount_text, "offerwall", "");
        const long amount = PF::to_long(amount_text);
        if (amount >= 1) {
            pub_money1 = add_sat(pub_money1, amount);
            of_save();
            PFJava::of_static_call_umeng_use("offerwall", 1, amount);
        }
        return;
    }
    // A paid purchase is credited whenever its report arrives: after a failure report, with no
    // purchase waiting (the platform delivering it again after a restart), or while another one
    // waits. Only the product credited last, with no purchase started since, is the platform
    // repeating its report: that grants nothing and changes nothing.
    const size_t row = find_row(result_text);
    if (row < buy_points.size() && result_text == last_credited_) return;
    buy_award_string.clear();
    if (row < buy_points.size()) {
        apply_row(result_text, row);
        last_credited_ = result_text;
        return;
    }
    // Nothing of ours was bought: the waiting purchase, if any, failed.
    if (buy_state == 9) buy_state = 2;
}

size_t TiloMagic::find_row(const std::string& product_id) const {
    // An empty id is no product, even though the reserved rows carry one.
    if (product_id.empty()) return buy_points.size();
    for (size_t row = 0; row < buy_points.size(); ++row) {
        if (buy_points[row].product_id == product_id) return row;
    }
    return buy_points.size();
}

void TiloMagic::apply_row(const std::string& product_id, size_t index) {
    const BuyPoint& row = buy_points[index];
    long granted_coins = 0;
    if (row.coins > 0) {
        pub_money1 = add_sat(pub_money1, row.coins);
        granted_coins = row.coins;
    }
    if (row.lives > 0) pub_life = add_sat(pub_life, row.lives);
    if (row.goon > 0) pub_can_goon_times = 1;
    pub_money_buyed_total += row.price;
    if (row.price >= 9) add_life_free_seconds(7200);
    PFJava::of_static_call_umeng_use(row.key, 1, 1);
    if (row.price < 90) {
        PFJava::of_static_call_umeng_pay(of_price_in_cents(row.price), static_cast<int64_t>(index),
                                         static_cast<int64_t>(index));
    }
    apply_extras(row.key, granted_coins);
    of_save();
    of_save_buy_log(product_id);
    buy_state = 1;
}

void TiloMagic::apply_extras(const std::string& key, long granted_coins) {
    for (const Extras& extras : kExtras) {
        if (key != extras.key) continue;
        for (const BoosterGrant& grant : extras.boosters) {
            if (grant.name == nullptr) break;
            add_booster(grant.name, grant.count);
        }
        if (extras.unlimited_hours > 0) of_add_life_free(extras.unlimited_hours);
        if (extras.done_file != nullptr) PF::save_string(extras.done_file, "true");
        if (extras.award != nullptr) {
            buy_award_string = "coin_big," + PF::tostring(granted_coins) + extras.award;
        }
        break;
    }

    if (key == "buychristmasbag1" || key == "buychristmasbag2") {
        pub_money2 = add_sat(pub_money2, 30);
    } else if (key == "activity_coin_carnival") {
        carnival_award_string = "coin_big,2500";
        // Counted here, not by the dialog: a result that arrives after the dialog has gone must
        // still mark the pack as bought, or it would be sold again.
        if (g != nullptr && g->coin_carnival != nullptr) g->coin_carnival->of_claim_purchase();
    } else if (key == "saturday_sunday_package") {
        of_show_weekend_package_result("coin_big,8000;hammer,3;bomb,3;life_unlimited,2");
    } else if (key == "activity_christmas_package") {
        eng::UserDefault::set_bool("bought_christams_package", true);
        dispatch_event("my_event_2_close_christmas_package_ui");
        of_show_christmas_package_result(
            "coin_big," + PF::tostring(granted_coins) +
            ";beforesame,2;beforebombbomb,2;hammer,2;bomb,2;same,2;life_unlimited,3");
    } else if (key == "activity_valentine_package") {
        of_show_valentine_package_result();
    } else if (key == "third_model_buy_continue_1") {
        eng::UserDefault::set_string("third_model_use_pack1_date", PF::of_get_todays_date());
    } else if (key.compare(0, std::string(kDoubleCoinKeyStem).size(), kDoubleCoinKeyStem) == 0) {
        if (g != nullptr && g->christmas_double_coin != nullptr) {
            g->christmas_double_coin->of_add_participate_count();
            if (g->christmas_double_coin->of_is_reach_count()) {
                dispatch_event("my_event_3_activity_christmas_double_coin");
            }
        }
    }
}

bool TiloMagic::of_save_buy_log(const std::string& product_id) {
    // The counter's file is named by the product id: only a plain file name may become one.
    if (!PF::is_plain_key(product_id)) return false;
    const long count = PF::to_long(PF::read_string(product_id));
    return PF::save_string(product_id, PF::tostring(add_sat(count, 1)));
}

void TiloMagic::dispatch_event(const std::string& name) {
    eng::Director::instance()->event_dispatcher()->dispatch_custom_event(name);
}

// ---- Screens a purchase reaches --------------------------------------------------------------

namespace {

TiloPurchaseScreens* purchase_screens = nullptr;

}  // namespace

void TiloMagic::of_set_purchase_screens(TiloPurchaseScreens* screens) {
    purchase_screens = screens;
}

TiloPurchaseScreens* TiloMagic::of_get_purchase_screens() { return purchase_screens; }

void TiloMagic::of_show_weekend_package_result(const std::string& award_text) {
    if (purchase_screens != nullptr) purchase_screens->of_show_weekend_package_result(award_text);
}

void TiloMagic::of_show_christmas_package_result(const std::string& award_text) {
    if (purchase_screens != nullptr) purchase_screens->of_show_christmas_package_result(award_text);
}

void TiloMagic::of_show_valentine_package_result() {
    if (purchase_screens != nullptr)
        purchase_screens->of_show_valentine_package_result(TiloValentine::kDiscountGift);
}

// ---- Festival windows ------------------------------------------------------------------------

long TiloMagic::of_festival_today() {
    return static_cast<long>(PFJava::of_get_today_number_or_tiny());
}

struct_festival TiloMagic::of_christmas_get_current() {
    const long today = of_festival_today();
    // An unknown date (the platform cannot tell) lies in no window, not in the empty one.
    if (today <= 0) return struct_festival();
    for (const struct_festival& window : festival_list) {
        if (window.begin <= today && today <= window.end) return window;
    }
    return struct_festival();
}

bool TiloMagic::of_christmas_have_today() {
    const struct_festival window = of_christmas_get_current();
    const long today = of_festival_today();
    return today > 0 && window.begin <= today && today <= window.end;
}

// ---- Kept for completeness -------------------------------------------------------------------

void TiloMagic::of_save_christmas_bell_have_award(const std::string& name, int n) {
    std::string text = ",";
    for (int i = 0; i <= n; ++i) text += PF::tostring(i) + ",";
    PF::save_string("christmas_bell_have_award_done_" + name, text);
}

bool TiloMagic::of_christmas_bell_need_award(const std::string& name, int k) const {
    const std::string text = PF::read_string("christmas_bell_have_award_done_" + name);
    return text.find("," + PF::tostring(static_cast<long>(k) - 1) + ",") == std::string::npos;
}
