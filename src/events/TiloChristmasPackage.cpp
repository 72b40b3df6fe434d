/*
 * Runs a one-time offer from a saved window and a purchase flag kept apart from it in the
 * key/value store. of_is_need_pop_activity_window checks the flag, then the running window, and
 * last the date and the level, where it opens and saves a new window itself.
 */
#include "events/TiloChristmasPackage.h"

#include "engine/Clock.h"
#include "engine/UserDefault.h"
#include "events/TiloEventText.h"
#include "foundation/PF.h"

TiloChristmasPackage::TiloChristmasPackage() : field_keys{"time_begin", "time_end"} {}

TiloChristmasPackage::~TiloChristmasPackage() {}

void TiloChristmasPackage::of_load() {
    if (PF::read_string(save_key).empty()) {
        of_init_data();
        of_save_data();
        return;
    }
    of_load_data();
}

void TiloChristmasPackage::of_load_data() {
    const std::string text = PF::read_string(save_key);
    std::string value;
    if (PF::key_number_text(text, field_keys[0], value)) window_begin = PF::to_long(value);
    if (PF::key_number_text(text, field_keys[1], value)) window_end = PF::to_long(value);
}

void TiloChristmasPackage::of_save_data() {
    PF::save_string(save_key, TiloEventText::of_field_lf2(field_keys[0], window_begin) +
                                  TiloEventText::of_field_lf2(field_keys[1], window_end));
}

void TiloChristmasPackage::of_init_data() {
    // The first seven days of 1970, so with a correct clock no window is open.
    window_begin = 0;
    window_end = window_length;
}

bool TiloChristmasPackage::of_is_match_date() const {
    return TiloEventText::of_is_festival_date("christmas_package");
}

bool TiloChristmasPackage::of_is_need_pop_activity_window(int64_t opened_index_max) {
    // Tested first, so a purchase also ends the offer inside a window that is still running.
    if (eng::UserDefault::get_bool(kBoughtKey, false)) return false;
    if (of_is_during_activity()) return true;
    // Index 20 is not enough and 21 is. The index matters only for opening: a running window stays
    // due whatever is passed later. An expired window leaves no mark, so an unbought package opens
    // again while the date matches.
    if (of_is_match_date() && opened_index_max > kOpenedIndexNeeded) {
        of_start_activity();
        return true;
    }
    return false;
}

bool TiloChristmasPackage::of_is_during_activity() const {
    const int64_t now = eng::Clock::epoch_seconds();
    return window_begin <= now && now <= window_end;
}

void TiloChristmasPackage::of_start_activity() {
    const int64_t now = eng::Clock::epoch_seconds();
    window_begin = now;
    window_end = now + window_length;
    of_save_data();
}
