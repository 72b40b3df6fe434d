// TiloManager: the level analytics records and the payment of achievement rows.

#include "manager/TiloManager.h"

#include "board/TiloTarget.h"
#include "events/TiloCompetition.h"
#include "events/TiloTreasure.h"
#include "foundation/PFJava.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace {

using Record = std::array<int, 15>;

// A 64-bit value in a 32-bit field: the nearest end of the range, never a wrapped value.
int clamp32(int64_t value) {
    // Both bounds are converted to 64 bits before the comparison, so the cast back to int cannot
    // change the value.
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The fields every record shares: code, level, coins, lives and the six owned boosters.
Record make_record(const TiloManager& game, int code, int64_t level) {
    const TiloMagic& magic = *game.magic;
    // Starts as all zeros, so fields 2, 3, 6, 7 and 8 go out as 0 unless the calling method fills
    // them.
    Record r{};
    r[0] = code;
    r[1] = clamp32(level);
    r[4] = clamp32(magic.pub_money1);
    r[5] = clamp32(magic.pub_life);
    r[9] = clamp32(magic.of_get_own_count("beforelineline"));
    r[10] = clamp32(magic.of_get_own_count("beforebombbomb"));
    r[11] = clamp32(magic.of_get_own_count("beforesame"));
    r[12] = clamp32(magic.of_get_own_count("hammer"));
    r[13] = clamp32(magic.of_get_own_count("bomb"));
    r[14] = clamp32(magic.of_get_own_count("same"));
    return r;
}

// The level id of the level events, and that of the other records; a second map "002" sets its
// levels apart by an offset.
int64_t level_id_a(const TiloManager& game) {
    return game.current_level + (game.mode_id == "002" ? 9000 : 0);
}
// The same level has two ids: level 12 of "002" is 9012 in the level events and 10012 here. The
// sum stays in 64 bits until make_record clamps it.
int64_t level_id_b(const TiloManager& game) {
    return game.current_level + (game.mode_id == "002" ? 10000 : 0);
}

// The end-of-level events, which carry the target code in field 3.
bool carries_target_code(int code) {
    switch (code) {
        case 103:
        case 104:
        case 105:
        case 110:
        case 111:
        case 112:
        case 113:
        case 114:
        case 115:
        case 120:
        case 121:
        case 131:
            return true;
        default:
            return false;
    }
}

// Up to three targets left, one digit each (capped at 9), in list order.
int64_t target_code(const std::vector<int>& left) {
    // Always three places, so the first target stays in the hundreds: {12, 3} goes 9, 93, 930, and
    // an empty list gives 0. Targets after the third are left out here, though the sum in
    // of_track_level still counts them.
    int64_t code = 0;
    for (size_t i = 0; i < 3; ++i) {
        const int64_t digit = i < left.size() ? std::min<int64_t>(left[i], 9) : 0;
        code = code * 10 + digit;
    }
    return code;
}

std::string play_type(const TiloManager& game) {
    // The win count matters only while the treasure event runs; otherwise the level is NORMAL
    // whatever that count holds.
    if (!game.treasure->of_is_doing()) return "NORMAL";
    return game.treasure->level_succ_continue_count > 0 ? "TREASUREUSE" : "TREASURE";
}

}  // namespace

std::vector<int> TiloManager::of_track_target_left() const {
    if (!target) return {};
    const std::vector<std::int32_t> left = target->of_cal_target_left_all();
    return std::vector<int>(left.begin(), left.end());
}

int64_t TiloManager::of_track_target_stars() const { return target ? target->stars : 0; }

int64_t TiloManager::of_track_target_score() const { return target ? target->progress[1] : 0; }

// Besides sending, this can change remaining_count, which stays in the manager: a later event that
// sets no amount of its own repeats the last one until of_start puts it back to 0.
void TiloManager::of_track_level(int code, int extra) {
    Record r = make_record(*this, code, level_id_a(*this));
    // A level without a time limit reports moves, a timed one its time. The end-of-level events
    // and event 151 replace this value below.
    r[2] = clamp32(time_total < 1 ? moves_used : time_used);
    r[6] = extra;

    if (carries_target_code(code) && target) {
        const std::vector<int> left = of_track_target_left();
        int64_t sum = 0;
        for (int amount : left) sum += amount;
        r[2] = clamp32(target_code(left));
        // With {12, 3} left, field 2 becomes 930 and the remaining count 15, so the true total
        // survives the cap on each digit. Without a target both keep their earlier values.
        remaining_count = sum;
    }
    // This event describes the competition, not the level being played: its first level replaces
    // the level id, and the "002" offset with it. The rank index is widened before 1 is added, so
    // the addition cannot overflow an int.
    if (code == 151) {
        r[1] = clamp32(competition->level_begin);
        r[2] = clamp32(competition->level_count);
        r[6] = competition->score_self;
        r[7] = clamp32(static_cast<int64_t>(competition->of_get_self_rank_index()) + 1);
        remaining_count = competition->level_end;
    }
    // Has to follow both branches, since either may have just changed the count.
    r[3] = clamp32(remaining_count);

    PFJava::of_static_track_new_all_event(r, play_type(*this));
}

void TiloManager::of_track_function(const std::string& name) {
    PFJava::of_static_track_new_all_event(make_record(*this, 201, level_id_b(*this)), name);
}

void TiloManager::of_track_tool(int code, int count, int value, const std::string& name) {
    Record r = make_record(*this, code, level_id_b(*this));
    r[6] = value;
    r[8] = count;
    PFJava::of_static_track_new_all_event(r, name);
}

void TiloManager::of_track_coin(int code, int value, const std::string& name) {
    Record r = make_record(*this, code, level_id_b(*this));
    r[7] = value;
    PFJava::of_static_track_new_all_event(r, name);
}

void TiloManager::of_track_buy(int code, int row) {
    const std::vector<BuyPoint>& rows = magic->buy_points;
    // A row outside the list sends nothing. The sign is tested first because a negative row would
    // turn into a huge size_t.
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return;
    const BuyPoint& point = rows[static_cast<size_t>(row)];
    // Only code 403 reports the coins of the row; other codes send 0 in field 7 with the same key.
    of_track_coin(code, code == 403 ? clamp32(point.coins) : 0, point.key);
}

// Nothing here tests awarded, so a second call pays again and the caller must know the row is due.
// The wallet is saved before the row is marked and saved, so a stop between the two saves cannot
// leave a row marked whose reward was never stored.
void TiloManager::of_achievement_award_do(TiloAchievementOne& row) {
    magic->of_award_by_string(row.reward);
    magic->of_cal_life();
    magic->of_save();
    row.awarded = true;
    achievement->of_save();
}
