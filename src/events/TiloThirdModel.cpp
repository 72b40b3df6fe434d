#include "events/TiloThirdModel.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "events/TiloEventText.h"
#include "events/TiloThirdModelDataChangeHandler.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "level/LayerGame.h"
#include "manager/TiloManager.h"

#include <algorithm>
#include <cstdio>
#include <limits>

TiloThirdModel::TiloThirdModel()
    : field_keys{"last_open_time", "current_level_index", "level_filename_set", "pass_count",
                 "max_level_so_far"} {}

TiloThirdModel::~TiloThirdModel() { listener = nullptr; }

void TiloThirdModel::of_load() {
    pool.clear();
    pool_stage_index.clear();
    const std::string stages = eng::FileUtils::get_string("screen/stages_003");
    const std::vector<std::string> lines = PF::spilt(PF::key_format(stages, "stage"), "\n");
    for (size_t line = 0; line < lines.size(); ++line) {
        const std::vector<std::string> fields = PF::spilt(lines[line], ",");
        // A line without a level file names no level: it stays out of the pool, and the pool
        // remembers each level's own line so the level start still finds the right one.
        if (fields.size() < 2 || fields[1].empty()) continue;
        // Kept as the stage list names it, relative to the asset roots: the save then names the
        // same levels whichever folder the assets are served from.
        pool.push_back(fields[1]);
        pool_stage_index.push_back(static_cast<int>(line));
    }

    if (PF::read_string(save_key).empty()) of_init_data();
    of_load_data();
    // A stage list changed under the saved set: go on from the highest level won.
    of_get_start_stage_index();
}

void TiloThirdModel::of_init_data() {
    window_start = 0;
    current_set.assign(pool.begin(), pool.begin() + static_cast<long>(of_get_set_size()));
    current_index = 0;
    sets_completed = 0;
    highest_won = 0;
    of_save_data();
}

bool TiloThirdModel::of_load_data() {
    const SaveCheck check = read_save(PF::read_string(save_key));
    // A device clock set back before the window's start fails only that check: the set and its
    // progress stay, and the window keeps its stored start.
    if (check == SaveCheck::kFailed) of_init_data();
    return check == SaveCheck::kPassed;
}

TiloThirdModel::SaveCheck TiloThirdModel::read_save(const std::string& text) {
    window_start = PF::to_long(PF::key(text, field_keys[0]));
    const bool start_ahead = eng::Clock::epoch_seconds() < window_start;
    // Entries are level names: read line by line without dropping blanks, which a name may hold.
    current_set.clear();
    for (std::string entry : PF::spilt(PF::key(text, field_keys[2]), "\n")) {
        entry.erase(std::remove(entry.begin(), entry.end(), '\r'), entry.end());
        if (!entry.empty()) current_set.push_back(of_get_pool_name(entry));
    }
    if (current_set.empty() || current_set.size() != of_get_set_size()) return SaveCheck::kFailed;
    current_index = PF::to_int(PF::key(text, field_keys[1]));
    if (current_index < 0 || current_index >= static_cast<int>(current_set.size()))
        return SaveCheck::kFailed;
    sets_completed = PF::to_int(PF::key(text, field_keys[3]));
    if (sets_completed < 0 || sets_completed > set_limit) return SaveCheck::kFailed;
    highest_won = PF::to_int(PF::key(text, field_keys[4]));
    if (highest_won < 0 || highest_won >= static_cast<int>(pool.size())) return SaveCheck::kFailed;
    return start_ahead ? SaveCheck::kStartAhead : SaveCheck::kPassed;
}

std::string TiloThirdModel::of_get_pool_name(const std::string& entry) const {
    if (entry.empty() || entry[0] != '/') return entry;
    if (std::find(pool.begin(), pool.end(), entry) != pool.end()) return entry;
    // Saves written before levels were saved by name hold full paths: the pool entry whose
    // asset is that file, else the one the path ends with (the assets served from another
    // folder), the longest such name when several fit.
    for (const std::string& name : pool) {
        if (eng::FileUtils::full_path(name) == entry) return name;
    }
    const std::string* best = nullptr;
    for (const std::string& name : pool) {
        const size_t tail = name.size() + 1;
        if (entry.size() < tail || entry.compare(entry.size() - tail, tail, "/" + name) != 0)
            continue;
        if (best == nullptr || name.size() > best->size()) best = &name;
    }
    return best != nullptr ? *best : entry;
}

std::string TiloThirdModel::save_text() const {
    std::string text = TiloEventText::of_field_lf2(field_keys[0], window_start);
    const std::string set_tag = "[" + field_keys[2] + "]";
    text += set_tag + "\n";
    for (const std::string& entry : current_set) text += entry + "\n";
    text += set_tag + "\n\n";
    text += TiloEventText::of_field_lf2(field_keys[1], current_index);
    text += TiloEventText::of_field_lf2(field_keys[3], sets_completed);
    text += "[" + field_keys[4] + "]" + PF::tostring(highest_won) + "[" + field_keys[4] + "]\n";
    return text;
}

void TiloThirdModel::of_save_data() { PF::save_string(save_key, save_text()); }

bool TiloThirdModel::of_is_during_activity() const {
    const int64_t now = eng::Clock::epoch_seconds();
    return window_start <= now && now <= window_end();
}

int64_t TiloThirdModel::window_end() const {
    // A save can hold any start: one near the largest clock value ends there instead of wrapping.
    const int64_t largest = std::numeric_limits<int64_t>::max();
    if (window_start > largest - window_length) return largest;
    return window_start + window_length;
}

bool TiloThirdModel::of_is_reach_accomplish_limit() const { return sets_completed >= set_limit; }

bool TiloThirdModel::of_is_need_start_activity() const {
    const std::string today = PF::of_get_todays_date();
    bool listed = false;
    const std::string config = eng::FileUtils::get_string("config/third_model_config");
    for (const std::string& date : PF::spilt(PF::key_format(config, "date"), "\n")) {
        if (!date.empty() && date == today) listed = true;
    }
    // A missing method answers 0, no weekday; the answer is compared as an unsigned number.
    const bool saturday = static_cast<uint64_t>(PFJava::of_get_weekday()) == 6u;
    return listed || saturday;
}

void TiloThirdModel::of_start_activity() {
    window_start = eng::Clock::epoch_seconds();
    sets_completed = 0;
    of_save_data();
}

int TiloThirdModel::of_get_start_index() const {
    if (current_index < 0 || current_index >= static_cast<int>(current_set.size())) return -1;
    const auto hit = std::find(pool.begin(), pool.end(), current_set[current_index]);
    return hit == pool.end() ? -1 : static_cast<int>(hit - pool.begin());
}

int TiloThirdModel::of_get_start_stage_index() {
    int index = of_get_start_index();
    if (index < 0 && !pool.empty()) {
        of_generate_small_levels();
        current_index = 0;
        of_save_data();
        index = of_get_start_index();
    }
    return index < 0 ? -1 : pool_stage_index[static_cast<size_t>(index)];
}

bool TiloThirdModel::of_start_game() {
    if (g == nullptr) return false;
    const int stage_index = of_get_start_stage_index();
    if (stage_index < 0) return false;
    g->of_init_model("003");
    if (g->of_start(stage_index) < 0) return false;
    g->third_model_result = -1;
    if (eng::Scene* scene = LayerGame::createScene())
        eng::Director::instance()->replace_scene(scene);
    return true;
}

void TiloThirdModel::of_level_finish_callback(bool won) {
    if (!won) {
        current_index = 0;
        of_save_data();
        if (listener != nullptr) listener->onEventSmallLevelFinish(false);
        return;
    }
    const int index = of_get_start_index();
    if (index > highest_won) highest_won = index;
    ++current_index;
    if (current_index >= static_cast<int>(current_set.size())) {
        current_index = 0;
        // A player still inside the side mode may finish another set in the same window; the
        // count stays at the limit, since the loader rejects a save counting more.
        if (sets_completed < set_limit) ++sets_completed;
        of_generate_small_levels();
        of_save_data();
        if (listener != nullptr) listener->onEventBigLevelFinish(true);
        return;
    }
    of_save_data();
    if (listener != nullptr) listener->onEventSmallLevelFinish(true);
}

void TiloThirdModel::of_generate_small_levels() {
    const int start = highest_won;
    current_set.clear();
    for (int i = 0; i < set_length; ++i) {
        const long at = static_cast<long>(start) + i;
        if (at >= 0 && at < static_cast<long>(pool.size())) {
            current_set.push_back(pool[static_cast<size_t>(at)]);
            continue;
        }
        std::vector<std::string> candidates;
        for (const std::string& entry : pool) {
            if (std::find(current_set.begin(), current_set.end(), entry) == current_set.end()) {
                candidates.push_back(entry);
            }
        }
        // A pool smaller than a set runs out of distinct levels: the set stays shorter.
        if (candidates.empty()) break;
        current_set.push_back(candidates[PRandom::below(static_cast<int>(candidates.size()))]);
    }
}

std::string TiloThirdModel::of_get_activity_remian_time_as_string() const {
    const int64_t now = eng::Clock::epoch_seconds();
    const int64_t end = window_end();
    if (now > end) return "";
    const long long left = end - now;
    return PF::of_format_countdown(left);
}

size_t TiloThirdModel::of_get_set_size() const {
    return std::min(pool.size(), static_cast<size_t>(set_length));
}
