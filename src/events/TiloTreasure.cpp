/*
 * Keeps a win streak that counts only while a one-day window is open, and turns its length into a
 * gift tier. All state sits in one key file: of_load fills the fields, and each method that
 * changes them writes the whole set back. of_start_treasure opens the window with an empty streak,
 * then of_pass_level and of_fail move it. The tier is worked out on demand from the clock and the
 * count, so it drops to 0 when time runs out without a write.
 */
#include "events/TiloTreasure.h"

#include "engine/Clock.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"

namespace {

int64_t now_seconds() { return eng::Clock::epoch_seconds(); }

}  // namespace

int TiloTreasure::of_gift_of_count(int count) {
    if (count <= 0) return 0;
    if (count <= 2) return 1;
    if (count <= 5) return 2;
    if (count <= 9) return 3;
    if (count <= 14) return 4;
    return 5;
}

bool TiloTreasure::of_need_start(int level) const {
    if (level < kFirstLevel) return false;
    if (of_is_doing()) return false;
    // now - time_end < a day, written so that no saved value can overflow it.
    if (time_end > now_seconds() - kCoolingSeconds) return false;
    // A platform without the weekday answers 0, which fails like any answer outside 1..7.
    const uint64_t weekday = static_cast<uint64_t>(PFJava::of_get_weekday());
    // Unsigned arithmetic tests both ends at once: 0 - 1 wraps to the largest value and fails,
    // while 1 to 7 become 0 to 6 and pass.
    return weekday - 1 < 7;
}

void TiloTreasure::of_start_treasure() {
    level_last_passed = -1;
    level_succ_continue_count = 0;
    time_begin = now_seconds();
    time_end = time_begin + kWindowSeconds;
    of_save();
}

bool TiloTreasure::of_is_doing() const {
    const int64_t now = now_seconds();
    return time_begin <= now && now <= time_end;
}

bool TiloTreasure::of_pass_level(int level) {
    if (!of_is_doing()) return false;
    // Read before the count moves, so the return can compare: going from 2 wins to 3 lifts tier 1
    // to 2 and gives true, 3 to 4 stays at 2 and gives false.
    const int before = of_get_gift();
    if (level_last_passed == -1 || level == static_cast<int64_t>(level_last_passed) + 1) {
        if (level_succ_continue_count < INT32_MAX) ++level_succ_continue_count;
    } else {
        // A win that does not follow the last one starts the streak again without counting.
        level_succ_continue_count = 0;
    }
    level_last_passed = level;
    of_save();
    return of_get_gift() > before;
}

int TiloTreasure::of_get_gift() const {
    if (!of_is_doing()) return 0;
    return of_gift_of_count(level_succ_continue_count);
}

// With -1 as the last level, the next win in a window counts whatever its number.
void TiloTreasure::of_fail() {
    level_last_passed = -1;
    level_succ_continue_count = 0;
    of_save();
}

void TiloTreasure::of_last_start_set(int level) {
    level_last_start = level;
    of_save();
}

std::string TiloTreasure::of_get_time_left_string() const {
    if (!of_is_doing()) return "00:00";
    const long long s = time_end - now_seconds();
    return PF::of_format_countdown(s);
}

void TiloTreasure::of_load() {
    const std::string text = PF::read_string(save_key);
    if (text.size() < 10) return;
    time_begin = PF::to_long(PF::key(text, "time_begin"));
    time_end = PF::to_long(PF::key(text, "time_end"));
    level_last_passed = PF::to_int(PF::key(text, "level_last_passed"));
    level_succ_continue_count = PF::to_int(PF::key(text, "level_succ_continue_count"));
    level_last_start = PF::to_int(PF::key(text, "level_last_start"));
    // Win 30, then start 31 and quit: 31 differs from 30, so the count is 0 after loading.
    if (level_last_start != level_last_passed) level_succ_continue_count = 0;
}

void TiloTreasure::of_save() const {
    std::string text;
    text += PF::create_key("time_begin", time_begin);
    text += PF::create_key("time_end", time_end);
    text += PF::create_key("level_last_passed", level_last_passed);
    text += PF::create_key("level_succ_continue_count", level_succ_continue_count);
    text += PF::create_key("level_last_start", level_last_start);
    PF::save_string(save_key, text);
}
