#pragma once
// The board's effect player: what a cleared cell shows, the movies and flights of tools going
// off, the recoil of nearby tiles, coins flying to a counter, and the small feedback of touches
// and refused swaps. Effects are fire-and-forget: each builds its nodes, starts their actions and
// returns, and the nodes remove themselves when their actions end. Owned by the board controller
// (its effect_game); its delayed steps run as actions on the controller's node_board.
//
// Split by concern: EffectGame.cpp (the shared effects), EffectGameTools.cpp (tool activations
// and their recoil), EffectGameBeams.cpp (colour-bomb beams and fish flights) and
// EffectGamePending.cpp (the clear effects of a cell, not built yet).

#include "board/CellPoint.h"
#include "board/ToolNeeding.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {
class Action;
class ActionInterval;
class ClippingNode;
class FiniteTimeAction;
class Node;
class ParticleSystem;
}  // namespace eng

class PanelGame;
class SpriteTilo;
class TiloCell;
class TiloCellClear;

class EffectGame {
public:
    eng::Node* run_node = nullptr;  // the controller's node_board; not owned
    PanelGame* panel = nullptr;     // the board controller; not owned

    EffectGame(eng::Node* run_node, PanelGame* panel);

    // A trembling action of d seconds (not run): max(1, count) cycles of four relative moves by
    // a fresh random offset of 0.5 to 1.5 times the strength, ending where it began.
    static eng::ActionInterval* create_shake(float d, float strength, int count);
    // A piece thrown off the board from p (not run): a jump sideways by four board units with
    // two turns in 0.8 s, then the node removes itself.
    static eng::ActionInterval* create_throw(const eng::Vec2& p);
    // Flies one coin from `from` to `to` inside `parent` with its trail and sparkles, and runs
    // `on_arrive` when it lands. Straight flights take 0.5 s; curved ones start 0.3 s late and
    // take longer the farther they go.
    static void of_play_coin_add_one(eng::Node* parent, const eng::Vec2& from, const eng::Vec2& to,
                                     eng::FiniteTimeAction* on_arrive, bool curved);

    // The swap-and-back of a refused swap (0.3 s); nothing unless both cells show a tile at
    // rest.
    void of_play_exchange_without_do(CellPoint a, CellPoint b);
    // The light under a touched tile, clipped to its picture; null when the cell has no tile
    // or its content cannot move. The caller keeps and removes it.
    eng::ClippingNode* of_play_touch_light_clipping(int row, int col);
    // The birth of a tool on a cell: the tile's pulse and the movie; nothing without a tile.
    void of_play_movie_tool_create(int row, int col);
    // The same movie at a point of layer_effect, without a pulse (n is not used).
    void of_play_movie_tool_create_do(float x, float y, int n);
    // Score shown where it is added: shows nothing.
    void of_play_score_adding(CellPoint cell, int64_t score, int kind);

    // ---- tool activations (EffectGameTools.cpp) ---------------------------------------------

    // Plays one activation the clear pass starts: its movie and sound, then the recoil.
    void of_play_tool_needing(ToolNeeding& need);
    // A line over the row (dir 1) or the column (dir 2); its particles follow 0.2 s later.
    void of_play_movie_line(int row, int col, int dir, int colour);
    void of_play_movie_line_post(int row, int col, int dir, int colour);
    void of_play_movie_bomb(int row, int col, int unused = 0);
    void of_play_movie_bomb_little(int row, int col, int unused = 0);
    void of_play_movie_bomb_big(int row, int col, int unused = 0);
    // The three lines of a bomb with line (kind 7 rows, kind 8 columns).
    void of_play_bomb_line_effect(ToolNeeding need);
    // The recoil of the tiles around a blast, by the kind's radius; 0 when the kind has none.
    void of_play_phisical_effect(int row, int col, ToolDoingType kind);
    static int of_get_phisical_radius(ToolDoingType kind);
    // The gathering before a pie-group blast, at a point of layer_effect.
    void of_play_power_collect(float x, float y);
    // The pie-group blast; no board shake follows for 2 s.
    void of_play_movie_bomb_full_screen(float x, float y);
    // A timer bomb at zero: the flashing explosion, or null when its cell shows no tile.
    eng::Node* of_play_movie_bomb_timer_exp(int row, int col);
    // The burst on a tile that receives the charge.
    void of_play_movie_juneng_create(int row, int col);
    // The spinning wheel of a wheel activation; the caller keeps it.
    eng::Node* of_create_wheel_active(CellPoint cell);

    // ---- colour-bomb beams and fish flights (EffectGameBeams.cpp) ---------------------------

    // The colour-bomb sequence: the bomb's explosion replays, then one beam per target.
    void of_play_same_sequence(ToolNeeding& need);
    // One beam from a colour bomb to a target; holds the fall 1.61 s. Nothing to a target off
    // the board, without a tile, or not a plain colour.
    void of_play_same_arrow(CellPoint from, CellPoint to, bool unused, ToolDoingType kind, float t);
    void of_play_same_arrow_end(CellPoint from, CellPoint to, bool unused, ToolDoingType kind,
                                float t);
    // The fish of an activation, waiting stacked on its source cell, one per target.
    void of_create_fish_active(ToolNeeding& need);
    static eng::Action* of_create_fish_fly(int kind);  // the swimming frames, forever
    // Sends the fish to their targets; each holds the fall until 0.2 s after it arrives.
    void of_play_fish_arrow(ToolNeeding& need);
    void of_play_fish_arrow_end() {}

    // ---- clear effects (EffectGameClear.cpp) -------------------------------------------------
    // What a cleared cell shows, after its record's clear-effect delay (at once below 0.0001 s);
    // the delayed effect works on copies of the cell and its record, not on the live board.
    void of_play_effect_clearing(CellPoint cell, const TiloCell& before, const TiloCell& after,
                                 const TiloCellClear& record);
    void of_play_effect_clearing_post(CellPoint cell, const TiloCell& before, const TiloCell& after,
                                      const TiloCellClear& record);
    // One burst of a frame of the particle atlas at a cell (kind 2 the second definition),
    // thinned by the number of cells the pass clears.
    eng::ParticleSystem* of_play_particle_other(int row, int col, const std::string& frame,
                                                int burst);
    void of_play_movie_box_exp(int row, int col, int colour);  // a plain tile's explosion
    void of_play_tool_area_light(int row, int col);  // the light on a cell swept by a tool
    void of_play_add_coin(int kind, int row, int col, int count);  // coins out of a luck cell


    // Layout and sound names of the shared effects.
    static const char* const kToolCreateMovie;  // "csb_effect1/effect_hecheng.csb"
    static const char* const kNoSwapSound;      // "music/sound_no_swap.mp3"
    static const char* const kTouchLight;       // "pic/white_rect_light.png"

private:
    // The two burst definitions, each read once per attempt: a pass that clears the whole board
    // starts hundreds of bursts, and each copies its settings from these.
    std::shared_ptr<eng::ParticleSystem> burst_prototypes_[2];
    eng::ParticleSystem* new_burst(int burst, int64_t clearing, int rows);

    // The tile sprite of a cell on the board, or null.
    SpriteTilo* tile_at(int row, int col) const;
};
