/*
 * Keeps the state of a timed building task: its window, the steps counted in it and the time from
 * which the next one may open. of_need_open_task only answers, and of_open_new_task starts a
 * window without asking it. of_add_level_passed then counts wins and returns a reward string when
 * a step lands on a box. The state is saved as one text of key and value records, which
 * of_load_data reads back.
 */
#include "events/TiloBuildingLittle.h"

#include "engine/Clock.h"
#include "events/TiloEventText.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"

namespace {

int64_t now_seconds() { return eng::Clock::epoch_seconds(); }

}  // namespace

TiloBuildingLittle::TiloBuildingLittle()
    : thresholds{2, 6, 12},
      rewards{"life_unlimited,1", "life_unlimited,1;beforesame,1",
              "life_unlimited,2;beforelineline,1;beforesame,1;hammer,1"} {}

bool TiloBuildingLittle::of_need_open_task() const {
    if (now_seconds() < time_next_task_begin) return false;
    // A platform without the weekday answers 0, which fails like any answer outside 1..7.
    const uint64_t weekday = static_cast<uint64_t>(PFJava::of_get_weekday());
    // The unsigned subtraction tests both bounds at once: 1 gives 0 and 7 gives 6, which pass,
    // while 0 wraps to the largest value and 8 gives 7, which fail.
    return weekday - 1 < 7;
}

bool TiloBuildingLittle::of_open_new_task(long level) {
    const int64_t now = now_seconds();
    role_name = "snowman";
    time_begin = now;
    time_end = now + kWindowSeconds;
    // Three days from the start, so two days after the window closes, unless of_add_level_passed
    // brings it nearer.
    time_next_task_begin = now + kNextTaskSeconds;
    level_begin = level;
    level_passed = 0;
    of_save_data();
    return true;
}

bool TiloBuildingLittle::of_is_in_window() const {
    const int64_t now = now_seconds();
    return time_begin <= now && now <= time_end;
}

std::string TiloBuildingLittle::of_add_level_passed() {
    if (!of_is_in_window()) return "";
    const int64_t now = now_seconds();
    if (level_passed < INT64_MAX) ++level_passed;
    // A finished task lets the next one come a day later, unless the usual date is sooner.
    if (level_passed >= kSteps && time_next_task_begin > now + kNextAfterDoneSeconds) {
        // A task opened at second 0 and finished at 3600 moves the next start from 259200 to
        // 90000. Further wins in the same window do not push it back, because the time is only
        // ever replaced by a sooner one.
        time_next_task_begin = now + kNextAfterDoneSeconds;
    }
    of_save_data();
    const int box = of_box_of_steps(level_passed);
    return box < 0 ? std::string() : rewards[static_cast<size_t>(box)];
}

int TiloBuildingLittle::of_box_of_steps(int64_t steps) const {
    for (size_t i = 0; i < thresholds.size() && i < rewards.size(); ++i) {
        // The match is exact, so a box answers only for the step that reaches it: 6 gives box 1,
        // while 7 gives -1 and does not pay box 1 again.
        if (thresholds[i] == steps) return static_cast<int>(i);
    }
    return -1;
}

bool TiloBuildingLittle::of_is_in_task() const {
    // The window can still be open after the twelfth step, but the task then counts as over.
    return of_is_in_window() && level_passed < kSteps;
}

std::string TiloBuildingLittle::of_get_left_time() const {
    if (!of_is_in_window()) return "";
    const long long s = time_end - now_seconds();
    return PF::of_format_countdown(s);
}

void TiloBuildingLittle::of_load_data() {
    const std::string text = PF::read_string(kSaveKey);
    if (text.size() <= 9) return;
    role_name = PF::key_format(text, "role_name");
    time_begin = PF::to_long(PF::key(text, "time_begin"));
    time_end = PF::to_long(PF::key(text, "time_end"));
    time_next_task_begin = PF::to_long(PF::key(text, "time_next_task_begin"));
    level_begin = PF::to_long(PF::key(text, "level_begin"));
    level_passed = PF::to_long(PF::key(text, "level_passed"));
}

void TiloBuildingLittle::of_save_data() const {
    const auto record = &TiloEventText::of_record_lf;
    std::string text;
    text += record("role_name", role_name);
    text += record("time_begin", PF::tostring(time_begin));
    text += record("time_end", PF::tostring(time_end));
    text += record("time_next_task_begin", PF::tostring(time_next_task_begin));
    text += record("level_begin", PF::tostring(level_begin));
    text += record("level_passed", PF::tostring(level_passed));
    PF::save_string(kSaveKey, text);
}
