#include "play/FadeAway.h"

#include "engine/Node.h"
#include "engine/Ref.h"

#include <algorithm>
#include <new>

FadeAway* FadeAway::create(float fade_time) {
    auto* action = new (std::nothrow) FadeAway();
    if (action == nullptr) return nullptr;
    action->initWithDuration(fade_time);  // the removal adds no time
    action->autorelease();
    return action;
}

void FadeAway::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    fade_started_ = false;
    fade_ended_ = false;
}

namespace {

// lround for a value in [0, 255], without the library call every fading light paid per frame:
// the whole part and the fraction (v minus its whole part is exact in a double), and the
// fraction's half rounded away from zero.
inline uint8_t rounded_byte(double v) {
    long whole = static_cast<long>(v);
    if (v - static_cast<double>(whole) >= 0.5) ++whole;
    return static_cast<uint8_t>(whole);
}

}  // namespace

// The FadeOut's update: toward opacity 0, rounded as it rounds. Here 0 <= t < 1, so the value
// lies in [0, 255].
void FadeAway::update_fade(float t) {
    if (t >= 1) {
        target_->set_opacity(0);
        return;
    }
    const double v = start_ + (0.0 - start_) * t;
    target_->set_opacity(rounded_byte(v));
}

// Most frames fall inside the started fade: its update, as the walk would make it, without the
// walk, which is kept out of line so that these frames pay for none of its set-up.
void FadeAway::update(float t) {
    if (fade_started_ && !fade_ended_ && target_ != nullptr && t < 1) {
        const double d = duration();
        const double now = double(t) * d;
        if (now + kTimeTolerance < d) {
            update_fade(static_cast<float>(std::max(0.0, now / d)));
            return;
        }
    }
    walk(t);
}

// The Sequence's walk over its two parts: the fade starts at the first step, and the removal
// comes in the frame the fade ends.
void FadeAway::walk(float t) {
    if (target_ == nullptr || fade_ended_) return;
    if (!fade_started_) {
        fade_started_ = true;
        start_ = target_->opacity();
    }
    const double d = duration();
    const double now = double(t) * d;
    if (!(t >= 1 || now + kTimeTolerance >= d)) {
        update_fade(static_cast<float>(std::max(0.0, now / d)));
        return;
    }
    fade_ended_ = true;
    update_fade(1);
    // The removal stops this action and may drop it.
    eng::Retained<FadeAway> keep(this);
    target_->remove_from_parent(true);
}
