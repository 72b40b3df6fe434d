#pragma once
// The building task's progress panel, shown on a layer by the pre-level dialog and by the result
// panel: the snowman at its stage (one stage every two steps), a bar of twelve steps, three gift
// boxes whose messages a tap toggles and the time left, refreshed every second. A plain object
// owned by its creator; its layout belongs to the owner layer.

#include "engine/Ref.h"

#include <string>

namespace eng {
class Node;
class SkeletonNode;
class Timeline;
}  // namespace eng

class PanelBuildingLittle {
public:
    static const char* const kLayout;  // "csb_ui_building/snowman/panel_snowman_ui.csb"
    static const char* const kBar;     // "csb_ui_building/snowman/node_loading_bar.csb"

    eng::Node* owner = nullptr;             // the layer the layout was added to; not owned
    eng::Node* root = nullptr;              // the panel's layout (null when it could not be built)
    eng::SkeletonNode* building = nullptr;  // the snowman, in "node_building"
    eng::Node* time_label = nullptr;        // "label_time_left"

    // Builds the panel on the layer at z 960, scaled to the screen width, and plays its
    // opening frames.
    explicit PanelBuildingLittle(eng::Node* layer);
    ~PanelBuildingLittle();
    PanelBuildingLittle(const PanelBuildingLittle&) = delete;
    PanelBuildingLittle& operator=(const PanelBuildingLittle&) = delete;

    // Shows the progress for that count of wins; with grow the bar and the snowman first stand
    // on the step before and grow into the new one 1.6 s later.
    void of_set_stage(int wins, bool grow);
    // The grow into that count of wins: the bar plays its step, and at an even count the snowman
    // grows into its new stage with the grow effect.
    void of_play_grew(int wins, int from_frame, int to_frame);
    // The time left in the task, now and every second while the panel's layout runs.
    void of_refresh_time_left();
    // Plays the panel's hide animation (its timeline from frame 30).
    void of_play_hide();
    // Shows the gift message of box 0, 1 or 2 when it was hidden (a tap toggles it) and hides
    // the others; any other number hides them all.
    void on_box(int box);

    // The bar's frames for a count of wins: 21 per step, the last step's 20 frames.
    static int of_bar_start(int wins);
    static int of_bar_end(int wins);
    // Whether box i still shows for a count of wins (with grow the box just reached stays).
    static bool of_box_shown(int box, int wins, bool grow);
    // The snowman's stage for a count of wins (n / 2, at most 6); with grow the stage before the
    // last step ((n - 1) / 2, 0 for none).
    static int of_stage_of(int wins, bool grow);

    void of_hide_box(int wins, bool grow);

private:
    void play_idle(int stage);
    // Kept alive while the panel lives, even when the owner has removed the layout.
    eng::Retained<eng::Node> root_hold_;
    eng::Retained<eng::Timeline> bar_timeline_;  // runs on "node_progress"
};
