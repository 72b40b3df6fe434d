#pragma once
// The sprite of one board tile (a colour, a tool, a stone or any piece that moves with the cell
// contents). It carries its own motions, each an engine action under a numeric tag, so the board
// phases only say where a tile goes: the fall drives its fall state and landing, the swap and the
// road move it, the reshuffle jumps it, the effects make it pulse, wobble or recoil. A motion that
// needs the tile to itself (an exclusive start) first stops what the tile was doing and restores
// its rest pose. The board view creates one per cell that shows a piece; the scene graph owns it.

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "play/TileBounce.h"
#include "play/TileRecoil.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class ActionInterval;
class MoveTo;
class ScaleTo;
}  // namespace eng

class PanelGame;

class SpriteTilo : public eng::Sprite {
public:
    // Action tags of the tile's motions.
    static constexpr int kTagJump = 10001;         // reshuffle jump (exclusive)
    static constexpr int kTagCreateTool = 11001;   // tool-creation pulse
    static constexpr int kTagPush = 20001;         // blast recoil (exclusive)
    static constexpr int kTagHint = 20002;         // hint wiggle (the idle hint)
    static constexpr int kTagMove = 30001;         // swap move (exclusive)
    static constexpr int kTagMovePulse = 30002;    // swap pulse
    static constexpr int kTagMoveBack = 30009;     // move there and back (exclusive)
    static constexpr int kTagCantSwap = 30050;     // refused-swap tremble
    static constexpr int kTagLand = 40001;         // landing bounce (exclusive)
    static constexpr int kTagBeamWobble = 180001;  // beam-hit wobble

    // Motion flags: the board phases read them to wait for the tiles to come to rest.
    bool moving = false;       // a move runs (swap, road step, swap-and-back)
    bool swap_moving = false;  // set with moving; the touch path waits while any tile has it
    bool jumping = false;      // a reshuffle jump runs
    bool pushing = false;      // a blast recoil runs
    std::string frame_name;    // the tile picture's frame (stored by the board view)
    int64_t symbol = -1;       // the cell's symbol code, subtype and tool when the tile was built
    int64_t symbol_sub = 0;
    int64_t tool = 0;
    PanelGame* panel = nullptr;  // the board controller (not owned); its cell size sizes motions
    bool can_push = true;        // the tile may still recoil from a blast in this pass
    // The current fall segment.
    eng::Vec2 fall_from;
    eng::Vec2 fall_to;
    eng::Vec2 fall_dist;  // |dx|, |dy|
    eng::Vec2 fall_sign{1, 1};
    float fall_ratio = 0;  // |dx| / |dy|, 1 when dy is 0
    bool falling = false;
    double fall_time = 0;       // seconds in the fall since the segment chain began
    bool fall_waiting = false;  // set by the fall driver: the fall clock stands still
    // Tags of the actions started since the last exclusive start (others may add theirs).
    std::vector<int> action_tags;

    // A tile of the frame for the controller, autoreleased; null when the frame cannot be used.
    static SpriteTilo* createWithSpriteFrameName(const std::string& frame, PanelGame* panel);
    ~SpriteTilo() override;

    // The swap: to `to` in d seconds with a pulse beside it. Returns 1.
    int do_move(PanelGame* game, float d, const eng::Vec2& to);
    // A refused swap: to `other` and back home in d seconds each, pulsing. Returns 1.
    int do_move_without_exchange(float d, const eng::Vec2& home, const eng::Vec2& other);
    // The reshuffle jump to `to` in 0.5 s. Returns 1.
    int do_jump(const eng::Vec2& to);
    // A wobble on the spot for about d seconds (at least one cycle), beside other motions.
    void of_play_shake(float d);
    // The pulse of a tile that has just become a tool.
    void of_play_create_tool();
    // The tremble of a tile that cannot move.
    void of_play_cant_swap();
    // Recoil of this tile, at (row, col), from a blast at (src_row, src_col) of that radius.
    void of_play_phisical(int row, int col, int src_row, int src_col, int radius);

    // Fall segments, driven by the fall (targets in the board layer's space).
    void dd_init_downing_state(const eng::Vec2& target);
    // One frame of fall: true when the tile has reached or passed its target on both axes.
    // Inline: the fall steps every falling tile with it in every frame.
    bool dd_update_downing_pos(double dt) {
        if (!fall_waiting) fall_time += dt;
        const double t = fall_time;
        const double p = kFallSpeed * t + fall_path_.accel * t * t;
        const float y = static_cast<float>(fall_path_.from_y + fall_path_.step_y * p);
        float x = static_cast<float>(fall_path_.from_x + fall_path_.step_x * p);
        // Only x stops at the target: a straight drop has nothing to overshoot sideways.
        if ((x - fall_to.x) * fall_sign.x > 0) x = fall_to.x;
        set_position(x, y);
        return (x - fall_to.x) * fall_sign.x >= 0 && (y - fall_to.y) * fall_sign.y >= 0;
    }
    // Re-aims a straight fall at the next cell without losing speed.
    void dd_reset_downing_to(const eng::Vec2& target);
    // Lands on the target with the bounce.
    void dd_end_downing();
    // The landing bounce at `at` (five squash steps).
    eng::ActionInterval* get_land_action(const eng::Vec2& at) const;

    // End callbacks bound into the motions.
    void down_end() { moving = false; }
    void down_end_2() { swap_moving = false; }
    void jump_end() { jumping = false; }
    void physical_exp_end() {
        pushing = false;
        can_push = true;
    }

    // The tile's rest scale (the controller's tile_scale_x; 1 without a controller).
    float rest_scale() const;

    std::string type_name() const override { return "SpriteTilo"; }

protected:
    SpriteTilo() = default;

private:
    // Fall: points covered after t seconds are 480 t plus, on a straight drop, 200 t squared.
    static constexpr double kFallSpeed = 480;
    static constexpr double kStraightAcceleration = 200;
    // The segment as the frame's step reads it, worked out once when the segment is aimed:
    // every falling tile is stepped in every frame. Each factor is the one the step would take
    // from the fields above (the start, the sign, and the sideways ratio times its sign, which
    // rounds as the ratio does), so the positions are the same to the last bit. Not aimed yet:
    // a straight drop from the origin, as the fields above say.
    struct FallPath {
        double from_x = 0;
        double from_y = 0;
        double step_x = 0;  // fall_ratio * fall_sign.x
        double step_y = 1;  // fall_sign.y
        double accel = kStraightAcceleration;
    };
    FallPath fall_path_;

private:
    // A tile lands many times a level: it keeps its last bounce and aims it again, once nothing
    // else holds it.
    eng::Retained<TileBounce> land_bounce_;

    // The five squash steps of a landing at `at` for rest scale s.
    static void land_steps(const eng::Vec2& at, float s,
                           TileBounce::Step (&steps)[TileBounce::kSteps]);
    // The kept bounce aimed at `at`, or a new one while the kept one is still held elsewhere.
    eng::ActionInterval* land_bounce(const eng::Vec2& at);
    // Every blast pushes the tiles around it: the tile keeps its push (the wait, which depends on
    // the distance, the recoil out and back, swell and shrink, and the end call) and aims it again
    // once nothing else holds it.
    eng::Retained<TileRecoil> push_recoil_;
    // The push that waits `delay`, recoils out to `away` and back to `home` at rest scale s and
    // then ends the push, kept or new.
    eng::ActionInterval* push_recoil(float delay, const eng::Vec2& away, const eng::Vec2& home,
                                     float s);
    // Stops the motions started so far, restores the rest pose and writes the four flags.
    void exclusive_start(bool move, bool swap_move, bool jump, bool push);
    // Runs a motion under its tag and remembers the tag.
    void run_tagged(eng::ActionInterval* action, int tag);
    // Distances, signs and ratio of the segment from fall_from to fall_to, and its path.
    void aim_fall();
};
