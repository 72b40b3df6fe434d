#pragma once
// A tile's recoil from a blast as one action: out to a point and a swollen scale, a hold, then
// back to its place and its rest scale, eased out as a whole. It changes the tile frame by frame
// exactly as the engine's eased Spawn of two Sequences (MoveTo, DelayTime, MoveTo and ScaleTo,
// DelayTime, ScaleTo) would: the same starts, the same progress arithmetic and tolerance, moves
// made by others carried along as a MoveTo carries them. One action in place of nine, because a
// blast pushes every tile around it and each recoil is stepped for about twenty frames.

#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

#include <string>

class TileRecoil : public eng::ActionInterval {
public:
    // Out for `out` seconds, held for `hold`, back for `back`. Autoreleased.
    static TileRecoil* create(float out, float hold, float back);
    // Where the recoil goes and comes back to, and the scales there; the timing is taken again.
    // For a recoil that nothing runs: the next start begins it afresh.
    void aim(const eng::Vec2& away, float swell, const eng::Vec2& home, float rest);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    TileRecoil* clone() const override;
    TileRecoil* reverse() const override { return nullptr; }
    std::string type_name() const override { return "TileRecoil"; }

private:
    TileRecoil() = default;
    static constexpr int kLegs = 3;  // out, hold, back

    // One of the two Sequences: where it is and what its running leg noted at its start.
    struct Track {
        bool done = false;  // as the Spawn marks a finished part
        int current = 0;
        bool current_started = false;
        eng::Vec2 start;  // the position, or the scale as (x, y)
        eng::Vec2 delta;
        eng::Vec2 carried;  // the position's moves made by others since the leg began
        eng::Vec2 previous;
    };
    // A Sequence's walk over its legs for progress t of the whole. The walk and a leg's step run
    // for both tracks of every recoiling tile in every frame: inlined into update, as their
    // calls cost about as much as their work.
    [[gnu::always_inline]] inline void update_track(Track& track, bool moves, float t);
    void start_leg(Track& track, bool moves, int leg);
    [[gnu::always_inline]] inline void update_leg(Track& track, bool moves, int leg, float t);

    float times_[kLegs] = {};
    double starts_[kLegs] = {};
    eng::Vec2 points_[kLegs];  // the ends of the out and the back legs (the hold's is unused)
    eng::Vec2 scales_[kLegs];
    Track move_;
    Track scale_;
};
