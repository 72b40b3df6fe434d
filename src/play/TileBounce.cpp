#include "play/TileBounce.h"

#include "engine/Node.h"
#include "play/ProgressReach.h"
#include "play/RememberedEases.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The eased steps' curves (sines and cosines), remembered by curve and progress, one table a
// curve. Every landing bounce has the same steps and starts afresh, and a turn's frames are
// mostly of one length, so the bounces of a turn ask for the same few progresses again and
// again: each is worked out once with the engine's own ease. A bounce asks for a dozen
// progresses per curve. Actions run on the main thread; each thread keeps its own answers.
class EaseMemo {
    static constexpr uint64_t kKnown = uint64_t(1) << 63;  // no key of 0 is ever asked
    static constexpr uint32_t kCurves = uint32_t(eng::ActionEase::Curve::kRateInOut) + 1;
    using Table = RememberedEases<uint64_t, 5>;

public:
    // What a step notes when it starts: its curve's table (any curve the engine may add later
    // shares the last one) and the high half of its keys, which names the curve. A frame's
    // look-up then hashes the progress alone.
    static TileBounce::EaseKey key_of(eng::ActionEase::Curve curve) {
        const uint32_t c = static_cast<uint32_t>(curve);
        return {kKnown | uint64_t(c) << 32, std::min(c, kCurves), curve};
    }

    float ease(const TileBounce::EaseKey& curve, float t) {
        const uint32_t bits = Table::bits_of(t);
        return tables_[curve.table].get(curve.high | bits, bits, t, [&curve](float u) {
            return static_cast<float>(eng::ActionEase::ease(curve.curve, 1, u));
        });
    }
    // The answer for a progress already worked out, if it is remembered.
    bool find(const TileBounce::EaseKey& curve, float t, float& eased) const {
        const uint32_t bits = Table::bits_of(t);
        return tables_[curve.table].find(curve.high | bits, bits, eased);
    }

private:
    Table tables_[kCurves + 1];
};

thread_local EaseMemo ease_memo;

}  // namespace

TileBounce* TileBounce::create(const Step (&steps)[kSteps]) {
    auto* bounce = new (std::nothrow) TileBounce();
    if (bounce == nullptr) return nullptr;
    bounce->aim(steps);
    bounce->autorelease();
    return bounce;
}

// A tile keeps its bounce and aims it anew at each landing, with the same step times: then only
// the poses and points are taken, and the timing worked out from the times stays.
void TileBounce::aim(const Step (&steps)[kSteps]) {
    bool same_times = timed_;
    for (size_t i = 0; i < kSteps; ++i) {
        // As an interval keeps its duration: never -0 or NaN, so equal times have equal bits.
        const float time = std::max(0.0f, steps[i].time);
        same_times = same_times && time == steps_[i].time;
        steps_[i] = steps[i];
        steps_[i].time = time;
    }
    if (same_times)
        initWithDuration(duration());  // a fresh start, as below
    else
        time_steps();
    current_ = 0;
    leave_step();
}

void TileBounce::time_steps() {
    double total = 0;
    float times[kSteps];
    for (size_t i = 0; i < kSteps; ++i) {
        times[i] = steps_[i].time;
        starts_[i] = total;
        ends_[i] = total + steps_[i].time;
        total += steps_[i].time;
    }
    initWithDuration(static_cast<float>(total));
    // Where the steps' parts end and where the steps end, for the last step times seen: every
    // landing bounce has the same ones (the whole and the steps' ends follow from the times).
    // Actions run on the main thread; each thread keeps its own.
    thread_local struct {
        float times[kSteps] = {};
        float done_from[kSteps] = {};
        float leave_from[kSteps] = {};
        bool known = false;
    } last;
    if (!last.known || std::memcmp(times, last.times, sizeof times) != 0) {
        for (size_t i = 0; i < kSteps; ++i) {
            last.done_from[i] = progress_reaching(times[i], times[i]);
            last.leave_from[i] = progress_reaching(duration(), ends_[i]);
        }
        std::memcpy(last.times, times, sizeof times);
        last.known = true;
    }
    std::memcpy(done_from_, last.done_from, sizeof done_from_);
    std::memcpy(leave_from_, last.leave_from, sizeof leave_from_);
    timed_ = true;
}

void TileBounce::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    leave_step();
}

void TileBounce::stop() {
    leave_step();
    ActionInterval::stop();
}

void TileBounce::leave_step() {
    current_started_ = false;
    step_leave_from_ = -std::numeric_limits<float>::infinity();
}

// Most frames fall inside a step that has started and does not end in them: those take the
// walk's in-step update here, without the walk, so that the common frame is a short path that
// calls nothing but the scale's setter, last. What the running step needs for it was noted when
// it started, beside the walk's state (no look-up in the steps), its end as the least progress
// that ends it (one comparison, which also keeps the progress below 1). An eased progress not
// yet remembered goes the walk's way, which works it out (nothing has changed before that).
void TileBounce::update(float t) {
    if (t < step_leave_from_) {  // also: a step has started, and there is a target
        if (parts_done_) return;
        const double now = double(t) * duration();
        float u = static_cast<float>(std::max(0.0, (now - step_start_) / step_time_));
        if (!eased_ || ease_memo.find(ease_, u, u)) {
            update_parts(u);
            return;
        }
    }
    walk(t);
}

// The Sequence's walk: a step that ends in this frame gets its last update and the next one
// starts from the pose it left, all at the same moment.
void TileBounce::walk(float t) {
    if (target_ == nullptr) return;
    const double now = double(t) * duration();
    while (current_ < kSteps) {
        if (!current_started_) {
            current_started_ = true;
            start_step(steps_[current_]);
        }
        if (t >= step_leave_from_) {  // t >= 1 || now + kTimeTolerance >= the step's end
            ++current_;
            leave_step();
            end_step();
            continue;
        }
        update_step(static_cast<float>(std::max(0.0, (now - step_start_) / step_time_)));
        return;
    }
}

// What a ScaleTo and a MoveTo note when they start, and what the frames inside the step take
// from the step (its timing, its ease, its end pose), so that they need not look it up.
void TileBounce::start_step(const Step& step) {
    parts_done_ = false;
    step_start_ = starts_[current_];
    step_time_ = step.time;
    step_done_from_ = done_from_[current_];
    step_leave_from_ = leave_from_[current_];
    eased_ = step.eased;
    if (eased_) ease_ = EaseMemo::key_of(step.curve);
    scale_start_ = eng::Vec2(target_->scale_x(), target_->scale_y());
    scale_end_ = eng::Vec2(step.scale_x, step.scale_y);
    scale_delta_ = scale_end_ - scale_start_;  // the ScaleTo's (end - start), the same floats
    start_ = target_->position();
    carried_ = eng::Vec2();
    previous_ = start_;
    delta_ = step.to - start_;
    final_ = step.to;
}

// The ease, then the Spawn: its parts get their share of the step, or their end once it is
// reached (within the tolerance), and nothing after that. A part's share is the Spawn's
// float(double(t) * d / d) for the step's time d > 0: the product and the quotient are each
// within a double's rounding of exact, some 2^-52 of t, far less than half a float's step at t,
// so the share rounds back to t itself. It is taken as t, without the division.
void TileBounce::update_step(float t) {
    if (parts_done_) return;
    if (eased_) t = ease_memo.ease(ease_, t);
    update_parts(t);
}

// The step's last update, update_step(1): every ease gives 1 at the end, and the parts their
// ends, unless they have had them.
void TileBounce::end_step() {
    if (parts_done_) return;
    parts_done_ = true;
    update_move(1);
    update_scale(1);
}

// The Spawn's update of the parts for the step's (eased) progress t. Its end test, made for the
// step's time once (progress_reaching), is one comparison here.
void TileBounce::update_parts(float t) {
    parts_done_ = t >= step_done_from_;
    const float part = parts_done_ ? 1 : t;
    // The move before the scale, where the Spawn scales first: a move touches only the position
    // and a scale only the scale, so the order shows nowhere, and the scale's call, last, needs
    // nothing of this frame kept for after it.
    update_move(part);
    update_scale(part);
}

void TileBounce::update_scale(float t) {
    if (t >= 1) {
        target_->setScale(scale_end_.x, scale_end_.y);
        return;
    }
    target_->setScale(scale_start_.x + scale_delta_.x * t, scale_start_.y + scale_delta_.y * t);
}

void TileBounce::update_move(float t) {
    carried_ += target_->position() - previous_;
    const eng::Vec2 at = (t >= 1 ? final_ : start_ + delta_ * t) + carried_;
    target_->set_position(at);
    previous_ = at;
}

TileBounce* TileBounce::clone() const { return create(steps_); }
