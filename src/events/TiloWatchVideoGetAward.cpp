/*
 * Hands out up to three chests a day, with a wait between them, and remembers the date, time and
 * count of the last one in a key file. of_take_award is the full path: it asks whether a chest is
 * due, picks its number from the count, then records the taking. The date drives the daily
 * restart, and a date of 0 means that no chest was ever taken, so one is due at once. Chest
 * contents are a fixed table, separate from the saved state.
 */
#include "events/TiloWatchVideoGetAward.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "events/TiloEventText.h"
#include "foundation/PF.h"

#include <climits>
#include <cstdint>

void TiloWatchVideoGetAward::of_load() {
    if (PF::read_string(save_key).empty()) {
        of_init_data();
        of_save_data();
        return;
    }
    of_load_data();
}

// Each field is replaced only when its number could be read; otherwise it keeps the value it
// already holds.
void TiloWatchVideoGetAward::of_load_data() {
    const std::string text = PF::read_string(save_key);
    std::string value;
    if (PF::key_number_text(text, date_key, value)) last_date = PF::to_int(value);
    if (PF::key_number_text(text, time_key, value)) last_time = PF::to_long(value);
    if (PF::key_number_text(text, count_key, value)) count = PF::to_int(value);
}

void TiloWatchVideoGetAward::of_save_data() {
    PF::save_string(save_key, TiloEventText::of_field_lf2(date_key, last_date) +
                                  TiloEventText::of_field_lf2(time_key, last_time) +
                                  TiloEventText::of_field_lf2(count_key, count));
}

void TiloWatchVideoGetAward::of_init_data() {
    last_date = 0;
    last_time = 0;
    count = 0;
}

// Answers 0 when a chest is due, -1 when the day's three are taken, else the seconds left. It is
// not a pure query: on a new day it resets the count and saves.
long TiloWatchVideoGetAward::of_get_time_to_next_award() {
    if (last_date == 0) return 0;
    const std::string today = PF::of_get_todays_date();
    const int64_t now = eng::Clock::epoch_seconds();
    // Dates are compared as text, which orders them correctly while both have the same number of
    // digits.
    if (PF::tostring(last_date) < today) {
        last_date = PF::to_int(today);
        count = 0;
        // Dating the last chest a full interval back leaves no wait, so later calls that day also
        // answer 0 until a chest is taken.
        last_time = now - interval;
        of_save_data();
        return 0;
    }
    if (count >= 3) return -1;
    // The saved time may be any number: the differences saturate instead of overflowing.
    int64_t waited = 0;
    if (__builtin_sub_overflow(now, last_time, &waited)) {
        // A start too far in the past counts as the longest wait, which leaves nothing to wait
        // for.
        waited = last_time < 0 ? INT64_MAX : INT64_MIN;
    }
    int64_t left = 0;
    if (__builtin_sub_overflow(static_cast<int64_t>(interval), waited, &left)) left = INT64_MAX;
    return left > 0 ? static_cast<long>(left) : 0;
}

int TiloWatchVideoGetAward::of_get_next_award_level() const {
    if (last_date == 0) return 1;
    const std::string stored = PF::tostring(last_date);
    const std::string today = PF::of_get_todays_date();
    if (stored < today) return 1;
    if (stored != today) {
        eng::Log::write(eng::Log::Priority::Debug, "main",
                        "JXERROR TiloWatchVideoGetAward::of_get_next_award_level 2");
        return 1;
    }
    // The count is compared before the step, so a damaged save's largest count cannot wrap.
    if (count >= 3) {
        eng::Log::write(eng::Log::Priority::Debug, "main",
                        "JXERROR TiloWatchVideoGetAward::of_get_next_award_level 1");
        return 1;
    }
    return count + 1;
}

void TiloWatchVideoGetAward::on_event_player_watch_ad_finish() {
    last_date = PF::to_int(PF::of_get_todays_date());
    last_time = eng::Clock::epoch_seconds();
    // A damaged save may hold any count (with no date, a chest is still due): it stays at the
    // largest rather than wrapping round.
    if (count < INT_MAX) count = count + 1;
    of_save_data();
}

int TiloWatchVideoGetAward::of_take_award() {
    if (of_get_time_to_next_award() != 0) return 0;
    // The number must be read before the count is raised: with one chest taken today this gives 2,
    // and the next line then stores a count of 2.
    const int chest = of_get_next_award_level();
    on_event_player_watch_ad_finish();
    return chest;
}

TiloWatchVideoGetAwardChest TiloWatchVideoGetAward::of_get_chest(int chest) {
    TiloWatchVideoGetAwardChest c;
    switch (chest) {
        case 1:
            c.coins = 40;
            break;
        case 2:
            c.coins = 60;
            c.bomb = 1;
            break;
        case 3:
            c.beforesame = 1;
            c.beforelineline = 1;
            c.beforebombbomb = 1;
            c.life_unlimited_hours = 30;
            break;
        // A number outside 1 to 3 leaves the chest with its type's default values.
        default:
            break;
    }
    return c;
}

std::string TiloWatchVideoGetAward::of_get_award_string(int chest) {
    const TiloWatchVideoGetAwardChest c = of_get_chest(chest);
    return "coin_big," + PF::tostring(c.coins) + ";beforesame," + PF::tostring(c.beforesame) +
           ";beforebombbomb," + PF::tostring(c.beforebombbomb) + ";bomb," + PF::tostring(c.bomb) +
           ";life_unlimited," + PF::tostring(c.life_unlimited_hours);
}

std::string TiloWatchVideoGetAward::of_get_time_text(long time) {
    // Catches the -1 that of_get_time_to_next_award gives after the third chest, so the countdown
    // formatter gets no negative time.
    if (time < 0) return "T";
    return PF::of_format_countdown(time);
}
