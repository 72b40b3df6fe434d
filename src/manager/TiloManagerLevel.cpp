// The game manager's level set-up: the mode's stage list, the start of one level from its files
// (variants, override, ease rule, counters, boards, targets, spawn tables), the moves to the next
// level or a retry, the opening of the next level after a win, the developer switch with the
// configured coin gift, and the refill cells the generators of the play board drop in.

#include "manager/TiloManager.h"

#include "board/TiloCell.h"
#include "board/TiloRadio.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "events/TiloCompetition.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloRavikTrack.h"
#include "manager/TiloStage.h"
#include "manager/TiloUser.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr size_t kShortestMainText = 20;  // a shorter level text cannot be a level
constexpr size_t kLongestIgnoredEasy = 20;
constexpr size_t kLongestIgnoredOverride = 30;
constexpr int kEaseEvent = 160;
constexpr int kTimedLevelMovesLeft = 100;  // what a timed level tells the spawn odds
constexpr int kTargetsMetColours = 6;
constexpr char kCoinRewardCount[] = "coin_reward_time_count";

// The level file names of a stage list are put behind an asset root and behind the override
// folder: only a plain relative path may be, one that stays inside whatever is put in front of
// it. No absolute path, no "." or ".." part, no empty part, no backslash or NUL, and nothing the
// engine would read from external storage instead of the packaged assets.
bool is_plain_relative_name(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find_first_of(std::string("\\\0", 2)) != std::string::npos) return false;
    for (const std::string& part : PF::spilt(name, "/")) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return eng::FileUtils::map_external(name) == name;
}

// The divisors of the ease rules that hold for a level's allowed fails and the fails counted, in
// the order they are applied: the last one decides.
std::vector<int> ease_rules(int64_t allowed, int64_t fails) {
    std::vector<int> fired;
    if (allowed < 1) return fired;
    if (fails >= allowed) fired.push_back(5);
    if (fails > allowed) fired.push_back(4);
    if (fails >= allowed + 2) fired.push_back(3);
    return fired;
}

bool is_colour(int symbol) { return symbol >= 0 && symbol <= 7; }

int clamp_to_int(int64_t value) {
    return static_cast<int>(std::min<int64_t>(INT_MAX, std::max<int64_t>(INT_MIN, value)));
}

}  // namespace

void TiloManager::of_load_help_atlas() {
    if (eng::SpriteFrameCache::has_atlas(std::string(kHelpAtlas) + ".plist")) return;
    PUI::of_add_cache(kHelpAtlas);
}

void TiloManager::of_init_model(const std::string& mode) {
    mode_id = mode;
    stage.reset();
    auto list = std::make_unique<TiloStage>();
    list->of_init(eng::FileUtils::get_string("screen/stages_" + mode));
    list->of_load_stage();
    list->of_refresh_group_info();
    stage = std::move(list);

    const int passed = stage->of_get_passed_index_max();
    current_level = passed >= 0 ? passed - 1 : 1;
    if (mode == "001") achievement->of_reset_data(stage->of_get_opened_index_max() + 1);
}

int TiloManager::of_start(int index) {
    // Everything that can refuse the start is checked before anything changes, so a refused
    // start leaves the previous level (or none) in place, whole.
    const TiloStagePoint* entry = stage ? stage->of_point(index) : nullptr;
    if (entry == nullptr) return -1;
    const std::string file = entry->file_name;
    const int64_t best_score = entry->best_score;
    if (!is_plain_relative_name(file)) return -1;

    // The ease rule, by the level held before this start: the level last started, or the one
    // of_init_model set (for a retry, the level being retried).
    std::vector<int> ease;
    if (mode_id == "001") {
        for (const std::array<int, 2>& row : fail_limits) {
            if (row[0] != current_level) continue;
            ease = ease_rules(row[1], fail_count);
            break;
        }
    }

    std::string main_text = eng::FileUtils::get_string(file);
    std::string hidden_text = eng::FileUtils::get_string(file + ".hide");
    const std::string easy_text = eng::FileUtils::get_string(file + ".easy");
    const std::string hidden_easy_text = eng::FileUtils::get_string(file + ".hide.easy");
    if (!ease.empty() && easy_text.size() > kLongestIgnoredEasy) {
        main_text = easy_text;
        hidden_text = hidden_easy_text;
    }
    const std::string override_text = eng::FileUtils::get_string(kOverrideFolder + file);
    if (override_text.size() > kLongestIgnoredOverride) main_text = override_text;
    if (main_text.size() < kShortestMainText) return -1;

    // The start goes ahead from here on. Its saves (the last level, its fail count, the tracker's
    // record) go out together when it returns, sharing one round of syncs.
    PF::SaveBatch saves;
    targets_met = false;
    ease_divisor = ease.empty() ? 0 : ease.back();
    // Each rule that held is reported, still under the level held before this start.
    for (int divisor : ease) of_track_level(kEaseEvent, divisor);

    current_level = index + 1;
    if (current_level != last_level) fail_count = 0;
    last_level = static_cast<int>(current_level);
    PF::save_string("ii_last_level", PF::tostring(last_level));
    PF::save_string("ii_count_fail_times_current_level", PF::tostring(fail_count));

    remaining_count = 0;
    stage->of_refresh_group_selected_by_level(static_cast<int>(current_level));

    // A negative limit is no limit at all: it counts as 0.
    moves_total = std::max<int64_t>(0, PF::to_long(PF::key(main_text, "moves_total")));
    time_total = std::max<int64_t>(0, PF::to_long(PF::key(main_text, "time_total")));
    if (moves_total >= 1) time_total = 0;
    moves_left = moves_total;
    moves_used = 0;
    time_left = time_total;
    time_used = 0;

    const std::string flag = PFJava::of_get_user_flag();
    // Four fifths of the moves, truncated, taken apart so that no limit a level text can hold
    // overflows on the way.
    if ((flag == "M" || flag == "H") && mode_id == "001")
        moves_left = moves_left / 5 * 4 + moves_left % 5 * 4 / 5;

    level_never_passed = best_score < 1;
    moves_added = 0;

    // On a tiny screen the tutorial cannot be shown: the board finds no help section.
    if (PFJava::is_tiny_screen()) PF::replaceall(main_text, "[help]", "[--help]");
    of_load_help_atlas();

    auto play = std::make_unique<TiloScreen>(main_text);
    play->same_bomb_type = same_bomb_type;
    auto hidden = std::make_unique<TiloScreen>(hidden_text);
    auto goals = std::make_unique<TiloTarget>(main_text);
    goals->of_init_by_screen(*play, main_text);
    goals->score_best = best_score;
    play->target = goals.get();
    const int colours = play->color_count;
    auto odds = std::make_unique<TiloRadio>(PF::key(main_text, "radio"), colours);
    auto odds_egg = std::make_unique<TiloRadio>(PF::key(main_text, "radio_egg"), colours);
    auto odds_luck = std::make_unique<TiloRadio>(PF::key(main_text, "radio_egg_good"), colours);

    // The previous level's objects go only now, replaced all together.
    screen = std::move(play);
    screen_hide = std::move(hidden);
    target = std::move(goals);
    radio = std::move(odds);
    radio_egg = std::move(odds_egg);
    radio_egg_good = std::move(odds_luck);

    magic->of_set_level_config(main_text);

    competition->lines_pending = 0;
    continue_count = 0;
    start_gift.clear();

    // The tutorial of a booster the player holds none of is not shown.
    if (!screen->helping_magic_gaming.empty()) {
        const TiloMagicOneCsb* booster = magic->of_get_magic(screen->helping_magic_gaming);
        if (booster->own_count + booster->free_count < 1) {
            screen->helping_magic_gaming.clear();
            screen->has_help = false;
        }
    }

    ravik_track->of_start_level();

    TiloUserLevelRecord& record = user->current_record;
    record.mode = mode_id;
    record.level = static_cast<int>(current_level);
    record.result = -1;
    record.continues = 0;
    record.boosters_used = 0;
    return 1;
}

int TiloManager::of_next() { return of_start(clamp_to_int(current_level)); }

int TiloManager::of_retry() { return of_start(clamp_to_int(current_level - 1)); }

int TiloManager::of_open_next() {
    if (!stage) return -1;
    const int64_t k = current_level;
    TiloStagePoint* next = stage->of_point(k);
    if (next == nullptr) return -1;
    if (!stage->of_can_open_next(k)) return -1;
    const bool was_open = next->opened;
    next->opened = true;
    stage->of_refresh_group_info();
    if (!was_open && !PFJava::is_tiny_screen()) {
        stage->new_open = true;
        stage->new_open_index = k;
    }
    return 1;
}

void TiloManager::of_set_test_data() {
    const std::string config = eng::FileUtils::get_string("config/apple_config");
    std::string unlock = PF::key_format(config, "unlock_all");
    if (PFJava::call_yes("of_game_unlock_all", PFJava::kLong)) unlock = "true";
    if (unlock == "true" && stage) {
        for (TiloStagePoint& p : stage->points) p.opened = true;
        stage->of_refresh_group_info();
        magic->pub_money1 = 5000;
        magic->pub_money2 = 1000;
    }

    const std::string reward = eng::FileUtils::get_string("config/apple_config_coin_reward");
    const long award = PF::to_long(PF::key(reward, "award_count"));
    if (award <= 0) return;
    const long times = PF::to_long(PF::key(reward, "time_count"));
    const long paid = std::max(0L, PF::to_long(PF::read_string(kCoinRewardCount)));
    if (paid >= times) return;
    PF::save_string(kCoinRewardCount, PF::tostring(paid + 1));
    // Paid as a reward string, so a saved balance near the top of its range stays there instead
    // of overflowing; the wallet saves itself.
    magic->of_award_by_string("coin_big," + PF::tostring(award));
    // The exclamation mark is the full-width one (U+FF01), sent as UTF-8.
    const std::string toast =
        "Congratulations\xEF\xBC\x81 You got " + PF::tostring(award) + " gold coins!";
    PFJava::call_void("of_toast", "(Ljava/lang/String;)V", {toast});
}

std::unique_ptr<TiloCell> TiloManager::of_create_cell_new_by_data(int row, int col) {
    if (!screen || !screen->is_on_board(row, col)) return nullptr;
    static constexpr int kStages[] = {30, 25, 20, 15, 10, 5};
    std::vector<int>* list = nullptr;
    int found = 0;
    for (int s : kStages) {
        if (moves_used < s) continue;
        std::vector<int>& candidate = (*screen->of_get_new_cell_data(s))[row][col];
        if (candidate.empty()) continue;
        list = &candidate;
        found = s;
        break;
    }
    std::vector<int>& base = screen->new_cell_data[row][col];
    if (list != nullptr) {
        // Reaching a stage retires every lower stage of this cell for good.
        for (int s = 5; s < found; s += 5) (*screen->of_get_new_cell_data(s))[row][col].clear();
        base.clear();
    } else if (!base.empty()) {
        list = &base;
    } else {
        return nullptr;
    }
    const int code = list->front();
    list->erase(list->begin());
    return TiloCell::of_create_by_code(code);
}

std::unique_ptr<TiloCell> TiloManager::of_create_cell_new(int row, int col) {
    if (!screen) return nullptr;
    TiloCell* generator = screen->of_cell(row, col);
    if (generator == nullptr || !generator->generator) return nullptr;

    if (std::unique_ptr<TiloCell> scheduled = of_create_cell_new_by_data(row, col))
        return scheduled;

    bool lack[2] = {false, false};
    bool none[2] = {false, false};
    if (target) {
        for (int i = 0; i < 2; ++i) {
            const int fruit = 12 + i;
            if (target->goal[fruit] < 1) continue;
            const int64_t need = target->goal[fruit] - target->progress[fruit];
            const int64_t on = screen->of_count_symbol(fruit);
            lack[i] = need > 0 && on < need;
            none[i] = need > 0 && on == 0;
        }
    }

    const int colours = screen->color_count;
    if (generator->new_type != 0) {
        auto made = std::make_unique<TiloCell>();
        const int timer = radio ? radio->bomb_timer_base_number : TiloRadio::kDefaultBombTimerBase;
        if (generator->of_create_by_new_type(colours, timer, lack[0], lack[1], none[0], none[1],
                                             made.get())) {
            made->of_format();
            return made;
        }
        // The special kind declined (a fruit generator once no fruit is wanted, a generator that
        // drops its kind now and then): the spawn odds fill the place, or the board would wait
        // for this generator for ever.
    }
    if (!radio) return nullptr;

    const int moves = moves_total >= 1 ? clamp_to_int(moves_left) : kTimedLevelMovesLeft;
    std::unique_ptr<TiloCell> cell = radio->of_create_cell_by_new(colours, moves, lack[0], lack[1]);

    if (!screen->has_fruit_generator) {
        const int before = cell->symbol;
        if (radio->radio_fruit_12 >= 0 && none[0]) cell->symbol = 12;
        if (radio->radio_fruit_13 >= 0 && none[1]) cell->symbol = 13;
        // A fruit carries no tool, lock, oil or coin.
        if (cell->symbol != before) cell->of_format();
    }

    if (targets_met) {
        screen->color_count = kTargetsMetColours;
        cell->symbol = PRandom::below(kTargetsMetColours);
        cell->tool = 0;
        cell->of_format();
        return cell;
    }

    const int64_t d = ease_divisor;
    if (d >= 1 && PRandom::next() % d == 0) {
        if (is_colour(cell->symbol) && is_colour(generator->new_last_color)) {
            cell->symbol = generator->new_last_color;
            cell->color2 = -1;
            generator->new_last_color = -1;
            cell->of_format();
        } else if (is_colour(cell->symbol)) {
            generator->new_last_color = cell->symbol;
        } else {
            generator->new_last_color = -1;
        }
    } else {
        generator->new_last_color = cell->symbol;
    }
    return cell;
}
