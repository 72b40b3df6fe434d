#include "manager/TiloStage.h"

#include "foundation/PF.h"
#include "manager/TiloManager.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr size_t kShortestSave = 10;  // a save of 9 characters or fewer is ignored
constexpr size_t kSaveFields = 6;     // the seventh field, the play count, may be missing

bool is_flag(const std::string& text) { return text == "true" || text == "false"; }

// Decimal digits, with an optional leading minus sign when negative values are allowed.
bool is_decimal(const std::string& text, bool allow_minus) {
    size_t from = 0;
    if (allow_minus && !text.empty() && text[0] == '-') from = 1;
    if (from >= text.size()) return false;
    return std::all_of(text.begin() + static_cast<long>(from), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string save_key() {
    return std::string(TiloStage::kSavePrefix) + (g != nullptr ? g->mode_id : std::string());
}

}  // namespace

std::string TiloStagePoint::of_get_stage_a_tex() const {
    if (!opened) return "level_locked.png";
    if (stars >= 1 && stars <= 3) return "level_star" + PF::tostring(stars) + ".png";
    return "level_star0.png";
}

int TiloStagePoint::of_get_stage_a_status() const {
    if (!opened) return -1;
    return (stars >= 1 && stars <= 3) ? static_cast<int>(stars) : 0;
}

std::string TiloStageGroup::of_get_tex() const { return opened ? tex_opened : tex_locked; }

void TiloStage::of_init(const std::string& text) {
    group_selected = 0;
    group_selected_first = 0;
    group_selected_last = 0;

    boss_list = "," + PF::key_format(text, "boss") + ",";

    points.clear();
    int64_t level_no = 0;
    for (const std::string& line : PF::spilt(PF::key_format(text, "stage"), "\n")) {
        TiloStagePoint point;
        const std::vector<std::string> fields = PF::spilt(line, ",");
        // A line without a file name still takes its place in the list (closed, number 1), so
        // the levels after it keep the indices the list gives them.
        if (fields.size() >= 2) {
            point.level_no = ++level_no;
            point.opened = fields[0] == "true";
            point.file_name = fields[1];
        }
        points.push_back(point);
    }
    if (!points.empty()) points[0].opened = true;

    groups.clear();
    for (const std::string& line : PF::spilt(PF::key_format(text, "group"), "\n")) {
        const std::vector<std::string> fields = PF::spilt(line, ",");
        if (fields.size() < 3) continue;
        TiloStageGroup group;
        group.opened = fields[0] == "true";
        group.first_level = PF::to_long(fields[1]);
        group.last_level = PF::to_long(fields[2]);
        group.star_need = 0;
        groups.push_back(group);
    }
    of_refresh_group_info();
}

std::string TiloStage::of_get_save_text() const {
    std::string text;
    for (size_t i = 0; i < points.size(); ++i) {
        const TiloStagePoint& p = points[i];
        if (i > 0) text += "\n";
        // The line names the level by its place in the list: for a list whose every line names
        // a file this is its level number, and a line without a file name (number 1) cannot
        // claim another level's line.
        text += PF::tostring(static_cast<int64_t>(i + 1)) + "," + (p.opened ? "true" : "false") +
                "," + PF::tostring(p.stars) + "," + PF::tostring(p.best_score) + "," +
                PF::tostring(p.extra_count) + "," + (p.extra_flag ? "true" : "false") + "," +
                PF::tostring(p.play_count);
    }
    return text;
}

void TiloStage::of_save_stage() const { PF::save_string(save_key(), of_get_save_text()); }

void TiloStage::of_load_stage() { of_apply_save_text(PF::read_string(save_key())); }

void TiloStage::of_apply_save_text(const std::string& text) {
    if (text.size() < kShortestSave) return;
    for (std::string line : PF::spilt(text, "\n")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> f = PF::spilt(line, ",");
        if (f.size() < kSaveFields) continue;
        // Only a whole, well-formed line changes its level: a damaged one (a number that is no
        // number, a flag that is no flag) is skipped rather than read as zeros over the level's
        // progress.
        const bool with_plays = f.size() >= 7;
        if (!is_decimal(f[0], false) || !is_flag(f[1]) || !is_decimal(f[2], true) ||
            !is_decimal(f[3], true) || !is_decimal(f[4], true) || !is_flag(f[5]) ||
            (with_plays && !is_decimal(f[6], true)))
            continue;
        const long n = PF::to_long(f[0]);
        if (n < 1 || n > static_cast<long>(points.size())) continue;
        TiloStagePoint& p = points[static_cast<size_t>(n - 1)];
        if (f[1] == "true") p.opened = true;  // "false" never closes a level
        p.stars = std::min<int64_t>(3, std::max<int64_t>(0, PF::to_long(f[2])));
        p.best_score = PF::to_long(f[3]);
        p.extra_count = PF::to_long(f[4]);
        if (f[5] == "true") p.extra_flag = true;
        p.play_count = with_plays ? PF::to_long(f[6]) : 0;
    }
    // The level after a scored level is open, whatever its own line says.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (points[i].best_score > 0) points[i + 1].opened = true;
}

void TiloStage::of_refresh_group_info() {
    const int64_t count = static_cast<int64_t>(points.size());
    for (TiloStageGroup& group : groups) {
        int64_t sum = 0;
        int64_t max = 0;
        // Clamped to the list, so a group with a huge range costs no more than the list.
        const int64_t from = std::max<int64_t>(group.first_level, 1);
        const int64_t to = std::min<int64_t>(group.last_level, count);
        for (int64_t n = from; n <= to; ++n) {
            const TiloStagePoint& p = points[static_cast<size_t>(n - 1)];
            sum += p.stars;
            max += 3;
            if (p.opened) group.opened = true;
        }
        group.star_sum = sum;
        group.star_max = max;
    }
}

void TiloStage::of_refresh_group_selected_by_level(int level) {
    for (size_t i = 0; i < groups.size(); ++i) {
        if (!groups[i].holds(level)) continue;
        group_selected = static_cast<int64_t>(i);
        group_selected_first = groups[i].first_level;
        group_selected_last = groups[i].last_level;
    }
}

int TiloStage::of_open_level(int index) {
    TiloStagePoint* p = of_point(index);
    if (p == nullptr || p->opened) return 0;
    p->opened = true;
    of_save_stage();
    return 1;
}

int TiloStage::of_get_opened_index_max() const {
    for (int i = of_count() - 1; i >= 0; --i)
        if (points[static_cast<size_t>(i)].opened) return i;
    return 0;
}

int TiloStage::of_get_passed_index_max() const {
    for (int i = of_count() - 1; i >= 0; --i)
        if (points[static_cast<size_t>(i)].is_passed()) return i;
    return -1;
}

int TiloStage::of_get_next_index_max() const {
    if (points.empty()) return -1;
    return std::min(of_get_passed_index_max() + 1, of_count() - 1);
}

bool TiloStage::of_can_open_next(int64_t index) const {
    if (index <= 0 || index >= static_cast<int64_t>(points.size())) return false;
    if (points[static_cast<size_t>(index)].opened) return true;
    if (groups.empty()) return true;
    // The index of the level to open is the level number of the one just won: the gate asks
    // whether that level closes its group.
    const int found = first_group_of(index);
    if (found < 0) return true;
    const TiloStageGroup& group = groups[static_cast<size_t>(found)];
    if (index != group.last_level) return true;
    return of_get_star_count_all() >= group.star_need;
}

int64_t TiloStage::of_get_current_group_max_level_opened() const {
    int64_t result = 1;
    const int64_t from = std::max<int64_t>(group_selected_first, 1);
    const int64_t to = std::min<int64_t>(group_selected_last, static_cast<int64_t>(points.size()));
    for (int64_t m = from; m <= to; ++m)
        if (points[static_cast<size_t>(m - 1)].opened) result = m;
    return result;
}

std::string TiloStage::of_get_game_back_tex_by_level(int level) const {
    const int found = first_group_of(level);
    return "background/back_game" + PF::tostring(found < 0 ? 0 : found) + ".jpg";
}

int64_t TiloStage::of_get_current_group_by_level(int64_t level) const {
    const int found = first_group_of(level);
    return found < 0 ? 1 : found + 1;
}

std::string TiloStage::of_get_game_back_tex() const {
    if (group_selected < 0 || group_selected >= static_cast<int64_t>(groups.size()))
        return "pic_background/background_game1.png";
    return groups[static_cast<size_t>(group_selected)].back_tex;
}

std::string TiloStage::of_get_game_title_tex() const {
    if (group_selected < 0 || group_selected >= static_cast<int64_t>(groups.size()))
        return "title_group1.png";
    return groups[static_cast<size_t>(group_selected)].title_tex;
}

std::string TiloStage::of_get_game_level_string_by_level(int64_t level) const {
    const int found = first_group_of(level);
    if (found < 0) return PF::tostring(level);
    // The group holds the level, so its place is positive; a group whose range spans more than
    // the numbers hold gives places beyond the largest number, shown as the largest.
    int64_t place = 0;
    if (__builtin_sub_overflow(level, groups[static_cast<size_t>(found)].first_level, &place) ||
        place == INT64_MAX)
        return PF::tostring(INT64_MAX);
    return PF::tostring(place + 1);
}

std::string TiloStage::of_get_game_group_string_by_level(int64_t level) const {
    const int found = first_group_of(level);
    return found < 0 ? std::string() : PF::tostring(found + 1);
}

int64_t TiloStage::of_get_star_count_all() const {
    int64_t sum = 0;
    for (const TiloStagePoint& p : points) sum += p.stars;
    return sum;
}

bool TiloStage::of_is_boss_stage(int64_t level) const {
    return boss_list.find("," + PF::tostring(level) + ",") != std::string::npos;
}

TiloStagePoint* TiloStage::of_point(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(points.size())) return nullptr;
    return &points[static_cast<size_t>(index)];
}

const TiloStagePoint* TiloStage::of_point(int64_t index) const {
    if (index < 0 || index >= static_cast<int64_t>(points.size())) return nullptr;
    return &points[static_cast<size_t>(index)];
}

int TiloStage::first_group_of(int64_t level) const {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].holds(level)) return static_cast<int>(i);
    return -1;
}
