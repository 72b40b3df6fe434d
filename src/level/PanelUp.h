#pragma once
// The level scene's top panel: level number, score bar with three star markers, moves or the
// clock, the moves just added, the targets row, the character and, after a win, the coin counter.
// A plain class owned by the level scene (created right after the board controller, deleted
// when the scene closes). It owns no layout: every node is found by name under the scene's top
// layout, whose root the scene names "panel_up_node_gaming". The panel counts nothing itself:
// the score and stars live in the level's targets, the moves and the clock in the manager.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class BitmapText;
class LoadingBar;
class Node;
class SkeletonNode;
}  // namespace eng

class LayerGame;

// One shown target of the targets row, in the targets' order.
struct TargetItem {
    int target_type = 0;        // the goal code of the level's targets
    std::string icon;           // picture name of the target
    int64_t count_shown = 0;    // what the row's label shows (drops as flights land)
    eng::Node* node = nullptr;  // the item's node in the targets row
    eng::BitmapText* label_count = nullptr;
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

    // The character and the targets row are built by their own steps.
    void of_init_girl();
    void of_init_target();
};

// The clock text of seconds left: "h:mm:ss" above 3599 s, else "m:ss".
std::string panel_up_clock_text(int64_t seconds);
// The score bar's percent: offset + span x score / third-star score, at most 100; negative when
// the third-star score is below 1 (the bar is then left as it is).
float panel_up_bar_percent(int64_t score, int64_t third_star, float offset, float span);
