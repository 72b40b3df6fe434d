// Feeds arbitrary bytes to a mode change of the main map: the stage list asset, the player's
// progress save and the achievement asset, as the manager reads them when the level map opens.
// Then asks what the map and the level start ask of the list (every group, boss and label query,
// for the groups' own bounds and the extremes of the numbers), pays the current achievement rows,
// and checks that the progress written back reads as the same progress.
//   files: "screen/stages_001", "vexo_tilo_save2_001", "screen/achievement"

#include "FuzzWorld.h"

#include "manager/TiloAchievement.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace {

void ask_about_level(const TiloStage& stage, int64_t level) {
    (void)stage.of_get_game_back_tex_by_level(static_cast<int>(level));
    (void)stage.of_get_current_group_by_level(level);
    (void)stage.of_get_game_level_string_by_level(level);
    (void)stage.of_get_game_group_string_by_level(level);
    (void)stage.of_is_boss_stage(level);
    (void)stage.of_can_open_next(level);
}

void ask_the_map(TiloStage& stage) {
    const int count = stage.of_count();
    const int opened = stage.of_get_opened_index_max();
    const int passed = stage.of_get_passed_index_max();
    const int next = stage.of_get_next_index_max();
    FUZZ_CHECK(count == 0 ? opened == 0 : opened >= 0 && opened < count);
    FUZZ_CHECK(passed >= -1 && passed < count);
    FUZZ_CHECK(count == 0 ? next == -1 : next >= 0 && next < count);
    FUZZ_CHECK(stage.of_get_star_count_all() >= 0);

    for (const TiloStagePoint& point : stage.points) {
        FUZZ_CHECK(point.stars >= 0 && point.stars <= 3);
        (void)point.of_get_stage_a_tex();
        (void)point.of_get_stage_a_status();
    }

    std::vector<int64_t> levels = {0,
                                   1,
                                   -1,
                                   count,
                                   count + 1,
                                   std::numeric_limits<int64_t>::max(),
                                   std::numeric_limits<int64_t>::min(),
                                   std::numeric_limits<int>::max(),
                                   std::numeric_limits<int>::min()};
    // The groups' own bounds, a bounded number of them: the list may hold thousands.
    for (size_t i = 0; i < stage.groups.size() && i < 64; ++i) {
        const TiloStageGroup& group = stage.groups[i];
        FUZZ_CHECK(group.star_sum >= 0 && group.star_sum <= group.star_max);
        (void)group.of_get_tex();
        levels.push_back(group.first_level);
        levels.push_back(group.last_level);
    }
    for (const int64_t level : levels) {
        ask_about_level(stage, level);
        stage.of_refresh_group_selected_by_level(static_cast<int>(level));
        (void)stage.of_get_current_group_max_level_opened();
        (void)stage.of_get_game_back_tex();
        (void)stage.of_get_game_title_tex();
    }
}

// The progress of one level as the save keeps it.
bool same_progress(const TiloStagePoint& a, const TiloStagePoint& b) {
    return a.opened == b.opened && a.stars == b.stars && a.best_score == b.best_score &&
           a.extra_count == b.extra_count && a.extra_flag == b.extra_flag &&
           a.play_count == b.play_count;
}

void pay_achievements() {
    for (const char* kind : {"star", "level", "ad", "magicused", "succ_box", "succ_box_002"}) {
        TiloAchievementOne* row = g->achievement->of_get_last(kind);
        FUZZ_CHECK(row != nullptr);  // every list holds a row once rebuilt
        if (!row->awarded) g->of_achievement_award_do(*row);
    }
    TiloAchievement::of_add_key(TiloAchievement::kCountStars);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in = fuzz::split_input(data, size, 3);
    fuzz::fresh(in.day);
    fuzz::write_asset("screen/stages_001", in.file(0));
    fuzz::write_save("vexo_tilo_save2_001", in.file(1));
    fuzz::write_asset("screen/achievement", in.file(2));

    g->of_init_model("001");
    TiloStage& stage = *g->stage;
    ask_the_map(stage);
    pay_achievements();

    // The progress written back is the progress held: a fresh list with the same asset reads it
    // back level for level.
    const std::string saved = stage.of_get_save_text();
    TiloStage again;
    again.of_init(in.file(0));
    again.of_apply_save_text(saved);
    FUZZ_CHECK(again.points.size() == stage.points.size());
    for (size_t i = 0; i < stage.points.size(); ++i) {
        FUZZ_CHECK(same_progress(again.points[i], stage.points[i]));
    }

    // A win opens the next level and saves; the map asks again.
    if (stage.of_count() > 0) {
        stage.of_open_level(stage.of_get_next_index_max());
        stage.of_refresh_group_info();
        ask_the_map(stage);
    }
    fuzz::settle();
    return 0;
}
