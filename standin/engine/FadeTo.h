#pragma once
// Fades the target's opacity (0..255) to a value and ends exactly on it.

#include "engine/ActionInterval.h"

#include <cmath>
#include <cstdint>

namespace eng {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    using ActionInterval::initWithDuration;
    bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    // A fade to a value has no reverse: null.
    FadeTo* reverse() const override { return nullptr; }
    std::string type_name() const override { return "FadeTo"; }

    // The opacity of a fade from start to end at progress t: start + (end - start) * t rounded
    // half away from zero, as lround rounds it. Tiles fade by the hundred every tick, so the
    // progresses of a plain run, 0 <= t <= 1, skip the library call (in_run): there the value
    // lies in 0..255, and adding one half to it never carries its whole part past lround's
    // answer, even where the sum rounds (the one double that would, the one just below 0.5, is
    // no value a fade gives: the test tries every start and end). Other progresses (an ease that
    // overshoots, a NaN) take lround itself.
    static uint8_t opacity_at(uint8_t start, uint8_t end, float t) {
        const double v = start + (double(end) - start) * t;
        if (t >= 0 && t <= 1) return in_run(v);
        return static_cast<uint8_t>(std::lround(v));
    }
    // The rounding of a value of a plain run's progress (see opacity_at).
    static uint8_t in_run(double v) { return static_cast<uint8_t>(static_cast<long>(v + 0.5)); }

protected:
    uint8_t start_ = 255;
    uint8_t end_ = 255;

private:
    // A progress outside 0..1 (an ease that overshoots, a NaN), out of line: the library call
    // there would make every step save and restore registers for it.
    [[gnu::noinline]] void update_off_run(float t);

    // start_ and end_ - start_ as the opacity arithmetic takes them, set at the start: the step
    // of every fade of every tick then converts nothing (the same doubles, so the same values).
    double from_ = 255;
    double span_ = 0;
};

}  // namespace eng
