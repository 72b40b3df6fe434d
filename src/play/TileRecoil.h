#pragma once
// A tile's recoil from a blast as one action: out to a point and a swollen scale, a hold, then
// back to its place and its rest scale, eased out as a whole. It changes the tile frame by frame
// exactly as the engine's eased Spawn of two Sequences (MoveTo, DelayTime, MoveTo and ScaleTo,
// DelayTime, ScaleTo) would: the same starts, the same progress arithmetic and tolerance, moves
// made by others carried along as a MoveTo carries them. One action in place of nine, because a
// blast pushes every tile around it and each recoil is stepped for about twenty frames.
//
// Made with an end call, it runs as a push runs it: as the engine's Sequence of a DelayTime, the
// eased recoil and a CallFunc would, with the same parts' starts and ends (the frame the wait ends,
// the frame the call is made). A push is one action then, not three, and the wait and the call
// need no actions, Sequence and function of their own made and freed for every pushed tile.

#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>

class TileRecoil : public eng::ActionInterval {
public:
    // Out for `out` seconds, held for `hold`, back for `back`. Autoreleased.
    static TileRecoil* create(float out, float hold, float back);
    // The same, run as a push: a wait (set by aim) first, then the recoil, then `end` is called.
    static TileRecoil* create(float out, float hold, float back, std::function<void()> end);
    // Where the recoil goes and comes back to, and the scales there; the timing is taken again,
    // with `delay` seconds of wait before the recoil for one made with an end call (none for the
    // others). For a recoil that nothing runs: the next start begins it afresh.
    void aim(const eng::Vec2& away, float swell, const eng::Vec2& home, float rest,
             float delay = 0);

    void startWithTarget(eng::Node* target) override;
    void stop() override;
    void update(float t) override;
    TileRecoil* clone() const override;
    TileRecoil* reverse() const override { return nullptr; }
    std::string type_name() const override { return "TileRecoil"; }

private:
    TileRecoil() = default;
    static constexpr int kLegs = 3;  // out, hold, back
    // The push's parts, as its Sequence lists them.
    enum Part { kWait, kRecoil, kEnd, kParts };

    // The two Sequences' walk over their legs. Both have the same legs with the same times and
    // are handed the same progress, so their legs start and end in the same frames: one walk
    // steps both (the moves touch only the position, the scales only the scale, so a leg's move
    // and scale may be stepped side by side where the Spawn steps all moves first).
    struct Walk {
        bool done = false;  // as the Spawn marks its finished parts
        int current = 0;
        bool current_started = false;
    };
    // What a running leg noted at its start: its start, end and time as the walk reckons them,
    // whether it moves (the hold does not), and its move and its scale.
    struct Leg {
        double start_at = 0;
        double end_at = 0;
        double time = 0;
        float leave_from = 0;  // the least eased progress that ends the leg or the recoil
        bool moves = false;
        eng::Vec2 point;  // where the move ends
        eng::Vec2 start;  // the position
        eng::Vec2 delta;
        eng::Vec2 carried;  // the position's moves made by others since the leg began
        eng::Vec2 previous;
        eng::Vec2 scale_start;  // the scale as (x, y)
        eng::Vec2 scale_end;
        eng::Vec2 scale_delta;
    };
    // The recoil alone, and the push Sequence's walk over its parts, for progress t of the
    // whole. Out of update, which only tests for a frame in the push's wait and passes the rest
    // on, so that the waiting frames leave without setting up for the walk.
    [[gnu::noinline]] void update_alone(float t);
    [[gnu::noinline]] void update_push(float t);
    // A recoil frame that stays inside the leg under way, the walks' most common step.
    [[gnu::always_inline]] inline bool within_leg(double now);
    // The eased recoil for its own progress t.
    [[gnu::always_inline]] inline void update_recoil(float t);
    // The Sequences' walk over their legs for progress t of the whole. The walk and a leg's step
    // run for every recoiling tile in every frame, and a leg starts some three times a push:
    // inlined into the walks above, as their calls cost about as much as their work.
    [[gnu::always_inline]] inline void update_walk(float t);
    [[gnu::always_inline]] inline void start_leg(int leg);
    [[gnu::always_inline]] inline void update_leg(float t);

    float times_[kLegs] = {};
    float recoil_duration_ = 0;  // the legs' length, which the Spawn and its ease take on
    // A push's wait and end call, its parts' starts as its Sequence sums them, and where its
    // walk stands: the first part that has not ended and whether it has started.
    bool pushed_ = false;
    float delay_ = 0;
    std::function<void()> end_;
    double part_starts_[kParts] = {};
    // Each part's and leg's end, its start plus its duration, summed once: the walks test them
    // every frame.
    double part_ends_[kParts] = {};
    int part_ = 0;
    bool part_started_ = false;
    // Where a push's last walk left it, for the frames that stay there: in its started wait, or
    // inside a started leg of its started recoil (with a target). Anything else, and any start,
    // aim or stop, leaves it kNone, and the next frame walks.
    enum class Fast : uint8_t { kNone, kWaiting, kInLeg };
    Fast fast_ = Fast::kNone;
    // The least progress of the whole that ends the wait (progress_reaching_near): a frame of the
    // wait tests its progress against it, in place of working out its moment and the walk's end
    // test. Worked out by the first walk after an aim (only pushes that run need it); the timing
    // changes only with an aim.
    bool leave_from_known_ = false;
    float wait_leave_from_ = 0;
    double starts_[kLegs] = {};
    double leg_ends_[kLegs] = {};
    float leave_from_[kLegs] = {};  // each leg's Leg::leave_from
    eng::Vec2 points_[kLegs];       // the ends of the out and the back legs (the hold's is unused)
    eng::Vec2 scales_[kLegs];
    Walk walk_;
    Leg leg_;
};
