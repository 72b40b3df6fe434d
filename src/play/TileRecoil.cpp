#include "play/TileRecoil.h"

#include "engine/ActionEase.h"
#include "engine/Node.h"
#include "engine/Ref.h"

#include <algorithm>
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
        total += recoil->times_[i];
    }
    // The Sequences' length, which the Spawn and its ease take on (kept as an interval keeps it).
    recoil->recoil_duration_ = std::max(0.0f, static_cast<float>(total));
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
    initWithDuration(static_cast<float>(part_starts_[kEnd]));
}

void TileRecoil::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    move_ = Track();
    scale_ = Track();
    part_ = 0;
    part_started_ = false;
}

void TileRecoil::update(float t) {
    if (pushed_) {
        update_push(t);
        return;
    }
    update_recoil(t);
}

// The Sequence's walk: a part that ends in this frame gets its last update and the next one starts
// at the same moment, so the recoil starts in the frame the wait ends and the call is made in the
// frame the recoil ends. The wait does nothing; a started recoil begins from where the tile is.
void TileRecoil::update_push(float t) {
    const double now = double(t) * duration();
    while (part_ < kParts) {
        if (target_ == nullptr) return;  // stopped by the end call
        const int part = part_;
        if (!part_started_) {
            part_started_ = true;
            if (part == kRecoil) {
                move_ = Track();
                scale_ = Track();
            }
        }
        const double d = part == kWait ? delay_ : part == kRecoil ? recoil_duration_ : 0;
        const double start = part_starts_[part];
        if (t >= 1 || now + kTimeTolerance >= start + d) {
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
        if (part == kRecoil) update_recoil(static_cast<float>(std::max(0.0, (now - start) / d)));
        return;
    }
}

// The ease, then the Spawn: each Sequence gets its share of the whole, or its end once that is
// reached (within the tolerance), and nothing after that. The moves first, as the Spawn holds
// them first.
void TileRecoil::update_recoil(float t) {
    if (target_ == nullptr) return;
    const float u =
        static_cast<float>(eng::ActionEase::ease(eng::ActionEase::Curve::kQuadraticOut, 1, t));
    const double d = recoil_duration_;
    const double now = double(u) * d;
    const bool ends = u >= 1 || now + kTimeTolerance >= d;
    const float part = ends ? 1 : static_cast<float>(now / d);
    for (Track* track : {&move_, &scale_}) {
        if (track->done) continue;
        track->done = ends;
        update_track(*track, track == &move_, part);
    }
}

void TileRecoil::update_track(Track& track, bool moves, float t) {
    const double now = double(t) * recoil_duration_;
    while (track.current < kLegs) {
        const int leg = track.current;
        if (!track.current_started) {
            track.current_started = true;
            start_leg(track, moves, leg);
        }
        const double d = times_[leg];
        if (t >= 1 || now + kTimeTolerance >= starts_[leg] + d) {
            track.current = leg + 1;
            track.current_started = false;
            update_leg(track, moves, leg, 1);
            continue;
        }
        update_leg(track, moves, leg, static_cast<float>(std::max(0.0, (now - starts_[leg]) / d)));
        return;
    }
}

// What a MoveTo or a ScaleTo notes when it starts; the hold notes nothing.
void TileRecoil::start_leg(Track& track, bool moves, int leg) {
    if (leg == 1) return;
    if (moves) {
        track.start = target_->position();
        track.carried = eng::Vec2();
        track.previous = track.start;
        track.delta = points_[leg] - track.start;
    } else {
        track.start = eng::Vec2(target_->scale_x(), target_->scale_y());
    }
}

void TileRecoil::update_leg(Track& track, bool moves, int leg, float t) {
    if (leg == 1) return;
    if (!moves) {
        const eng::Vec2& end = scales_[leg];
        if (t >= 1) {
            target_->setScale(end.x, end.y);
            return;
        }
        target_->setScale(track.start.x + (end.x - track.start.x) * t,
                          track.start.y + (end.y - track.start.y) * t);
        return;
    }
    track.carried += target_->position() - track.previous;
    const eng::Vec2 at = (t >= 1 ? points_[leg] : track.start + track.delta * t) + track.carried;
    target_->set_position(at);
    track.previous = at;
}

TileRecoil* TileRecoil::clone() const {
    TileRecoil* copy = pushed_ ? create(times_[0], times_[1], times_[2], end_)
                               : create(times_[0], times_[1], times_[2]);
    if (copy != nullptr) copy->aim(points_[0], scales_[0].x, points_[2], scales_[2].x, delay_);
    return copy;
}
