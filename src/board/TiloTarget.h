#pragma once
// The goals and progress of one level attempt: score with its star thresholds, tiles of each
// colour, tools and combinations used, obstacles destroyed, layers removed, items brought down
// or collected. Told about every changed board cell (as a before and after pair) and every tool
// combination, it turns them into progress and points and answers whether the level is passed.
// Owned by the game manager from a level's start until the next start or retry.
//
// Goal and progress indices (the same in both arrays; a goal of 0 or less is no target):
//  1 score            2 jelly cells       3..10 tiles of colour 0..7   11 unused
// 12, 13 fruit        14 line tools       15 bombs      16 colour bombs
// 17 line+line  18 bomb+bomb  19 bomb+line  20 colour bomb pair  21 colour bomb+line
// 22 colour bomb+bomb 23 plain stones     24 oil stones 25 pie groups  26 stone groups
// 27 moving stones    28 chocolate        29 locks      30 oil         31 jelly bears
// 32 firefly hits     33 static moving stones           34 hard moving stones
// 35 hard stones      36 bottles          37 carpet (set from the board, not counted)
// 38..46 collectables of kind 1..9        47..54 hits on big stones of type 1..8

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/TiloCell.h"
#include "board/TiloScreenClear.h"

class TiloScreen;

// One listed target: its icon (a sprite-frame name) and live pointers into the TiloTarget that
// made it, valid as long as that target lives.
class TiloTargetSingle {
public:
    std::string icon;
    std::int64_t* goal = nullptr;
    std::int64_t* progress = nullptr;
    bool done = false;  // progress had reached the goal when the record was built; never updated
};

// A target list in display order; whoever asks for one owns it.
using TiloTargetList = std::vector<std::unique_ptr<TiloTargetSingle>>;

class TiloTarget {
public:
    // Indices run 1..kGoalCount; index 0 is unused.
    static constexpr int kGoalCount = 54;

    int score_type = 1;  // 2: the alternative score rule; 1: the standard rule
    std::int64_t goal[kGoalCount + 1] = {};
    std::int64_t star_score[4] = {};             // thresholds of stars 1..3; index 0 unused
    std::int64_t progress[kGoalCount + 1] = {};  // progress[1] is the level's current score
    TiloTargetList target_list;                  // cached at level start, in display order (owned)
    std::int64_t score_best = 0;  // best score of the level, raised as the score passes it
    std::int64_t stars = 0;       // stars reached, 0..3

    // Per-move counters, written by the play controller (0 at the start of a move).
    std::int64_t move_clear_steps = 0;    // clear passes of the move, the running one included
    std::int64_t move_cells_cleared = 0;  // cells cleared in the move
    std::int64_t move_cascades = 0;       // repeated matches after every tile landed
    std::int64_t move_combo_count = 0;    // the same again, for the combo sound
    std::int64_t bonus_per_move = 2000;   // points of each move left at a win

    // Reads the goals, the star thresholds and the score rule (the manager's "game_score_type",
    // TiloBoardSettings) from a level text.
    explicit TiloTarget(std::string level_text);
    ~TiloTarget();
    // The list records point into this object: it is neither copied nor moved.
    TiloTarget(const TiloTarget&) = delete;
    TiloTarget& operator=(const TiloTarget&) = delete;

    void of_init(const std::string& level_text);
    // The goals the board counts at level start, in their fixed order: jelly, bears, carpet
    // (goal and current count), the goals the level text tags with "_auto", the collectables;
    // a level with bears has no jelly goal; then the target list, where a score goal stands only
    // when it is the only target.
    void of_init_by_screen(const TiloScreen& screen, const std::string& level_text);

    // Progress for one changed cell; returns its points under the standard rule. Inline (defined
    // below the class), as the two after it: the controller asks it for every changed cell.
    std::int64_t of_cal(const TiloCell& before, const TiloCell& after);
    // Under the alternative rule replaces points by the alternative points; returns them.
    // Inline, as of_add_score: the controller asks both for every cell a clear pass changes.
    std::int64_t of_cal_score_by_config(const TiloCell& before, const TiloCell& after,
                                        std::int64_t& points) {
        if (score_type != 2) return points;
        return of_cal_score_alternative(before, after, points);
    }
    // Counts one tool combination. Always true.
    bool of_cal_big(ClearAction action);
    // Adds to the score; raises the best score and the stars.
    void of_add_score(std::int64_t points) {
        const std::int64_t score = progress[1] += points;
        if (score > score_best) score_best = score;
        // Three stars stay three whatever the score (the last test would set them again).
        if (stars == 3) return;
        if (score >= star_score[1] && stars < 1) stars = 1;
        if (score >= star_score[2] && stars < 2) stars = 2;
        if (score >= star_score[3]) stars = 3;
    }
    // Every goal above 0 reached (true with no goal at all).
    bool is_passed() const;
    // What is left of each listed target, in display order.
    std::vector<std::int32_t> of_cal_target_left_all();

    // ---- display ----
    // A new list of the targets with a goal, in display order.
    TiloTargetList of_get_target_list();
    // Icons to fly for a combination (given whether or not the level has those targets).
    std::vector<std::string> of_get_target_play_imgs_big(ClearAction action) const;
    // Icons to fly for a changed cell: one per target step of_cal counts for the same pair. A
    // big-stone icon carries ";" and the hit count it stands for.
    std::vector<std::string> of_get_target_play_imgs_symbol(const TiloCell& before,
                                                            const TiloCell& after) const;
    // The same into `icons` (emptied first): a clear pass asks for every cell it changes and
    // keeps one list's storage for all of them.
    void of_get_target_play_imgs_symbol(const TiloCell& before, const TiloCell& after,
                                        std::vector<std::string>& icons) const;

private:
    // of_cal_score_by_config under the alternative rule.
    std::int64_t of_cal_score_alternative(const TiloCell& before, const TiloCell& after,
                                          std::int64_t& points);
    // of_cal for every cell but a plain colour tile. Apart from it, so that of_cal's common case
    // is a short function with no registers to save.
    std::int64_t of_cal_any(const TiloCell& before, const TiloCell& after);
};

inline std::int64_t TiloTarget::of_cal(const TiloCell& before, const TiloCell& after) {
    const int sym = before.symbol;
    // Most changed cells are plain colour tiles without a tool, bear, lock, oil or collectable:
    // only their jelly and their colour count (of_cal_any comes to the same for them).
    // (The fields that must be 0 are ORed and asked once.)
    const int layers = before.tool | before.lock | after.lock | before.oil | after.oil;
    if (static_cast<unsigned>(sym) <= 7u && layers == 0 && before.bear < 1 &&
        (before.collect < 1 || before.collect > 9)) {
        std::int64_t points = 0;
        if (before.jelly >= 1) {
            points = after.jelly < before.jelly ? 1000 : 0;
            if (after.jelly == 0) ++progress[2];
        }
        if (after.symbol < 0) {  // emptied
            ++progress[3 + sym];
            points += 20 * move_clear_steps;
        }
        return points;
    }
    return of_cal_any(before, after);
}
