#pragma once
// The walk of an engine Sequence of timed parts that ends in its target's removal, for an action
// that does such a whole Sequence by itself (a cleared tile's leaving, a one-off frame animation):
// effects make one for nearly every cell a pass clears, and one action steps cheaper than the
// Sequence and its parts. Frame by frame it walks as the Sequence does: a part that ends in this
// frame (within the tolerance) gets its last update, the next one starts at the same moment, and
// the last part removes the target. Derived supplies, for its parts by index:
//   start_part(part)            what the part notes when it starts
//   end_part(part)              its last update and its stop (the removal's is the walk's own)
//   update_part(part, t)        its update at progress t while it is under way
//   shows_under_way(part)       false for a part whose updates do nothing (a wait): its frames
//                               leave before its progress is worked out
// Parts without time (a show, the removal) end in the frame they start, so they get no update.

#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/Ref.h"

#include <algorithm>
#include <cstddef>
#include <limits>

template <class Derived, size_t kPartCount>
class PartsThenRemoval : public eng::ActionInterval {
public:
    void startWithTarget(eng::Node* target) override {
        ActionInterval::startWithTarget(target);
        current_ = 0;
        leave_current();
    }

    void stop() override {
        leave_current();
        ActionInterval::stop();
    }

    // Most frames fall inside a part that has started and does not end in them: its update,
    // as the walk would make it, without the walk. The walk is kept out of line, so that these
    // frames pay for none of its set-up.
    void update(float t) override {
        if (t < under_way_below_) {  // a part started on a target, and t < 1
            const double now = double(t) * duration();
            const size_t part = current_;
            if (now + kTimeTolerance < ends_[part]) {
                if (!Derived::shows_under_way(part)) return;
                const double d = times_[part];
                static_cast<Derived&>(*this).update_part(
                    part, static_cast<float>(std::max(0.0, (now - starts_[part]) / d)));
                return;
            }
        }
        walk(t);
    }

protected:
    // Each part keeps its duration as its own interval would, and the parts' starts and the
    // whole are summed as the Sequence sums them: floats added up in doubles, rounded once.
    void set_part_times(const float (&times)[kPartCount]) {
        double total = 0;
        for (size_t i = 0; i < kPartCount; ++i) {
            times_[i] = std::max(0.0f, times[i]);
            starts_[i] = total;
            ends_[i] = total + times_[i];
            total += times_[i];
        }
        initWithDuration(static_cast<float>(total));
    }

    float times_[kPartCount] = {};
    double starts_[kPartCount] = {};
    double ends_[kPartCount] = {};  // each part's start plus its time, summed once
    size_t current_ = 0;            // the part under way
    bool current_started_ = false;
    // 1 while the part under way has started on a target, and below every progress while none
    // has or nothing is aimed at: the frames' first comparison tells both that and that t < 1.
    float under_way_below_ = -std::numeric_limits<float>::infinity();

    void start_current() {
        current_started_ = true;
        under_way_below_ = 1;
    }
    void leave_current() {
        current_started_ = false;
        under_way_below_ = -std::numeric_limits<float>::infinity();
    }

private:
    // The Sequence's walk, for the frames that start or end a part.
    [[gnu::noinline]] void walk(float t) {
        if (target_ == nullptr) return;
        Derived& self = static_cast<Derived&>(*this);
        const double now = double(t) * duration();
        while (current_ < kPartCount) {
            if (target_ == nullptr) return;  // stopped by one of its parts
            const size_t part = current_;
            if (!current_started_) {
                start_current();
                self.start_part(part);
            }
            if (t >= 1 || now + kTimeTolerance >= ends_[part]) {
                current_ = part + 1;
                leave_current();
                if (part + 1 == kPartCount) {
                    // The last part: the removal stops this action and may drop it.
                    eng::Retained<Derived> keep(&self);
                    target_->remove_from_parent(true);
                    return;
                }
                self.end_part(part);
                continue;
            }
            const double d = times_[part];
            self.update_part(part, static_cast<float>(std::max(0.0, (now - starts_[part]) / d)));
            return;
        }
    }
};
