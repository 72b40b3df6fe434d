#include "events/TiloValentine.h"

#include "engine/Clock.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

#include <vector>

namespace {

int64_t now_seconds() { return eng::Clock::epoch_seconds(); }

bool between(int64_t value, int64_t low, int64_t high) { return low <= value && value <= high; }

// The 22nd level (index 21) must be open before the pack is offered.
constexpr long kDiscountOpenedIndex = 21;

// The highest index of the current stage list whose level is opened; 0 when there is none.
long opened_index_max() {
    return g != nullptr && g->stage ? g->stage->of_get_opened_index_max() : 0;
}

}  // namespace

int64_t TiloValentine::of_month_day() { return PFJava::of_get_today_number_or_tiny() % 10000; }

bool TiloValentine::of_is_doing() const {
    if (time_begin <= 0 || now_seconds() < time_begin) return false;
    return between(of_month_day(), 205, 215);
}

bool TiloValentine::of_need_start_valentine(int /*level*/) const {
    if (now_seconds() < time_end) return false;
    if (of_is_doing()) return false;
    // A tiny screen dates itself 1 January and a missing platform method 0: neither is in range.
    return between(of_month_day(), 205, 215);
}

void TiloValentine::of_start_valentine() {
    time_begin = now_seconds();
    time_end = time_begin + kWindowSeconds;
    of_save();
}

bool TiloValentine::of_need_show_button() const { return between(of_month_day(), 122, 215); }

bool TiloValentine::of_can_buy_discount() const {
    if (opened_index_max() < kDiscountOpenedIndex) return false;
    if (PF::read_string(kPackBoughtKey) == "true") return false;
    // The device's own date: the last two characters are the day, the two before the month.
    const std::string date = PF::of_get_todays_date();
    if (date.size() < 4) return false;
    const int month = PF::to_int(date.substr(date.size() - 4, 2));
    const int day = PF::to_int(date.substr(date.size() - 2, 2));
    return month == 2 && between(day, 11, 17);
}

bool TiloValentine::of_can_continue() const {
    // The start test takes the level after the highest passed one but does not use it.
    return of_need_start_valentine(0) || of_is_doing();
}

std::string TiloValentine::of_award_start_key() {
    return "pub_valentine_" + PF::tostring(PFJava::of_get_today_number_or_tiny() / 10000) +
           "_award_start";
}

std::string TiloValentine::of_take_start_award() {
    const std::string key = of_award_start_key();
    if (PF::read_string(key) == "true") return "";
    of_start_valentine();
    PF::save_string(key, "true");
    return kStartGift;
}

void TiloValentine::of_load() {
    const std::string text = PF::read_string(save_key);
    if (text.size() <= 9) return;
    time_begin = PF::to_long(PF::key(text, "time_begin"));
    time_end = PF::to_long(PF::key(text, "time_end"));
}

void TiloValentine::of_save() const {
    PF::save_string(
        save_key, PF::create_key("time_begin", time_begin) + PF::create_key("time_end", time_end));
}
