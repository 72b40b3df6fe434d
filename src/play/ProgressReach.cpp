#include "play/ProgressReach.h"

#include "engine/FiniteTimeAction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The engine's end test, as its parts make it.
bool reaches(float u, double d, double end) {
    return u >= 1 || double(u) * d + eng::FiniteTimeAction::kTimeTolerance >= end;
}

// Floats in the order of their values as unsigned keys (NaNs lie beyond the infinities).
uint32_t order_key(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

float of_order_key(uint32_t key) {
    const uint32_t bits = (key & 0x80000000u) != 0 ? key & 0x7fffffffu : ~key;
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

uint64_t bits_of(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The last questions and their answers, the oldest replaced first. Actions run on the main
// thread; each thread keeps its own answers.
struct Kept {
    static constexpr size_t kSize = 8;
    uint64_t d[kSize] = {};
    uint64_t end[kSize] = {};
    float from[kSize] = {};
    size_t count = 0;
    size_t next = 0;
};
thread_local Kept kept;

}  // namespace

// The test fails at -infinity (the product is -infinity, or NaN for a time of 0) and holds at
// +infinity (which is above 1): the first float it holds for is found between them by halving
// the span of keys.
float progress_reaching(double d, double end) {
    const uint64_t d_bits = bits_of(d), end_bits = bits_of(end);
    for (size_t i = 0; i < kept.count; ++i)
        if (kept.d[i] == d_bits && kept.end[i] == end_bits) return kept.from[i];
    uint32_t fails = order_key(-std::numeric_limits<float>::infinity());
    uint32_t holds = order_key(std::numeric_limits<float>::infinity());
    while (holds - fails > 1) {
        const uint32_t mid = fails + (holds - fails) / 2;
        if (reaches(of_order_key(mid), d, end))
            holds = mid;
        else
            fails = mid;
    }
    const float from = of_order_key(holds);
    kept.d[kept.next] = d_bits;
    kept.end[kept.next] = end_bits;
    kept.from[kept.next] = from;
    kept.next = (kept.next + 1) % Kept::kSize;
    kept.count = std::min(kept.count + 1, Kept::kSize);
    return from;
}

// The quotient's float lies next to the answer (the test's product and sum each round by half a
// double's step, far below a float's): the answer is the quotient's float or the one above it,
// and the test, which only turns from false to true as u grows, tells which with the float
// below. A quotient that is not a positive float below 1, or an answer not found so, goes to
// progress_reaching.
float progress_reaching_near(double d, double end) {
    const double q = (end - eng::FiniteTimeAction::kTimeTolerance) / d;
    constexpr double kLeast = std::numeric_limits<float>::min();  // below it, the halving
    if (d > 0 && q > kLeast && q < 1) {
        const float u = static_cast<float>(q);
        if (reaches(u, d, end)) {
            if (!reaches(std::nextafter(u, 0.0f), d, end)) return u;
        } else {
            const float above = std::nextafter(u, 1.0f);
            if (reaches(above, d, end)) return above;
        }
    }
    return progress_reaching(d, end);
}
