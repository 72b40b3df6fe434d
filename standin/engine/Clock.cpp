#include "engine/Clock.h"

#include <cmath>
#include <ctime>

namespace eng {
namespace {
// The point the clock was last set to and the time advanced since, kept apart: adding a frame's
// 1/60 s to an epoch-sized double loses digits every time, and over hours of frames that drift
// would add up. This way every reading is off by at most one rounding.
double g_base = Clock::kStart;
double g_advanced = 0;
}  // namespace

double Clock::now() { return g_base + g_advanced; }

int64_t Clock::epoch_seconds() { return static_cast<int64_t>(std::floor(now())); }

bool Clock::local_time(struct tm& out) {
    const time_t t = static_cast<time_t>(epoch_seconds());
    return localtime_r(&t, &out) != nullptr;
}

std::string Clock::local_date() {
    struct tm parts {};
    if (!local_time(parts)) return "";
    char text[16];
    const size_t n = std::strftime(text, sizeof text, "%Y%m%d", &parts);
    return std::string(text, n);
}

void Clock::advance(double seconds) {
    if (seconds > 0) g_advanced += seconds;
}

void Clock::set(double seconds_since_epoch) {
    g_base = seconds_since_epoch;
    g_advanced = 0;
}

void Clock::reset() { set(kStart); }

}  // namespace eng
