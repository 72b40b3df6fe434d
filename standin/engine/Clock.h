#pragma once
// The one clock of the stand-in engine: engine time, wall time, whole seconds since the epoch and
// the local date all derive from it. Nothing moves it but the host or a test (tick, set, jump), so
// every run is repeatable.

#include <cstdint>
#include <string>

namespace eng {

class Clock {
public:
    // Seconds since the epoch, with fractions; engine time and wall time are this same value.
    static double now();
    // Whole seconds since the epoch (rounded down).
    static int64_t epoch_seconds();
    // The local date of now as "%Y%m%d" (local time zone, as the TZ environment sets it).
    static std::string local_date();
    // Local broken-down time of now; false when the C library cannot convert it.
    static bool local_time(struct tm& out);

    // Moves time forward (frames call this with their delta); negative steps are ignored.
    static void advance(double seconds);
    // Puts the clock at an absolute time (seconds since the epoch); tests use it to cross days.
    static void set(double seconds_since_epoch);
    // Back to the start value every fresh run begins with.
    static void reset();

    // The value a fresh run starts from: 2026-01-01 00:00:00 UTC.
    static constexpr double kStart = 1767225600.0;
};

}  // namespace eng
