#include "events/TiloCompetition.h"

#include "engine/Clock.h"
#include "engine/PropertyList.h"
#include "events/TiloEventText.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"

#include <algorithm>
#include <cstdint>

namespace {

int64_t now_seconds() { return eng::Clock::epoch_seconds(); }

// Saturating arithmetic: a save file edited by hand may hold any number, and no value read from
// it may overflow the simulation.
int64_t minus(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? INT64_MAX : INT64_MIN;
    return out;
}
int plus(int a, int64_t b) {
    const int64_t sum =
        static_cast<int64_t>(a) + std::max<int64_t>(std::min<int64_t>(b, INT32_MAX), INT32_MIN);
    return static_cast<int>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, sum)));
}

// Levels per day the player is expected to keep.
int64_t pace_of_level(int level) {
    if (level <= 100) return 20;
    if (level <= 200) return 18;
    return 16;
}

// The most a rival gains per time step.
int step_of_level(int level) {
    if (level < 50) return 30;
    if (level < 100) return 28;
    if (level < 150) return 26;
    if (level < 200) return 22;
    return 20;
}

// Levels the pace expects after d seconds, at the fraction q of the pace.
int64_t expected(int64_t d, int64_t pace, double q) {
    return static_cast<int64_t>(static_cast<double>(d) * static_cast<double>(pace) * q / 86400.0);
}

// The same at the whole pace, in integers.
int64_t expected_whole(int64_t d, int64_t pace) {
    int64_t product = 0;
    if (__builtin_mul_overflow(d, pace, &product)) return d < 0 ? INT64_MIN : INT64_MAX;
    return product / 86400;
}

// A share of the player's score between low and just under 1, one draw.
int share_of(int score, float low) {
    const float u = static_cast<float>(PRandom::below(10000)) / 10000.0f;
    const float f = low + (1.0f - low) * u;
    return static_cast<int>(static_cast<float>(score) * f);
}

// Puts the first `above` rows just over the player and scales the others down from the
// player's score, so the player falls to place `above`.
void replace_rows(std::vector<TiloCompetitionRow>& rows, int score_self, size_t above, float low) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i < above) {
            rows[i].score = plus(score_self, 10 + PRandom::below(50));
        } else {
            rows[i].score = share_of(score_self, low);
        }
    }
}

std::string joined_numbers(const std::vector<int>& values) {
    std::string text;
    for (const int v : values) text += PF::tostring(v) + ",";
    return text;
}

std::vector<int> numbers_of(const std::string& text) {
    std::vector<int> values;
    for (const std::string& piece : PF::spilt(text, ",")) {
        if (!piece.empty()) values.push_back(PF::to_int(piece));
    }
    return values;
}

}  // namespace

std::string TiloCompetition::of_prize_of_place(long place) {
    if (place <= 0) {
        return "life_unlimited,12;coin_big,300;beforelineline,2;beforebombbomb,2;beforesame,2";
    }
    if (place == 1) return "life_unlimited,6;coin_big,300;beforelineline,2;beforebombbomb,2";
    if (place == 2) return "life_unlimited,6;coin_big,200;beforelineline,1;beforebombbomb,1";
    if (place <= 9) return "life_unlimited,3;coin_big,200";
    return "life_unlimited,1;coin_little,50";
}

bool TiloCompetition::of_need_start_competition(int level) const {
    if (competition_state == 1) return false;
    if (now_seconds() < time_next_competition_begin) return false;
    // Friday to Sunday only; a platform without the weekday answers 0, which fails.
    const uint64_t weekday = static_cast<uint64_t>(PFJava::of_get_weekday());
    if (!(weekday - 5 < 3)) return false;
    return level >= kFirstLevel;
}

void TiloCompetition::of_start_competition(long level) {
    const int64_t now = now_seconds();
    // A damaged save may hold the largest count: it stays there rather than wrapping round.
    if (competition_count_all < INT64_MAX) ++competition_count_all;
    competition_state = 1;
    competition_type = "line";
    time_begin = now;
    time_end = now + kWindowSeconds;
    time_next_competition_begin = now + kNextAfterStartSeconds;
    level_begin = level;
    level_end = level;
    level_count = 0;
    score_self = 0;

    // A missing name list, or one without the key, gives a competition without rivals.
    const eng::ValueMap list = eng::PropertyList::read_map(kNameList);
    const auto names = list.find("list_names");
    std::string text = names != list.end() ? names->second.as_string() : std::string();
    PF::format_string(text);
    std::vector<std::string> lines;
    for (const std::string& line : PF::spilt(text, "\n")) {
        if (line.size() >= 4) lines.push_back(line);
    }
    while (lines.size() > kRivalsMax) {
        lines.erase(lines.begin() + PRandom::below(static_cast<int>(lines.size())));
    }

    // The first two competitions are gentler: their rivals take longer per step.
    const int64_t base = competition_count_all < 3 ? 7200 : 4800;
    rows.clear();
    for (const std::string& line : lines) {
        const std::vector<std::string> pieces = PF::spilt(line, ",");
        if (pieces.size() < 3) continue;
        TiloCompetitionRow row;
        row.name = pieces[0];
        row.sex = pieces[1];
        row.country = pieces[2];
        row.score = PRandom::below(30);
        row.interval = base + 300 * static_cast<int64_t>(rows.size());
        row.last = now;
        row.chance = 50 + PRandom::below(50);
        rows.push_back(row);
    }
    sort_rows();
    of_save_data();
}

void TiloCompetition::of_cal_score_machine(bool save, int level) {
    const int64_t now = now_seconds();
    // Time steps: a rival asked with success gains one draw per whole interval passed beyond the
    // first; a rival whose chance fails keeps its time, so the time carries over.
    const int step = step_of_level(level);
    for (TiloCompetitionRow& row : rows) {
        if (PRandom::next() % 100 >= row.chance) continue;
        // A rival advances within its window only, so no more than the window's length counts:
        // a damaged last time or interval in the save file cannot make this loop run for ever.
        const int64_t elapsed = std::min(kWindowSeconds, minus(std::min(time_end, now), row.last));
        if (elapsed > 0 && row.interval > 0) {
            const int64_t k = elapsed / row.interval;
            for (int64_t i = 1; i < k; ++i) row.score = plus(row.score, PRandom::below(step));
        }
        row.last = now;
    }

    // Re-placement by pace: a player ahead of the places the pace allows is put back there.
    if (now < time_end) {
        const int64_t pace = pace_of_level(level);
        const int64_t d = minus(now, time_begin);
        const long place = of_get_self_rank_index();
        if (!rows.empty() && place == 0 && level_count < expected_whole(d, pace)) {
            replace_rows(rows, score_self, 1, 0.3f);
        } else if (place >= 1 && place <= 5 && level_count < expected(d, pace, 0.9)) {
            replace_rows(rows, score_self, 6, 0.2f);
        } else if (place >= 6 && place <= 10 && level_count < expected(d, pace, 0.8)) {
            replace_rows(rows, score_self, 11, 0.1f);
        }
    }
    sort_rows();
    if (save) of_save_data();
}

void TiloCompetition::of_add_score_self(int lines, int level) {
    of_cal_score_machine(false, level);
    const int64_t now = now_seconds();
    if (lines > 0) {
        level_count = level_count < INT64_MAX ? level_count + 1 : level_count;
        level_end = level;
        score_self = plus(score_self, lines);
    }

    const int64_t pace = pace_of_level(level);
    const int64_t d = minus(now, time_begin);
    const long place = of_get_self_rank_index();
    // A player behind the pace for their place lets the rivals pull away less.
    bool low = false;
    if (level_count < expected_whole(d, pace)) {
        if (level_count >= expected(d, pace, 0.9)) {
            low = place > 5;
        } else if (level_count >= expected(d, pace, 0.8)) {
            low = place > 10;
        } else if (level_count >= expected(d, pace, 0.7)) {
            low = place > 15;
        } else {
            low = place > 20 && level_count >= expected(d, pace, 0.6);
        }
    } else {
        low = place > 0;
    }

    int spread = 0;
    if (lines > 0) {
        spread = low ? (lines < 16 ? 10 : 15) : std::max(lines, 20) + 10;
    } else {
        spread = now <= time_end ? 5 : 0;
    }
    for (TiloCompetitionRow& row : rows) {
        if (PRandom::next() % 100 >= row.chance) continue;
        row.score = plus(row.score, PRandom::below(spread));  // no draw when the spread is 0
        row.last = now;
    }
    sort_rows();
    of_save_data();
}

long TiloCompetition::of_get_self_rank_index() const {
    // Rows stay sorted, so the first row not above the player is the player's place.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].score <= score_self) return static_cast<long>(i);
    }
    return static_cast<long>(rows.size());
}

bool TiloCompetition::is_in_competing() const {
    const int64_t now = now_seconds();
    return competition_state == 1 && time_begin <= now && now <= time_end;
}

bool TiloCompetition::is_need_award() const {
    return competition_state == 1 && now_seconds() > time_end;
}

bool TiloCompetition::of_need_show_result() const {
    return competition_state == 1 && (lines_pending > 0 || is_need_award());
}

std::string TiloCompetition::of_finish_competition() {
    if (!is_need_award()) return "";
    const std::string prize = of_prize_of_place(of_get_self_rank_index());
    competition_state = 0;
    time_next_competition_begin = now_seconds() + kNextAfterCollectSeconds;
    of_save_data();
    return prize;
}

void TiloCompetition::sort_rows() {
    // Equal scores keep their order, so a run with a fixed seed always gives the same table.
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const TiloCompetitionRow& a, const TiloCompetitionRow& b) { return a.score > b.score; });
}

void TiloCompetition::of_save_data() const {
    std::string list_row;
    for (const TiloCompetitionRow& row : rows) {
        list_row += row.name + "," + row.sex + "," + row.country + "," + PF::tostring(row.score) +
                    "," + PF::tostring(row.interval) + "," + PF::tostring(row.last) + "," +
                    PF::tostring(row.chance) + "\n";
    }
    const auto record = &TiloEventText::of_record_lf;
    std::string text;
    text += record("competition_count_all", PF::tostring(competition_count_all));
    text += record("competition_state", PF::tostring(competition_state));
    text += record("competition_type", competition_type);
    text += record("score_self", PF::tostring(score_self));
    text += record("time_begin", PF::tostring(time_begin));
    text += record("time_end", PF::tostring(time_end));
    text += record("time_next_competition_begin", PF::tostring(time_next_competition_begin));
    text += record("list_row", list_row);
    text += record("list_history_score", joined_numbers(history_scores));
    text += record("list_history_rank", joined_numbers(history_ranks));
    text += record("level_begin", PF::tostring(level_begin));
    text += record("level_count", PF::tostring(level_count));
    text += record("level_end", PF::tostring(level_end));
    PF::save_string(kSaveKey, text);
}

void TiloCompetition::of_load_data() {
    const std::string text = PF::read_string(kSaveKey);
    if (text.size() <= 9) return;
    competition_count_all = PF::to_long(PF::key(text, "competition_count_all"));
    competition_state = PF::to_int(PF::key(text, "competition_state"));
    competition_type = PF::key_format(text, "competition_type");
    score_self = PF::to_int(PF::key(text, "score_self"));
    time_begin = PF::to_long(PF::key(text, "time_begin"));
    time_end = PF::to_long(PF::key(text, "time_end"));
    time_next_competition_begin = PF::to_long(PF::key(text, "time_next_competition_begin"));
    level_begin = PF::to_long(PF::key(text, "level_begin"));
    level_count = PF::to_long(PF::key(text, "level_count"));
    level_end = PF::to_long(PF::key(text, "level_end"));

    rows.clear();
    for (const std::string& line : PF::spilt(PF::key_format(text, "list_row"), "\n")) {
        if (line.empty()) continue;
        const std::vector<std::string> pieces = PF::spilt(line, ",");
        if (pieces.size() < 7) continue;
        TiloCompetitionRow row;
        row.name = pieces[0];
        row.sex = pieces[1];
        row.country = pieces[2];
        row.score = PF::to_int(pieces[3]);
        row.interval = PF::to_long(pieces[4]);
        row.last = PF::to_long(pieces[5]);
        row.chance = PF::to_long(pieces[6]);
        rows.push_back(row);
    }
    history_scores = numbers_of(PF::key_format(text, "list_history_score"));
    history_ranks = numbers_of(PF::key_format(text, "list_history_rank"));
}
