#include "play/TileRecoil.h"

#include "engine/ActionEase.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "play/ProgressReach.h"

#include <algorithm>
#include <cstring>
#include <new>

TileRecoil* TileRecoil::create(float out, float hold, float back) {
    auto* recoil = new (std::nothrow) TileRecoil();
    if (recoil == nullptr) return nullptr;
    recoil->times_[0] = std::max(0.0f, out);
    recoil->times_[1] = std::max(0.0f, hold);
    recoil->times_[2] = std::max(0.0f, back);
    double total = 0;
    for (int i = 0; i < kLegs; ++i) {
        recoil->starts_[i] = total;
        recoil->leg_ends_[i] = total + recoil->times_[i];
        total += recoil->times_[i];
    }
    // The Sequences' length, which the Spawn and its ease take on (kept as an interval keeps it).
    recoil->recoil_duration_ = std::max(0.0f, static_cast<float>(total));
    // Where the eased progress ends the recoil or a leg, for the frames inside a leg, kept for
    // the last legs' times seen: every push has the same ones. Actions run on the main thread;
    // each thread keeps its own.
    thread_local struct {
        float times[kLegs] = {};
        float leave_from[kLegs] = {};
        bool known = false;
    } last;
    if (!last.known || std::memcmp(recoil->times_, last.times, sizeof last.times) != 0) {
        const double d = recoil->recoil_duration_;
        const float recoil_ends = progress_reaching(d, d);
        for (int i = 0; i < kLegs; ++i)
            last.leave_from[i] = std::min(recoil_ends, progress_reaching(d, recoil->leg_ends_[i]));
        std::memcpy(last.times, recoil->times_, sizeof last.times);
        last.known = true;
    }
    std::memcpy(recoil->leave_from_, last.leave_from, sizeof last.leave_from);
    recoil->initWithDuration(recoil->recoil_duration_);
    recoil->autorelease();
    return recoil;
}

TileRecoil* TileRecoil::create(float out, float hold, float back, std::function<void()> end) {
    TileRecoil* recoil = create(out, hold, back);
    if (recoil == nullptr) return nullptr;
    recoil->pushed_ = true;
    recoil->end_ = std::move(end);
    recoil->aim(eng::Vec2(), 1, eng::Vec2(), 1, 0);
    return recoil;
}

void TileRecoil::aim(const eng::Vec2& away, float swell, const eng::Vec2& home, float rest,
                     float delay) {
    points_[0] = away;
    points_[2] = home;
    scales_[0] = eng::Vec2(swell, swell);
    scales_[2] = eng::Vec2(rest, rest);
    part_ = 0;
    part_started_ = false;
    fast_ = Fast::kNone;
    leave_from_known_ = false;
    if (!pushed_) {
        initWithDuration(recoil_duration_);
        return;
    }
    // The Sequence's sums: the parts' durations as floats, added up in doubles, the whole
    // rounded to a float once.
    delay_ = std::max(0.0f, delay);
    part_starts_[kWait] = 0;
    part_starts_[kRecoil] = delay_;
    part_starts_[kEnd] = double(delay_) + double(recoil_duration_);
    part_ends_[kWait] = part_starts_[kWait] + double(delay_);
    part_ends_[kRecoil] = part_starts_[kRecoil] + double(recoil_duration_);
    part_ends_[kEnd] = part_starts_[kEnd];
    initWithDuration(static_cast<float>(part_starts_[kEnd]));
}

void TileRecoil::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    fast_ = Fast::kNone;
    walk_ = Walk();
    part_ = 0;
    part_started_ = false;
}

void TileRecoil::stop() {
    fast_ = Fast::kNone;
    ActionInterval::stop();
}

void TileRecoil::update_alone(float t) { update_recoil(t); }

namespace {

// The engine's quadratic ease out, as its ActionEase works it out for progress t.
inline float quadratic_out(float t) {
    const double x = t;
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return static_cast<float>(-x * (x - 2));
}

// The same for 0 <= t <= 1, without its two tests: the formula itself gives 0 (+0) at 0 and 1 at
// 1, as the tests would.
inline float quadratic_out_between(float t) {
    const double x = t;
    return static_cast<float>(-x * (x - 2));
}

}  // namespace

// The recoil's step at moment `now` of the push when it stays inside the leg under way, done as
// update_recoil and update_walk do it; false, having changed nothing, for any other step (the
// walks take those). For a push whose last step left it inside a started leg (kInLeg).
bool TileRecoil::within_leg(double now) {
    const double d = recoil_duration_;
    // The recoil's own progress lies in [0, 1] here: its moment is before the recoil's end by
    // more than the tolerance, so now - start rounds to at most d, and the quotient to at most 1.
    const float u =
        quadratic_out_between(static_cast<float>(std::max(0.0, (now - part_starts_[kRecoil]) / d)));
    // The recoil's end test and the leg's, u >= 1 || double(u) * d + kTimeTolerance >= (d or
    // the leg's end), made once for the leg (progress_reaching).
    if (u >= leg_.leave_from) return false;
    if (!leg_.moves) return true;  // the hold, whose update does nothing
    const double at = double(u) * d;
    update_leg(static_cast<float>(std::max(0.0, (at - leg_.start_at) / leg_.time)));
    return true;
}

// The Sequence's walk: a part that ends in this frame gets its last update and the next one starts
// at the same moment, so the recoil starts in the frame the wait ends and the call is made in the
// frame the recoil ends. The wait does nothing; a started recoil begins from where the tile is.
void TileRecoil::update_push(float t) {
    fast_ = Fast::kNone;
    if (!leave_from_known_) {
        leave_from_known_ = true;
        wait_leave_from_ = progress_reaching_near(duration(), part_ends_[kWait]);
    }
    const double now = double(t) * duration();
    while (part_ < kParts) {
        if (target_ == nullptr) return;  // stopped by the end call
        const int part = part_;
        if (!part_started_) {
            part_started_ = true;
            if (part == kRecoil) walk_ = Walk();
        }
        if (t >= 1 || now + kTimeTolerance >= part_ends_[part]) {
            part_ = part + 1;
            part_started_ = false;
            if (part == kRecoil) {
                update_recoil(1);
            } else if (part == kEnd) {
                // The last part: nothing is left to walk. The call may stop this push and drop
                // the last hold on it, so it is held through the call and left alone after it.
                if (end_) {
                    eng::Retained<TileRecoil> keep(this);
                    end_();
                }
                return;
            }
            continue;
        }
        if (part == kRecoil) {
            const double d = recoil_duration_;
            update_recoil(static_cast<float>(std::max(0.0, (now - part_starts_[kRecoil]) / d)));
            // (A setter that stopped this push has left it without a target.)
            if (target_ != nullptr && !walk_.done && walk_.current_started) fast_ = Fast::kInLeg;
        } else if (part == kWait) {
            fast_ = Fast::kWaiting;
        }
        return;
    }
}

// The ease, then the Spawn: each Sequence gets its share of the whole, or its end once that is
// reached (within the tolerance), and nothing after that.
void TileRecoil::update_recoil(float t) {
    if (target_ == nullptr || walk_.done) return;
    const float u = quadratic_out(t);
    const double d = recoil_duration_;
    const double now = double(u) * d;
    const bool ends = u >= 1 || now + kTimeTolerance >= d;
    walk_.done = ends;
    // The Spawn's share float(double(u) * d / d) for d > 0 rounds back to u itself: the product
    // and the quotient are each within a double's rounding of exact, far less than half a
    // float's step at u. So the Sequences get u, without the division.
    update_walk(ends ? 1 : u);
}

void TileRecoil::update_walk(float t) {
    const double now = double(t) * recoil_duration_;
    while (walk_.current < kLegs) {
        const int leg = walk_.current;
        if (!walk_.current_started) {
            walk_.current_started = true;
            start_leg(leg);
        }
        if (t >= 1 || now + kTimeTolerance >= leg_.end_at) {
            walk_.current = leg + 1;
            walk_.current_started = false;
            update_leg(1);
            continue;
        }
        update_leg(static_cast<float>(std::max(0.0, (now - leg_.start_at) / leg_.time)));
        return;
    }
}

// What a MoveTo and a ScaleTo note when they start (the hold notes nothing), and what the frames
// inside the leg take from it (its timing and its ends), so that they need not look it up.
void TileRecoil::start_leg(int leg) {
    leg_.start_at = starts_[leg];
    leg_.end_at = leg_ends_[leg];
    leg_.time = times_[leg];
    leg_.leave_from = leave_from_[leg];
    leg_.moves = leg != 1;
    if (!leg_.moves) return;
    leg_.start = target_->position();
    leg_.carried = eng::Vec2();
    leg_.previous = leg_.start;
    leg_.point = points_[leg];
    leg_.delta = leg_.point - leg_.start;
    leg_.scale_start = eng::Vec2(target_->scale_x(), target_->scale_y());
    leg_.scale_end = scales_[leg];
    leg_.scale_delta = leg_.scale_end - leg_.scale_start;  // the ScaleTo's (end - start)
}

void TileRecoil::update_leg(float t) {
    if (!leg_.moves) return;
    leg_.carried += target_->position() - leg_.previous;
    const eng::Vec2 at = (t >= 1 ? leg_.point : leg_.start + leg_.delta * t) + leg_.carried;
    target_->set_position(at);
    leg_.previous = at;
    if (t >= 1) {
        target_->setScale(leg_.scale_end.x, leg_.scale_end.y);
        return;
    }
    const eng::Vec2& start = leg_.scale_start;
    target_->setScale(start.x + leg_.scale_delta.x * t, start.y + leg_.scale_delta.y * t);
}

void TileRecoil::update(float t) {
    // Most frames of a push fall in its wait, which does nothing, or inside one leg of its
    // recoil: they leave here, at the tests the walks would make, without the walks. (A recoil
    // alone never sets fast_.)
    if (fast_ == Fast::kWaiting) {
        if (t < wait_leave_from_) return;
    } else if (fast_ == Fast::kInLeg && t < 1) {
        const double now = double(t) * duration();
        if (now + kTimeTolerance < part_ends_[kRecoil] && within_leg(now)) return;
    }
    if (pushed_)
        update_push(t);
    else
        update_alone(t);
}

TileRecoil* TileRecoil::clone() const {
    TileRecoil* copy = pushed_ ? create(times_[0], times_[1], times_[2], end_)
                               : create(times_[0], times_[1], times_[2]);
    if (copy != nullptr) copy->aim(points_[0], scales_[0].x, points_[2], scales_[2].x, delay_);
    return copy;
}
