#pragma once
// The level scene's bottom panel: the in-level boosters, the charge ring and the rewarded extras.
// Owned by the level scene. For now a shell that keeps its owner.

namespace eng {
class Node;
}

class LayerGame;

class PanelDown {
public:
    LayerGame* layer_game = nullptr;  // the level scene; not owned
    eng::Node* node_root = nullptr;   // "node_panel_down"

    explicit PanelDown(LayerGame* game);
    ~PanelDown();
    PanelDown(const PanelDown&) = delete;
    PanelDown& operator=(const PanelDown&) = delete;
};
