/*
 * Steps the engine's settable clock by hand and checks that the date, the whole seconds and the
 * running time agree across midnight, a negative step and a long run of tiny steps.
 */
#include "engine/Clock.h"
#include "testkit/TestKit.h"

namespace {

class ClockTest : public tk::Fresh {};

TEST_F(ClockTest, LocalDateFollowsTheClockAcrossMidnight) {
    // Tests run with TZ=UTC; 2026-01-01 23:59:59 then one second later.
    eng::Clock::set(eng::Clock::kStart + 86399);
    EXPECT_EQ(eng::Clock::local_date(), "20260101");
    eng::Clock::advance(1);
    EXPECT_EQ(eng::Clock::local_date(), "20260102");
    EXPECT_EQ(eng::Clock::epoch_seconds(), static_cast<int64_t>(eng::Clock::kStart) + 86400);
}

TEST_F(ClockTest, NegativeStepsDoNotTurnTimeBack) {
    eng::Clock::advance(-5);
    EXPECT_DOUBLE_EQ(eng::Clock::now(), eng::Clock::kStart);
}

TEST_F(ClockTest, AnHourOfFramesDoesNotDrift) {
    // These are 216,000 steps. The whole-second check is exact, so a sum that drifted by a second
    // would fail it.
    for (int i = 0; i < 60 * 3600; ++i) eng::Clock::advance(1.0 / 60);
    EXPECT_NEAR(eng::Clock::now() - eng::Clock::kStart, 3600.0, 1e-6);
    EXPECT_EQ(eng::Clock::epoch_seconds(), static_cast<int64_t>(eng::Clock::kStart) + 3600);
}

}  // namespace
