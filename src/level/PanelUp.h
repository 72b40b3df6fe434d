#pragma once
// The level scene's top panel: level number, score bar with three stars, moves or clock,
// targets, the character and the coin counter. Owned by the level scene. For now a shell: it
// keeps its owner and the members other parts read; the panel's nodes are not bound yet.

#include "board/CellPoint.h"

#include <cstdint>
#include <vector>

namespace eng {
class BitmapText;
class Node;
}  // namespace eng

class LayerGame;

class PanelUp {
public:
    LayerGame* layer_game = nullptr;         // the level scene; not owned
    eng::Node* node_root = nullptr;          // "panel_up_node_gaming"
    eng::BitmapText* label_moves = nullptr;  // moves left
    eng::BitmapText* label_time = nullptr;   // seconds left as a clock
    int64_t coin_counter = 0;                // coins won in this attempt, shown after a win

    explicit PanelUp(LayerGame* game);

    // The character and the targets' reactions to the board; the panel's nodes are not bound
    // yet, so they show nothing.
    void of_play_girl_fail();
    void of_play_girl_help();
    void of_play_fail_bug_up(const std::vector<CellPoint>& bugs);

    ~PanelUp();
    PanelUp(const PanelUp&) = delete;
    PanelUp& operator=(const PanelUp&) = delete;
};
