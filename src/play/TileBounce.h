#pragma once
// A tile's landing bounce as one action: a few squash steps one after the other, each scaling the
// tile to a pose and moving it to a point at the same time, a step optionally eased. It changes
// the tile frame by frame exactly as the engine's Sequence of (eased) Spawns of a ScaleTo and a
// MoveTo would: each step starts from the pose the last one left, the progress of every part is
// worked out with the same arithmetic and tolerance, and moves made by others during a step are
// carried along as a MoveTo carries them. One action in place of eighteen, because tiles land
// many times a turn and each bounce is stepped for some thirty frames: the per-frame walk through
// the nested actions was a large part of a busy turn.

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

class TileBounce : public eng::ActionInterval {
public:
    static constexpr size_t kSteps = 5;
    struct Step {
        float time = 0;
        float scale_x = 1;
        float scale_y = 1;
        eng::Vec2 to;
        bool eased = false;
        eng::ActionEase::Curve curve = eng::ActionEase::Curve::kSineOut;  // when eased
    };

    // Autoreleased, as the engine's actions.
    static TileBounce* create(const Step (&steps)[kSteps]);
    // The same steps aimed at new poses and points; the timing is taken again as well. For a
    // bounce that nothing runs: the next start begins it afresh.
    void aim(const Step (&steps)[kSteps]);

    void startWithTarget(eng::Node* target) override;
    void stop() override;
    void update(float t) override;
    TileBounce* clone() const override;
    TileBounce* reverse() const override { return nullptr; }
    std::string type_name() const override { return "TileBounce"; }

    // What an eased step looks its progresses up by in the remembered answers (TileBounce.cpp).
    struct EaseKey {
        uint64_t high = 0;
        uint32_t table = 0;
        eng::ActionEase::Curve curve = eng::ActionEase::Curve::kSineOut;
    };

private:
    TileBounce() = default;
    // The steps' starts and ends, the whole and where the steps and their parts end, from the
    // steps' times.
    void time_steps();
    // The Sequence's walk over the steps, for the frames that start or end one.
    [[gnu::noinline]] void walk(float t);
    [[gnu::always_inline]] inline void start_step(const Step& step);
    // No step under way: the next frame walks.
    void leave_step();
    // The step's progress as its ease and its Spawn hand it on to the scale and the move. These
    // run for every bouncing tile in every frame: inlined into update, as their calls cost about
    // as much as their work.
    [[gnu::always_inline]] inline void update_step(float t);
    [[gnu::always_inline]] inline void end_step();
    [[gnu::always_inline]] inline void update_parts(float t);
    [[gnu::always_inline]] inline void update_scale(float t);
    [[gnu::always_inline]] inline void update_move(float t);

    Step steps_[kSteps];
    double starts_[kSteps] = {};    // when each step begins, summed as the Sequence sums them
    double ends_[kSteps] = {};      // its start plus its time, summed once: tested every frame
    float done_from_[kSteps] = {};  // where each step's parts end (ProgressReach.h)
    // The least progress of the whole that ends each step (ProgressReach.h): the frames and the
    // walk test a progress against it, in place of the Sequence's end test on its moment.
    float leave_from_[kSteps] = {};
    bool timed_ = false;  // the timing above is worked out from steps_' times
    size_t current_ = 0;
    bool current_started_ = false;
    // The running step as it noted it at its start: its start, end and time as the walk reckons
    // them, its ease, and its two parts as its ScaleTo and its MoveTo hold them. Both parts last
    // the whole step, so they end in the same frame: one flag for the two.
    bool parts_done_ = false;
    bool eased_ = false;
    EaseKey ease_;
    double step_start_ = 0;
    double step_time_ = 0;
    float step_done_from_ = 0;
    // Below every progress while no step has started or nothing is aimed at (leave_step), so
    // that the frames' one comparison with it also tells that a step is under way on a target.
    float step_leave_from_ = -std::numeric_limits<float>::infinity();
    eng::Vec2 scale_start_ = eng::Vec2(1, 1);
    eng::Vec2 scale_delta_;
    eng::Vec2 scale_end_ = eng::Vec2(1, 1);
    eng::Vec2 start_;
    eng::Vec2 delta_;
    eng::Vec2 final_;
    eng::Vec2 carried_;  // moves made by others since the step began
    eng::Vec2 previous_;
};
