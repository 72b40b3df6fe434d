#pragma once
// The level scene's top panel: level number, score bar with three star markers, moves or the
// clock, the moves just added, the targets row, the character and, after a win, the coin counter.
// A plain class owned by the level scene (created right after the board controller, deleted
// when the scene closes). It owns no layout: every node is found by name under the scene's top
// layout, whose root the scene names "panel_up_node_gaming". The panel counts nothing itself:
// the score and stars live in the level's targets, the moves and the clock in the manager.

#include "board/CellPoint.h"

#include "board/CellPoint.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class BitmapText;
class LoadingBar;
class Node;
class SkeletonNode;
class Sprite;
}  // namespace eng

class LayerGame;
class TiloCell;

// One shown target of the targets row, at the same index as its target in the targets' list.
struct TargetItem {
    eng::Sprite* sp_icon = nullptr;          // the target's icon in the slot's "node_symbol"
    eng::BitmapText* label_count = nullptr;  // the slot's "label_real": the amount still to collect
    eng::Node* sp_right = nullptr;           // the slot's check mark
    int64_t count_shown = -1;                // what label_count shows; -1 until the first count
    bool label_written = false;              // label_count has had a text from the refresh
};

class PanelUp {
public:
    // ---- members (declaration order is the design's) ----------------------------------------
    LayerGame* layer_game = nullptr;            // the level scene; not owned
    eng::Node* node_root = nullptr;             // "panel_up_node_gaming"
    eng::Node* node_targets = nullptr;          // "node_target", then the targets row in use
    eng::LoadingBar* progress_score = nullptr;  // the score bar, in percent
    eng::Node* sp_star1 = nullptr;              // the star markers, children of the bar
    eng::Node* sp_star2 = nullptr;
    eng::Node* sp_star3 = nullptr;
    float bar_offset = 0.1f;  // bar percent at score 0
    float bar_span = 90;      // percent added from score 0 to the third star
    std::vector<TargetItem> target_items;
    eng::BitmapText* label_level = nullptr;
    eng::BitmapText* label_moves = nullptr;
    eng::BitmapText* label_moves_left_added = nullptr;
    eng::BitmapText* label_time = nullptr;
    eng::BitmapText* label_score = nullptr;
    eng::SkeletonNode* sp_girl = nullptr;  // the character
    int32_t bottle_level = 0;              // progress bottle level 0..3
    float moves_scale_x = 1;               // rest scale of the moves label for the alert
    float moves_scale_y = 1;
    bool girl_succ_played = false;  // the character's success animation has started
    double girl_last_time = 0;      // engine seconds of the last mood animation
    int64_t coin_counter = 0;       // coins won in this attempt, shown after a win
    eng::BitmapText* label_coin_award = nullptr;

    // Stores the owner, starts the coin counter at 10 on a level never passed before (else 0),
    // then finds the nodes and writes the labels.
    explicit PanelUp(LayerGame* game);

    ~PanelUp();
    PanelUp(const PanelUp&) = delete;
    PanelUp& operator=(const PanelUp&) = delete;

    // Finds the nodes and prepares the panel for a moves or a time level.
    void of_init();
    // Rewrites the score, moves, clock and moves-added labels and moves the score bar.
    void of_refresh_base();
    // Places the three star markers on the bar by the star scores.
    void of_init_progress();
    // "button_pause": asks the scene to pause (it may refuse).
    void onPause();
    // Pulses the moves label from its current scale to 1.3 x its rest scale and back, with the
    // warning sound.
    void of_play_moves_left_alert();
    // Zeroes the manager's moves just added and rewrites the labels.
    void of_reset_moves_added();

    // ---- the targets row (PanelUpTargets.cpp) -------------------------------------------------

    // Builds the row: one slot per listed target, in list order, then the first count.
    void of_init_target();
    // Updates the counters: the score target always; the others only when recounting, where a
    // landing flight of `name` takes one off its target's shown count (the carpet is recounted
    // from the board).
    void of_refresh_target(bool recount, const std::string& name);
    // One flight per name from the cell to the first open target with that icon; returns the
    // names that flew. The cell record is not read.
    std::vector<std::string> of_play_target_add(const std::vector<std::string>& names, int row,
                                                int col, const TiloCell* cell);
    // Raises the progress bottle (levels 0..3, never down) as the targets advance.
    void of_refresh_node_progress();
    // Marks the tiles of escaped bugs.
    void of_play_fail_bug_up(const std::vector<CellPoint>& cells);
    // Seconds the result waits for the slowest flights still landing: 2.0, 1.6, 0.8 or 0.
    float of_get_finish_last_target_dual();

    // ---- the character and the coin counter (PanelUpGirl.cpp) -------------------------------

    void of_init_girl();
    // Plays the moods under the 2 s throttle, followed by the idle or the nervous loop; nothing
    // after a win.
    void of_play_girl(std::vector<std::string> moods);
    // Appends the loop that follows a mood: nervous with 4 moves or 10 seconds left or fewer.
    void of_play_girl_add_state_action(std::vector<std::string>& moods);
    void of_play_girl_enter();
    void of_play_girl_help();
    void of_play_girl_tool();
    void of_play_girl_combo();
    void of_play_girl_collect();
    void of_play_girl_xingfen();
    void of_play_girl_magic();
    void of_play_girl_succ();  // once per attempt, not throttled
    void of_play_girl_fail();  // not throttled
    void of_play_girl_dangerous();
    void of_play_girl_throw();
    // The win view: the coin counter in place of the targets.
    void of_succ_ui_reset();
    // `count` coins fly from the cell to the counter, half a cell apart.
    void of_play_coin_add(int row, int col, int count);
    void of_play_coin_add_one(int row, int col, int index);
    // One coin lands: the counter goes up by one.
    void of_succ_coin_add_one();

private:
    bool row_ready() const;
    bool base_shown = false;  // the base refresh has set every label once
};

// The progress bottle's level for these goals and progress: 3 when all are done, else the done
// count (at most 2) raised to 1 above 30 % and to 2 above 60 % of the summed goals.
int panel_up_bottle_level(const std::vector<std::pair<int64_t, int64_t>>& goal_progress);

// The clock text of seconds left: "h:mm:ss" above 3599 s, else "m:ss".
std::string panel_up_clock_text(int64_t seconds);
// The score bar's percent: offset + span x score / third-star score, at most 100; negative when
// the third-star score is below 1 (the bar is then left as it is).
float panel_up_bar_percent(int64_t score, int64_t third_star, float offset, float span);
