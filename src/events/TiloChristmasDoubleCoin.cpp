/*
 * Runs a timed offer from three saved values: the two ends of its window and the packs bought in
 * it. of_is_need_pop_activity_window both asks and acts: outside a window, on a festival date, it
 * opens one through of_start_activity, which clears the count. of_add_participate_count raises the
 * count, which stops the offer from being due while the window itself runs on.
 */
#include "events/TiloChristmasDoubleCoin.h"

#include "engine/Clock.h"
#include "events/TiloEventText.h"
#include "foundation/PF.h"

#include <climits>

TiloChristmasDoubleCoin::TiloChristmasDoubleCoin()
    : field_keys{"time_begin", "time_end", "participate_max_count"} {}

TiloChristmasDoubleCoin::~TiloChristmasDoubleCoin() {}

void TiloChristmasDoubleCoin::of_load() {
    if (PF::read_string(save_key).empty()) {
        of_init_data();
        of_save_data();
        return;
    }
    of_load_data();
}

void TiloChristmasDoubleCoin::of_load_data() {
    const std::string text = PF::read_string(save_key);
    std::string value;
    // The three reads share one variable, but each result is used only when its own key was read,
    // so no field takes over another's text.
    if (PF::key_number_text(text, field_keys[0], value)) window_begin = PF::to_long(value);
    if (PF::key_number_text(text, field_keys[1], value)) window_end = PF::to_long(value);
    if (PF::key_number_text(text, field_keys[2], value)) packs_bought = PF::to_int(value);
}

void TiloChristmasDoubleCoin::of_save_data() {
    PF::save_string(save_key, TiloEventText::of_field_lf2(field_keys[0], window_begin) +
                                  TiloEventText::of_field_lf2(field_keys[1], window_end) +
                                  TiloEventText::of_field_lf2(field_keys[2], packs_bought));
}

void TiloChristmasDoubleCoin::of_init_data() {
    window_begin = 0;
    // These bounds span the first 48 hours of 1970, so with a correct clock they count as no open
    // window.
    window_end = window_length;
    packs_bought = 0;
}

bool TiloChristmasDoubleCoin::of_is_match_date() const {
    return TiloEventText::of_is_festival_date("christmas_double_coin");
}

bool TiloChristmasDoubleCoin::of_is_need_pop_activity_window() {
    // Inside the window the count alone decides. After a purchase the answer stays false, and no
    // second window can open here before this one has run out, even if the festival date still
    // matches.
    if (of_is_during_activity()) return packs_bought < 1;
    if (!of_is_match_date()) return false;
    of_start_activity();
    return true;
}

bool TiloChristmasDoubleCoin::of_is_reach_count() const { return packs_bought > 0; }

void TiloChristmasDoubleCoin::of_add_participate_count() {
    // A damaged save may hold the largest count: it stays there rather than wrapping round.
    if (packs_bought < INT_MAX) ++packs_bought;
    of_save_data();
}

std::string TiloChristmasDoubleCoin::of_get_activity_remain_seconds_as_string() const {
    const int64_t now = eng::Clock::epoch_seconds();
    // At the exact end second this already shows zeros, while of_is_during_activity still answers
    // true.
    if (now >= window_end) return "00:00:00";
    const long long left = window_end - now;
    return PF::of_format_countdown(left);
}

bool TiloChristmasDoubleCoin::of_is_during_activity() const {
    const int64_t now = eng::Clock::epoch_seconds();
    return window_begin <= now && now <= window_end;
}

void TiloChristmasDoubleCoin::of_start_activity() {
    const int64_t now = eng::Clock::epoch_seconds();
    packs_bought = 0;
    window_begin = now;
    window_end = now + window_length;
    of_save_data();
}
