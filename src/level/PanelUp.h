#pragma once
// The level scene's top panel: level number, score bar with three stars, moves or clock,
// targets, the character and the coin counter. Owned by the level scene. For now a shell: it
// keeps its owner and the members other parts read; the panel's nodes are not bound yet.

#include "board/CellPoint.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class BitmapText;
class Node;
}  // namespace eng

class LayerGame;
class TiloCell;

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

    // ---- what the board tells the panel: nothing shows yet -------------------------------------
    void of_play_girl_combo();    // the character cheers a cascade
    void of_play_girl_succ();     // the targets are met
    void of_play_girl_tool();     // a tool combination or a batch of tools goes off
    void of_play_girl_xingfen();  // a swap of tools starts
    void of_play_girl_magic();    // a booster was used on the board
    void of_play_moves_left_alert();
    void of_refresh_base();  // score, stars, moves or clock
    void of_refresh_target(bool animate, const std::string& icon);
    // Target icons fly from a cell to the target bar.
    void of_play_target_add(const std::vector<std::string>& icons, int row, int col,
                            const TiloCell& before);
    void of_play_coin_add(int row, int col, int coins);            // coins fly to the coin counter
    void of_play_girl_fail();                                      // the attempt failed
    void of_play_girl_help();                                      // the idle hint points at a move
    void of_play_fail_bug_up(const std::vector<CellPoint>& bugs);  // the escaped bugs
};
