#pragma once
// The building task's progress panel, shown on a layer by the pre-level dialog and by the result
// panel: a bar of twelve steps and three gift boxes whose messages a tap toggles. A plain object
// owned by its creator; its layout belongs to the owner layer. For now the character on the
// panel is left out; the bar and the boxes follow the count of wins.

#include "engine/Ref.h"

#include <string>

namespace eng {
class Node;
class Timeline;
}  // namespace eng

class PanelBuildingLittle {
public:
    static const char* const kLayout;  // "csb_ui_building/snowman/panel_snowman_ui.csb"
    static const char* const kBar;     // "csb_ui_building/snowman/node_loading_bar.csb"

    eng::Node* owner = nullptr;  // the layer the layout was added to; not owned
    eng::Node* root = nullptr;   // the panel's layout (null when it could not be built)

    // Builds the panel on the layer at z 960, scaled to the screen width, and plays its
    // opening frames.
    explicit PanelBuildingLittle(eng::Node* layer);
    ~PanelBuildingLittle();
    PanelBuildingLittle(const PanelBuildingLittle&) = delete;
    PanelBuildingLittle& operator=(const PanelBuildingLittle&) = delete;

    // Shows the progress for that count of wins; with grow the bar first stands on the step
    // before and grows into the new one 1.6 s later.
    void of_set_stage(int wins, bool grow);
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

private:
    void of_hide_box(int wins, bool grow);
    // Kept alive while the panel lives, even when the owner has removed the layout.
    eng::Retained<eng::Node> root_hold_;
    eng::Retained<eng::Timeline> bar_timeline_;  // runs on "node_progress"
};
