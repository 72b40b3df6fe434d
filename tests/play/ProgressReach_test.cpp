// Where a part's progress reaches an end, told once: the frames' one comparison with it holds
// for exactly the progresses the engine's own end test holds for.

#include "play/ProgressReach.h"

#include "engine/FiniteTimeAction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The floats on both sides of where the test turns, a spread over [-1, 2] and the edges, for
// the landing's step times, odd ones, none and endless ones, ends at the part's end and at a
// leg's end before it; asked again (more questions than are kept, twice), the kept answer is the
// same.
TEST(ProgressReach, HoldsForTheProgressesTheEnginesEndTestHoldsFor) {
    const float inf = std::numeric_limits<float>::infinity();
    const float times[] = {0.08f, 0.12f, 0.0f,   1e-5f, 0.0001f, 0.0999f, 1.0f / 3,
                           7.9f,  2.5f,  1e-30f, 3e38f, inf,     0.05f};
    const double end_shares[] = {1.0, 0.25, 0.6, 0.0};
    for (int pass = 0; pass < 2; ++pass)
        for (float time : times)
            for (double share : end_shares) {
                const double d = time;
                const double end = share == 1.0 ? d : d * share;
                SCOPED_TRACE(time);
                SCOPED_TRACE(share);
                const auto engine_says = [d, end](float u) {
                    return u >= 1 || double(u) * d + eng::FiniteTimeAction::kTimeTolerance >= end;
                };
                const float from = progress_reaching(d, end);
                EXPECT_LE(from, 1.0f);
                std::vector<float> progresses = {0.0f,
                                                 -0.0f,
                                                 1.0f,
                                                 inf,
                                                 -inf,
                                                 std::numeric_limits<float>::quiet_NaN(),
                                                 std::numeric_limits<float>::denorm_min()};
                float below = from, above = from;
                for (int i = 0; i < 300; ++i) {
                    progresses.push_back(below = std::nextafter(below, -inf));
                    progresses.push_back(above = std::nextafter(above, inf));
                }
                progresses.push_back(from);
                for (int i = 0; i <= 30000; ++i) progresses.push_back(-1.0f + 0.0001f * float(i));
                for (float u : progresses) ASSERT_EQ(u >= from, engine_says(u)) << u;
            }
}

}  // namespace
