/*
 * Holds the star-gift ladder and the day's goal in memory and mirrors them to two key files, one
 * fixed and one named by date. The constructor builds the ladder, of_load lays the saved state
 * over it and draws a goal when the day has no usable file, and of_save rewrites both files whole.
 * Load before the first save, or default flags and counters replace the stored ones.
 */
#include "manager/TiloTask.h"

#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"

#include <charconv>
#include <string_view>

TiloTaskStarGiftOne::TiloTaskStarGiftOne(int64_t star_count, int64_t count_1, int64_t count_2,
                                         int64_t count_3, int64_t count_4, int64_t count_5,
                                         int64_t count_6)
    : star_count(star_count),
      count_1(count_1),
      count_2(count_2),
      count_3(count_3),
      count_4(count_4),
      count_5(count_5),
      count_6(count_6) {}

// The threshold star_count is left out of the count: the rung {25, 15, 1, 0, 0, 0, 0} gives 2, for
// count_1 = 15 and count_2 = 1.
int TiloTaskStarGiftOne::get_count_over_zero() const {
    int over = 0;
    for (int64_t count : {count_1, count_2, count_3, count_4, count_5, count_6})
        if (count > 0) ++over;
    return over;
}

namespace {

const char* flag_text(bool flag) { return flag ? "true" : "false"; }

std::string star_gift_name(const TiloTaskStarGiftOne& rung) {
    return "have_award_" + PF::tostring(rung.star_count);
}

}  // namespace

TiloTask::TiloTask() {
    // Each row is star_count, then count_1 to count_6, in rising star order, which
    // of_get_star_gift_index relies on to return the lowest open rung. The first number also names
    // the rung's saved flag, so changing it detaches the rung from a flag already stored.
    static const int64_t kLadder[17][7] = {
        {5, 5, 0, 0, 0, 0, 0},     {10, 7, 0, 0, 0, 0, 0},    {15, 9, 0, 0, 0, 0, 0},
        {20, 12, 0, 0, 0, 0, 0},   {25, 15, 1, 0, 0, 0, 0},   {30, 18, 0, 0, 0, 1, 0},
        {40, 22, 0, 0, 0, 0, 1},   {50, 26, 0, 1, 0, 0, 0},   {60, 30, 0, 0, 1, 0, 0},
        {80, 35, 2, 0, 0, 0, 0},   {100, 40, 0, 0, 0, 2, 0},  {120, 50, 0, 0, 0, 0, 2},
        {150, 70, 0, 2, 0, 0, 0},  {180, 100, 0, 0, 2, 0, 0}, {210, 150, 2, 2, 2, 2, 2},
        {250, 200, 3, 3, 3, 3, 3}, {300, 500, 5, 5, 5, 5, 5},
    };
    star_gifts.reserve(17);
    for (const auto& r : kLadder) star_gifts.emplace_back(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
}

std::string TiloTask::of_get_today_key() {
    return kDayKeyPrefix + PF::tostring(PFJava::of_get_today_number_or_tiny());
}

void TiloTask::of_load() {
    // The flags must be restored before the day is looked at: the new-day path ends in of_save,
    // which would otherwise write every rung as not awarded.
    const std::string gifts = PF::read_string(kStarGiftKey);
    for (TiloTaskStarGiftOne& rung : star_gifts)
        if (PF::key_format(gifts, star_gift_name(rung)) == "true") rung.awarded = true;

    const std::string day = PF::read_string(of_get_today_key());
    if (day.size() >= 10) {
        today_target_play = PF::to_long(PF::key(day, "today_target_play"));
        today_target_succ = PF::to_long(PF::key(day, "today_target_succ"));
        today_target_use_magic = PF::to_long(PF::key(day, "today_target_use_magic"));
        today_target_3star = PF::to_long(PF::key(day, "today_target_3star"));
        today_real_play = PF::to_long(PF::key(day, "today_real_play"));
        today_real_succ = PF::to_long(PF::key(day, "today_real_succ"));
        today_real_use_magic = PF::to_long(PF::key(day, "today_real_use_magic"));
        today_real_3star = PF::to_long(PF::key(day, "today_real_3star"));
        if (PF::key_format(day, "today_have_award") == "true") today_have_award = true;
        return;
    }

    // A new day (or a damaged file): a fresh goal; the counters and the flag stay as they are.
    today_target_play = 0;
    today_target_succ = 0;
    today_target_use_magic = 0;
    today_target_3star = 0;
    switch (PRandom::below(4)) {
        case 0:
            today_target_play = 10;
            break;
        case 1:
            today_target_succ = 7;
            break;
        case 2:
            today_target_3star = 5;
            break;
        default:
            today_target_use_magic = 1;
            break;
    }
    // Saving at once fixes the draw, so another load on the same day finds this goal instead of
    // picking a new one.
    of_save();
}

void TiloTask::of_save() const {
    // Saved on every booster use and level end: the records are appended in place, with the day
    // file's tags written out whole, instead of building a string for every tag and line.
    std::string gifts;
    gifts.reserve(star_gifts.size() * 48);
    for (const TiloTaskStarGiftOne& rung : star_gifts) {
        char tag[40] = "[have_award_";
        // The prefix fills 12 characters and a 64-bit number takes at most 20, so the tag fits in
        // 40; the limit of one less than the buffer keeps room for the closing bracket. The name
        // inside the brackets must match star_gift_name, which of_load looks up.
        char* end = std::to_chars(tag + 12, tag + sizeof tag - 1, rung.star_count).ptr;
        *end++ = ']';
        PF::append_key(gifts, std::string_view(tag, static_cast<size_t>(end - tag)),
                       flag_text(rung.awarded));
        gifts += '\n';
    }
    PF::save_string(kStarGiftKey, gifts);

    std::string day;
    day.reserve(400);
    // The value is generic because the counters are numbers while the award flag is passed as
    // text.
    const auto line = [&day](std::string_view tag, const auto& value) {
        PF::append_key(day, tag, value);
        day += '\n';
    };
    line("[today_target_play]", today_target_play);
    line("[today_target_succ]", today_target_succ);
    line("[today_target_use_magic]", today_target_use_magic);
    line("[today_target_3star]", today_target_3star);
    line("[today_real_play]", today_real_play);
    line("[today_real_succ]", today_real_succ);
    line("[today_real_use_magic]", today_real_use_magic);
    line("[today_real_3star]", today_real_3star);
    line("[today_have_award]", flag_text(today_have_award));
    PF::save_string(of_get_today_key(), day);
}

// Rungs may be awarded out of order: with 5 and 15 taken but 10 open, the result is 1.
int TiloTask::of_get_star_gift_index(int64_t) const {
    for (size_t i = 0; i < star_gifts.size(); ++i)
        if (!star_gifts[i].awarded) return static_cast<int>(i);
    return -1;
}
