/*
 * Keeps a bought plan of daily coin claims: a purchase flag, a count of claims and the date of the
 * last one. of_claim_purchase and of_take_daily_claim both go through of_plus_reward_times, which
 * counts at most one claim a day up to claim_limit, sets the flag and saves. The purchase takes
 * the first claim itself, so daily coins start on a later day.
 */
#include "events/TiloCoinCarnival.h"

#include "engine/FileUtils.h"
#include "engine/PropertyList.h"
#include "engine/Value.h"
#include "foundation/PF.h"

TiloCoinCarnival::TiloCoinCarnival()
    : keys{"tilo_coin_carnival_bought", "tilo_coin_carnival_count", "tilo_coin_carnival_date"},
      last_claim_date(kFirstDate) {}

TiloCoinCarnival::~TiloCoinCarnival() {}

std::string TiloCoinCarnival::path() const { return eng::FileUtils::writable_path() + file_name; }

void TiloCoinCarnival::of_load() {
    if (eng::FileUtils::exists(path())) {
        of_load_data();
        return;
    }
    of_init_data();
    of_save_data();
}

void TiloCoinCarnival::of_load_data() {
    eng::ValueMap map;
    if (!eng::PropertyList::read_map(path(), map)) return;
    const auto bought_it = map.find(keys[0]);
    // Each value is taken only in the type of_save_data writes; any other type leaves the field as
    // it was.
    if (bought_it != map.end() && bought_it->second.type() == eng::Value::Type::Bool) {
        bought = bought_it->second.as_bool();
    }
    const auto count_it = map.find(keys[1]);
    if (count_it != map.end() && count_it->second.type() == eng::Value::Type::Integer) {
        const int64_t count = count_it->second.as_int64();
        // The count is pulled into 0 to claim_limit before it is narrowed to int, so a saved -3
        // becomes 0.
        claims = static_cast<int>(count < 0 ? 0 : count > claim_limit ? claim_limit : count);
    }
    const auto date_it = map.find(keys[2]);
    if (date_it != map.end() && date_it->second.type() == eng::Value::Type::String) {
        last_claim_date = date_it->second.as_string();
    }
}

void TiloCoinCarnival::of_save_data() {
    eng::ValueMap map;
    map[keys[0]] = eng::Value(bought);
    map[keys[1]] = eng::Value(claims);
    map[keys[2]] = eng::Value(last_claim_date);
    eng::PropertyList::write_map(map, path());
}

void TiloCoinCarnival::of_init_data() {
    bought = false;
    claims = 0;
    last_claim_date = kFirstDate;
}

bool TiloCoinCarnival::of_activity_available() const {
    if (!bought) return true;
    // Dates are compared as text, so their format must sort in calendar order, such as year first
    // with padded month and day.
    return claims < claim_limit && last_claim_date < of_get_today_date();
}

int TiloCoinCarnival::of_get_reward_times() const { return claims; }

void TiloCoinCarnival::of_plus_reward_times() {
    const std::string today = of_get_today_date();
    // The strict comparison refuses a second claim on one day, and also a claim when today's date
    // reads earlier than the last one.
    if (claims >= claim_limit || !(last_claim_date < today)) return;
    ++claims;
    bought = true;
    last_claim_date = today;
    of_save_data();
}

std::string TiloCoinCarnival::of_get_today_date() const { return PF::of_get_todays_date(); }

bool TiloCoinCarnival::of_claim_purchase() {
    if (bought) return false;
    // of_plus_reward_times returns nothing, so a changed count is what tells a counted purchase
    // from a refused one.
    const int before = claims;
    of_plus_reward_times();
    return claims != before;
}

int64_t TiloCoinCarnival::of_take_daily_claim() {
    // Read before the count moves on: with claims at claim_limit - 1 this is 2500, but after the
    // claim the same call would give 0.
    const int64_t coins = of_get_daily_claim_coins();
    if (coins == 0 || !of_activity_available()) return 0;
    of_plus_reward_times();
    return coins;
}

int64_t TiloCoinCarnival::of_get_daily_claim_coins() const {
    if (!bought || claims < 1 || claims >= claim_limit) return 0;
    // claims counts what was already taken, so claim_limit - 1 means the claim now due is the last
    // one, with the larger sum.
    return claims == claim_limit - 1 ? 2500 : 1000;
}

std::string TiloCoinCarnival::of_get_daily_claim_reward() const {
    // This looks at the count and not at the date, so it names the next reward, such as
    // coin_big,1000, even on a day already claimed.
    const int64_t coins = of_get_daily_claim_coins();
    return coins > 0 ? "coin_big," + PF::tostring(coins) : std::string();
}
