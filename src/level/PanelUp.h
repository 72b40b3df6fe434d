#pragma once
// The level scene's top panel: level number, score bar with three stars, moves or clock,
// targets, the character and the coin counter. Owned by the level scene. For now a shell: it
// keeps its owner and the members other parts read; the panel's nodes are not bound yet.

#include <cstdint>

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
    ~PanelUp();
    PanelUp(const PanelUp&) = delete;
    PanelUp& operator=(const PanelUp&) = delete;
};
