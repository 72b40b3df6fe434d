/*
 * Turns text assets and saved flags into ladders of targets with rewards, and tells which row of a
 * ladder is current. A rebuild reads the counters, parses each kind's section into rows, then lays
 * the saved flags over them by position. The lists are the working copy: a row marked as awarded
 * stays so only if of_save writes it before the next rebuild. Counters live in key files alone, so
 * a counter that grows shows in the rows after the next rebuild.
 */
#include "manager/TiloAchievement.h"

#include "engine/FileUtils.h"
#include "foundation/PF.h"

#include <limits>

namespace {

// Lines of this length or shorter are no rows.
constexpr size_t kShortLine = 4;
constexpr char kDefaultLine[] = "100,same,1";

std::string saved_key(const std::string& kind) { return "achieve_" + kind + ".saved"; }

}  // namespace

TiloAchievementOne::TiloAchievementOne(int64_t id, const std::string& line) : id(id) {
    // Tested before the comma form because a reward may hold commas itself: "50::hammer,3;bomb,2"
    // gives target 50 and reward "hammer,3;bomb,2", while a split at commas would also find three
    // fields.
    if (line.find("::") != std::string::npos) {
        const std::vector<std::string> pieces = PF::spilt(line, "::");
        if (pieces.size() >= 2) {
            target = PF::to_long(pieces[0]);
            item.clear();
            count = 0;
            reward = pieces[1];
        }
        return;
    }
    const std::vector<std::string> fields = PF::spilt(line, ",");
    if (fields.size() >= 3) {
        target = PF::to_long(fields[0]);
        item = fields[1];
        count = PF::to_long(fields[2]);
        // The count as written, not reformatted.
        reward = fields[1] + "," + fields[2];
    }
}

// Rows are replaced, so pointers from an earlier of_get_last no longer hold after this call.
void TiloAchievement::of_reset_data(int64_t level_progress) {
    star_list.clear();
    level_list.clear();
    ad_list.clear();
    magicused_list.clear();
    succ_box_list.clear();
    succ_box_002_list.clear();

    const int64_t stars = of_load_key(kCountStars);
    const int64_t videos = of_load_key(kCountAd);
    const int64_t boosters = of_load_key(kCountMagicUsed);

    of_load("star", stars, star_list);
    of_load("level", level_progress, level_list);
    of_load("ad", videos, ad_list);
    of_load("magicused", boosters, magicused_list);
    of_load("succ_box", level_progress, succ_box_list);
    of_load("succ_box_002", level_progress, succ_box_002_list);
}

void TiloAchievement::of_load(const std::string& kind, int64_t progress,
                              std::vector<TiloAchievementOne>& list) {
    const std::string asset = eng::FileUtils::get_string(kAsset);
    list.clear();

    for (const std::string& line : PF::spilt(PF::key_format(asset, kind), "\n")) {
        if (line.size() <= kShortLine) continue;
        // The id counts kept rows, so skipped lines leave no gap and it matches the row's place
        // among the saved flags.
        TiloAchievementOne row(static_cast<int64_t>(list.size()), line);
        // Ranges follow the listed order, whatever the order of the targets. A target at the top
        // of its range (any number an asset may hold) starts no range beyond it.
        const int64_t previous = list.empty() ? 0 : list.back().target;
        // Targets 10 and 25 give the ranges 1 to 10 and 11 to 25.
        row.from = previous < std::numeric_limits<int64_t>::max() ? previous + 1 : previous;
        row.progress = progress;
        row.awarded = false;
        list.push_back(row);
    }
    // Runs before the flags are applied, so the default row can be marked as paid too.
    if (list.empty()) {
        TiloAchievementOne row(0, kDefaultLine);
        row.from = 1;
        row.progress = progress;
        list.push_back(row);
    }

    // Flags apply by position: extra flags or extra rows are left alone.
    const std::vector<std::string> flags = PF::spilt(PF::read_string(saved_key(kind)), ",");
    for (size_t i = 0; i < flags.size() && i < list.size(); ++i)
        if (flags[i] == "true") list[i].awarded = true;
}

int64_t TiloAchievement::of_load_key(const std::string& key) {
    const std::string text = PF::read_string(key);
    return text.empty() ? 0 : PF::to_long(text);
}

void TiloAchievement::of_add_key(const std::string& key) {
    int64_t value = of_load_key(key);
    // A counter at the top of its range stays there rather than wrapping round.
    if (value < std::numeric_limits<int64_t>::max()) ++value;
    PF::save_string(key, PF::tostring(value));
}

// Needs a rebuild first: an empty list writes an empty text over the flags saved earlier.
void TiloAchievement::of_save() const {
    of_save("star", star_list);
    of_save("level", level_list);
    of_save("ad", ad_list);
    of_save("magicused", magicused_list);
    of_save("succ_box", succ_box_list);
    of_save("succ_box_002", succ_box_002_list);
}

void TiloAchievement::of_save(const std::string& kind,
                              const std::vector<TiloAchievementOne>& list) {
    std::string text;
    for (const TiloAchievementOne& row : list) text += row.awarded ? "true," : "false,";
    PF::save_string(saved_key(kind), text);
}

std::vector<TiloAchievementOne>& TiloAchievement::of_get_list(const std::string& kind) {
    if (kind == "ad") return ad_list;
    if (kind == "star") return star_list;
    if (kind == "level") return level_list;
    if (kind == "succ_box") return succ_box_list;
    if (kind == "magicused") return magicused_list;
    return succ_box_002_list;
}

TiloAchievementOne* TiloAchievement::of_get_last(const std::string& kind) {
    return of_get_last(of_get_list(kind));
}

// Progress plays no part in the choice: the row returned may not have reached its target yet.
// Flags true, false, true give the second row.
TiloAchievementOne* TiloAchievement::of_get_last(std::vector<TiloAchievementOne>& list) {
    if (list.empty()) return nullptr;
    for (TiloAchievementOne& row : list)
        if (!row.awarded) return &row;
    // With every row paid the result has awarded set, so a caller must check that before paying.
    return &list.back();
}
