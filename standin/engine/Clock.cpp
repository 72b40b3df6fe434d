#include "engine/Clock.h"

#include <cmath>
#include <ctime>

namespace eng {
namespace {
double g_now = Clock::kStart;
}

double Clock::now() { return g_now; }

int64_t Clock::epoch_seconds() { return static_cast<int64_t>(std::floor(g_now)); }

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
    if (seconds > 0) g_now += seconds;
}

void Clock::set(double seconds_since_epoch) { g_now = seconds_since_epoch; }

void Clock::reset() { g_now = kStart; }

}  // namespace eng
