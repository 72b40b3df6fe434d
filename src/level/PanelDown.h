#pragma once
// The level scene's bottom panel: the three in-level booster buttons, the charge ring that fills
// as the board charges a tool, and two rewarded-video buttons (free coins, the gift box). A plain
// class owned by the level scene; it owns no layout: its nodes are found by name under
// "node_panel_down" in the scene's top layout. Which booster is selected lives in the wallet's
// booster records; the board applies a selected booster at the next touch and clears it.
//
// Split by concern: PanelDown.cpp (set-up, the booster buttons), PanelDownCharge.cpp (the charge
// ring), PanelDownVideo.cpp (free coins and the gift box).

#include <string>

namespace eng {
class Node;
class ProgressTimer;
}  // namespace eng

class LayerGame;

// The picture of the charged tool on the ring, by tool kind and colour; "wheel.png" (and the
// wallet's tool kind becomes 7) for any other kind. Sets wheel when it falls back.
std::string panel_down_charge_picture(int kind, int colour, bool& wheel);
// The ring's percent for the charge collected of the charge needed, at most 100.
float panel_down_charge_percent(int collected, int need);
// The gift-box kind chosen at the first tap: 0 (coins) during the success run or when at most
// 10 moves and 30 seconds are left; else 1, 2 on an even draw, 4 when a second draw's two lowest
// bits are 0. Draws through the random seam only when the coins gift is not chosen.
int panel_down_choose_gift_kind(bool success_run, long long moves_left, long long seconds_left);

class PanelDown {
public:
    // ---- members (declaration order is the design's) ----------------------------------------
    LayerGame* layer_game = nullptr;            // the level scene; not owned
    eng::Node* node_root = nullptr;             // "node_panel_down"
    eng::ProgressTimer* charge_ring = nullptr;  // the charge ring, 0 to 100 percent
    eng::Node* node_fire_progress = nullptr;    // the spark that turns with the ring

    static constexpr int kChargeRingTag = 88001;  // the ring's progress action
    static constexpr int kMaxVideosAtSetUp = 11;  // the free-coins button shows below this
    static constexpr int kMaxVideosOnRefresh = 10;

    // Stores the owner, sets the panel up and draws it.
    explicit PanelDown(LayerGame* game);
    ~PanelDown();
    PanelDown(const PanelDown&) = delete;
    PanelDown& operator=(const PanelDown&) = delete;

    // ---- boosters (PanelDown.cpp) -------------------------------------------------------------
    void of_init();
    // Redraws the three booster buttons from their records, then the charge ring.
    void of_refresh();
    // A tap on a booster button: select, deselect, or open the shop when none is left.
    void on_magic(const std::string& name);

    // ---- charge ring (PanelDownCharge.cpp) ----------------------------------------------------
    void of_init_charge();
    // Moves the ring to the current charge over 0.2 s, replacing a move still running.
    void of_refresh_charge();

    // ---- rewarded videos (PanelDownVideo.cpp) ---------------------------------------------------
    void of_init_videos();
    void on_freecoins();
    void of_freecoins_state_refresh();
    void on_clicked_gift_box();
    void of_ad_gift_show();
    void of_ad_gift_close();
    // Starts the gift-box video through the one video poll (every 0.1 s, no time limit).
    void on_video_box_ad();
    // The poll's answer: rewarded, or not (cancelled, or the video never started).
    void on_video_box_ad_waiting(bool rewarded);
};
