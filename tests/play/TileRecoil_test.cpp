// The blast recoil as one action: frame by frame it moves and scales a node exactly as the
// engine's eased Spawn of two Sequences, which it stands in for, does, alone or between the
// delay and the call a push runs it with; made with an end call, it stands in for that whole
// push, the wait and the call included.

#include "play/TileRecoil.h"

#include "engine/ActionEase.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/MoveTo.h"
#include "engine/ReleasePool.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "play/ProgressReach.h"
#include "support/SameFrames.h"
#include "testkit/TestKit.h"

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr float kOut = 0.12f, kHold = 0.08f, kBack = 0.12f;

struct Aim {
    eng::Vec2 away;
    float swell;
    eng::Vec2 home;
    float rest;
};

// The same recoil as the engine's own actions.
eng::ActionInterval* engine_recoil(const Aim& aim) {
    auto* out_and_back =
        eng::Sequence::create(eng::MoveTo::create(kOut, aim.away), eng::DelayTime::create(kHold),
                              eng::MoveTo::create(kBack, aim.home));
    auto* swell =
        eng::Sequence::create(eng::ScaleTo::create(kOut, aim.swell), eng::DelayTime::create(kHold),
                              eng::ScaleTo::create(kBack, aim.rest));
    return eng::ActionEase::quadratic_out(eng::Spawn::create(out_and_back, swell));
}

TileRecoil* recoil(const Aim& aim) {
    TileRecoil* r = TileRecoil::create(kOut, kHold, kBack);
    r->aim(aim.away, aim.swell, aim.home, aim.rest);
    return r;
}

// As a push runs it: after a delay that depends on the distance, with a call at the end.
eng::ActionInterval* pushed(eng::ActionInterval* part, float delay) {
    return eng::Sequence::create(eng::DelayTime::create(delay), part, eng::CallFunc::create([] {}));
}

// The engine's push (wait, eased recoil, call) and the recoil made with an end call, aimed alike:
// every frame in the same pose, and each call made once, in the same frame.
struct Pushes {
    int engine_calls = 0;
    int recoil_calls = 0;
    eng::ActionInterval* engine(const Aim& aim, float delay) {
        return eng::Sequence::create(eng::DelayTime::create(delay), engine_recoil(aim),
                                     eng::CallFunc::create([this] { ++engine_calls; }));
    }
    TileRecoil* recoil(const Aim& aim, float delay) {
        TileRecoil* r = TileRecoil::create(kOut, kHold, kBack, [this] { ++recoil_calls; });
        r->aim(aim.away, aim.swell, aim.home, aim.rest, delay);
        return r;
    }
    void expect_same(eng::ActionInterval* engine_push, TileRecoil* recoil_push,
                     const std::vector<float>& frames,
                     const std::function<void(eng::Node&, size_t)>& others = nullptr) {
        engine_calls = 0;
        recoil_calls = 0;
        tk::expect_same_frames(engine_push, recoil_push, frames, [&](eng::Node& n, size_t frame) {
            ASSERT_EQ(recoil_calls, engine_calls) << "before " << frame;
            if (others) others(n, frame);
        });
        EXPECT_EQ(engine_calls, 1);
        EXPECT_EQ(recoil_calls, 1);
    }
};

// A tile moved and squeezed by other motions while it is pushed.
void jostle(eng::Node& n, size_t frame) {
    n.set_position(n.position_x() - 0.5f * static_cast<float>(frame % 2), n.position_y() + 0.25f);
    if (frame % 3 == 0) n.setScale(n.scale_x(), n.scale_y() * 0.99f);
}

class TileRecoilTest : public tk::FreshActions {};

const Aim kAim{eng::Vec2(322.5f, 247.25f), 1.05f * 0.625f, eng::Vec2(310, 260), 0.625f};

TEST_F(TileRecoilTest, StepsANodeAsTheEngineRecoilDoesAtAnyFrameRate) {
    const std::vector<std::vector<float>> runs = {
        std::vector<float>(30, 1.0f / 60),
        std::vector<float>(15, 1.0f / 30),
        {0.05f, 0.013f, 0.2f, 0.0f, 0.031f, 0.12f},  // several legs end in one frame
        {0.12f, 0.08f, 0.12f},                       // frames that end on the legs' ends
        {1.0f},
    };
    for (const std::vector<float>& frames : runs) {
        SCOPED_TRACE(frames.size());
        tk::expect_same_frames(engine_recoil(kAim), recoil(kAim), frames);
    }
}

TEST_F(TileRecoilTest, BetweenItsDelayAndItsCallAndWithOtherMotionsItStaysTheSame) {
    for (float delay : {0.1f, 0.1414f, 0.2236f}) {
        SCOPED_TRACE(delay);
        tk::expect_same_frames(pushed(engine_recoil(kAim), delay), pushed(recoil(kAim), delay),
                               std::vector<float>(40, 1.0f / 60));
    }
    tk::expect_same_frames(pushed(engine_recoil(kAim), 0.1f), pushed(recoil(kAim), 0.1f),
                           std::vector<float>(40, 1.0f / 60), [](eng::Node& n, size_t frame) {
                               n.set_position(n.position_x() - 0.5f * static_cast<float>(frame % 2),
                                              n.position_y() + 0.25f);
                               if (frame % 3 == 0) n.setScale(n.scale_x(), n.scale_y() * 0.99f);
                           });
}

TEST_F(TileRecoilTest, AimedAgainItRunsAsANewOne) {
    eng::Retained<TileRecoil> kept(recoil(kAim));
    tk::expect_same_frames(engine_recoil(kAim), kept.get(), std::vector<float>(30, 1.0f / 60));
    const Aim other{eng::Vec2(90, 110), 1.05f * 0.5f, eng::Vec2(100, 100), 0.5f};
    kept->aim(other.away, other.swell, other.home, other.rest);
    EXPECT_FALSE(kept->is_done());
    tk::expect_same_frames(pushed(engine_recoil(other), 0.1f), pushed(kept.get(), 0.1f),
                           std::vector<float>(40, 1.0f / 60));
}

TEST_F(TileRecoilTest, MadeWithAnEndCallItIsTheWholePushFrameByFrame) {
    // The waits of the pushes around a blast (a tenth of a second per cell of distance), most
    // of them ending inside a frame, and 0.
    const float delays[] = {0.1f, 0.1414f, 0.2f, 0.2236f, 0.2828f, 0.0f};
    Pushes pushes;
    for (float delay : delays) {
        SCOPED_TRACE(delay);
        const std::vector<std::vector<float>> runs = {
            std::vector<float>(50, 1.0f / 60),
            std::vector<float>(25, 1.0f / 30),
            {0.05f, 0.013f, 0.2f, 0.0f, 0.031f, 0.12f, 0.09f, 0.2f},  // parts end inside frames
            {delay, kOut, kHold, kBack},  // frames that end on the parts' ends
            // frames that end a little short of the parts' ends, within the engine's tolerance
            {delay - 0.00005f, kOut, kHold, kBack, 0.01f},
            {delay + kOut + kHold + kBack},
            {1.0f},  // all in one frame
        };
        for (const std::vector<float>& frames : runs) {
            SCOPED_TRACE(frames.size());
            // Alone, and moved by other motions: a part that starts a frame early or late
            // shows only when the tile has moved in between.
            pushes.expect_same(pushes.engine(kAim, delay), pushes.recoil(kAim, delay), frames);
            pushes.expect_same(pushes.engine(kAim, delay), pushes.recoil(kAim, delay), frames,
                               jostle);
        }
        // Frames that end a little short of the out and the hold legs' ends (at 0.0670178 s and
        // 0.1240408 s of the eased recoil), within the engine's tolerance.
        const std::vector<float> short_of_legs = {delay, 0.06699f, 0.05702f, 0.2f};
        pushes.expect_same(pushes.engine(kAim, delay), pushes.recoil(kAim, delay), short_of_legs,
                           jostle);
    }
}

// Frames of many lengths, so that the recoil's eased progress falls on many values inside each
// leg and at its ends: every frame the push's pose is the engine's.
TEST_F(TileRecoilTest, APushSteppedByFramesOfManyLengthsStaysTheEngines) {
    Pushes pushes;
    for (float delay : {0.0f, 0.1414f}) {
        for (int k = 1; k <= 40; ++k) {
            SCOPED_TRACE(k);
            std::vector<float> frames;
            for (int i = 0; i < 120; ++i)
                frames.push_back(0.0009f * static_cast<float>(k + 7 * i % 13));
            frames.push_back(1.0f);
            pushes.expect_same(pushes.engine(kAim, delay), pushes.recoil(kAim, delay), frames);
            pushes.expect_same(pushes.engine(kAim, delay), pushes.recoil(kAim, delay), frames,
                               jostle);
        }
    }
}

TEST_F(TileRecoilTest, APushAimedAgainWhileItRunsRunsAsANewOne) {
    Pushes pushes;
    const Aim other{eng::Vec2(90, 110), 1.05f * 0.5f, eng::Vec2(100, 100), 0.5f};
    // Stopped in the wait, in the recoil, just after it and after its end call.
    for (int frames_run : {3, 9, 14, 25, 40}) {
        SCOPED_TRACE(frames_run);
        eng::Retained<TileRecoil> kept(pushes.recoil(kAim, 0.1414f));
        eng::Retained<eng::Node> node(eng::Node::create());
        kept->startWithTarget(node.get());
        for (int i = 0; i < frames_run && !kept->is_done(); ++i) kept->step(1.0f / 60);
        kept->stop();
        kept->aim(other.away, other.swell, other.home, other.rest, 0.2236f);
        pushes.expect_same(pushes.engine(other, 0.2236f), kept.get(),
                           std::vector<float>(50, 1.0f / 60), jostle);
    }
}

// Stopped in its wait, in its out, hold and back legs: stepped on, it leaves the tile where it
// is; started again as it stands, it runs from its start as a fresh push does.
TEST_F(TileRecoilTest, APushStoppedPartWayLeavesItsTileAndStartsAfreshWhenRunAgain) {
    Pushes pushes;
    for (int frames_run : {3, 9, 13, 17, 21}) {
        SCOPED_TRACE(frames_run);
        eng::Retained<TileRecoil> kept(pushes.recoil(kAim, 0.1414f));
        eng::Retained<eng::Node> node(eng::Node::create());
        node->set_position(310, 260);
        kept->startWithTarget(node.get());
        for (int i = 0; i < frames_run; ++i) kept->step(1.0f / 60);
        ASSERT_FALSE(kept->is_done());
        kept->stop();
        const eng::Vec2 at = node->position();
        const float scale = node->scale_x();
        for (int i = 0; i < 5; ++i) kept->step(1.0f / 60);
        EXPECT_EQ(node->position_x(), at.x);
        EXPECT_EQ(node->position_y(), at.y);
        EXPECT_EQ(node->scale_x(), scale);
        pushes.expect_same(pushes.engine(kAim, 0.1414f), kept.get(),
                           std::vector<float>(50, 1.0f / 60), jostle);
    }
}

// A tile whose scale setter stops the push running on it (as a tile taken away mid-motion may):
// the frames after it leave the tile alone.
TEST_F(TileRecoilTest, APushStoppedByItsTilesOwnSetterIsLeftAlone) {
    struct Stopping : eng::Node {
        eng::Action* stops = nullptr;
        void setScale(float sx, float sy) override {
            eng::Node::setScale(sx, sy);
            if (stops != nullptr) std::exchange(stops, nullptr)->stop();
        }
    };
    for (int frames_run : {8, 11, 20}) {  // in the out, the hold and the back legs
        SCOPED_TRACE(frames_run);
        Pushes pushes;
        eng::Retained<TileRecoil> push(pushes.recoil(kAim, 0.1f));
        eng::Retained<Stopping> tile(new Stopping);
        tile->init();
        tile->release();  // the Retained's hold is the only one
        push->startWithTarget(tile.get());
        for (int i = 0; i < frames_run; ++i) push->step(1.0f / 60);
        tile->stops = push.get();
        for (int i = 0; i < 30 && !push->is_done(); ++i) {
            push->step(1.0f / 60);
            if (tile->stops == nullptr) break;
        }
        const eng::Vec2 at = tile->position();
        for (int i = 0; i < 30 && !push->is_done(); ++i) push->step(1.0f / 60);
        EXPECT_EQ(tile->position_x(), at.x);
        EXPECT_EQ(tile->position_y(), at.y);
        EXPECT_EQ(pushes.recoil_calls, 0);
    }
}

TEST_F(TileRecoilTest, APushEndedByItsOwnCallIsLeftAlone) {
    // The end call stops the push and drops the last hold on it, as a tile's may.
    eng::Retained<eng::Node> node(eng::Node::create());
    TileRecoil* push = nullptr;
    int calls = 0;
    push = TileRecoil::create(kOut, kHold, kBack, [&] {
        ++calls;
        push->stop();
        push->release();
    });
    push->retain();
    eng::ReleasePool::drain();  // the test's hold is the only one
    push->aim(kAim.away, kAim.swell, kAim.home, kAim.rest, 0.1f);
    push->startWithTarget(node.get());
    push->step(1.0f);
    EXPECT_EQ(calls, 1);  // and the push, freed by it, is touched no more
    EXPECT_EQ(node->position_x(), kAim.home.x);
    EXPECT_EQ(node->scale_x(), kAim.rest);
}

// Recoils of other legs' times, taken in turn with the board's (so that where their legs end is
// worked out anew each time the times change), alone and pushed, at several frame rates and at
// frames that end on the legs' ends: every frame the engine's pose.
TEST_F(TileRecoilTest, RecoilsOfOtherTimesInTurnStayTheEngines) {
    struct Times {
        float out, hold, back;
    };
    const Times timings[] = {{kOut, kHold, kBack}, {0.05f, 0.3f, 0.0999f},  {kOut, kHold, kBack},
                             {0.2f, 0.0f, 0.013f}, {1.0f / 3, 0.01f, 0.5f}, {0.05f, 0.3f, 0.0999f}};
    for (const Times& t : timings) {
        SCOPED_TRACE(t.out);
        SCOPED_TRACE(t.back);
        const auto engine = [&t] {
            auto* out_and_back = eng::Sequence::create(eng::MoveTo::create(t.out, kAim.away),
                                                       eng::DelayTime::create(t.hold),
                                                       eng::MoveTo::create(t.back, kAim.home));
            auto* swell = eng::Sequence::create(eng::ScaleTo::create(t.out, kAim.swell),
                                                eng::DelayTime::create(t.hold),
                                                eng::ScaleTo::create(t.back, kAim.rest));
            return eng::ActionEase::quadratic_out(eng::Spawn::create(out_and_back, swell));
        };
        const std::vector<std::vector<float>> runs = {
            std::vector<float>(80, 1.0f / 60),
            std::vector<float>(300, 1.0f / 240),
            {t.out, t.hold, t.back, 0.1f},
            {0.5f * t.out, 0.5f * t.out, t.hold, 0.25f * t.back, 0.75f * t.back, 0.1f},
        };
        for (const std::vector<float>& frames : runs) {
            SCOPED_TRACE(frames.size());
            TileRecoil* alone = TileRecoil::create(t.out, t.hold, t.back);
            alone->aim(kAim.away, kAim.swell, kAim.home, kAim.rest);
            tk::expect_same_frames(engine(), alone, frames);
            Pushes pushes;
            TileRecoil* push =
                TileRecoil::create(t.out, t.hold, t.back, [&] { ++pushes.recoil_calls; });
            push->aim(kAim.away, kAim.swell, kAim.home, kAim.rest, 0.05f);
            std::vector<float> pushed_frames = frames;
            pushed_frames.push_back(1.0f);
            pushes.expect_same(
                eng::Sequence::create(eng::DelayTime::create(0.05f), engine(),
                                      eng::CallFunc::create([&] { ++pushes.engine_calls; })),
                push, pushed_frames);
        }
    }
}

// Where a push's wait and its recoil end, found near their quotient: the same least progress as
// the halving finds, for the pushes' waits (a tenth of a second per cell of distance) and
// recoils, odd parts, ends at 0, at the whole and past it, tiny and huge times; the floats on
// both sides of it fail and hold the engine's test as they should.
TEST(ProgressReachingNear, IsTheLeastProgressTheEnginesEndTestHoldsFor) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<double> waits;
    for (int dr = 0; dr <= 4; ++dr)
        for (int dc = 0; dc <= 4; ++dc)
            waits.push_back(std::sqrt(static_cast<float>(dr * dr + dc * dc)) * 0.1f);
    const double recoil = kOut + kHold + kBack;
    struct Case {
        double d, end;
    };
    std::vector<Case> cases;
    for (double wait : waits) {
        const double d = static_cast<float>(wait + recoil);
        cases.push_back({d, wait});
        cases.push_back({d, wait + recoil});
        cases.push_back({d, d});
    }
    for (double d : {0.0, 1e-30, 1e-5, 0.0001, 0.0999, 1.0 / 3, 2.5, 7.9, 3e38, double(inf)})
        for (double share : {0.0, 0.25, 0.6, 1.0, 1.5}) cases.push_back({d, d * share});
    cases.push_back({0.32, 0.0001});  // the tolerance itself
    cases.push_back({0.32, -1.0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        SCOPED_TRACE(c.end);
        const float from = progress_reaching_near(c.d, c.end);
        EXPECT_EQ(from, progress_reaching(c.d, c.end));
        const auto engine_says = [&c](float u) {
            return u >= 1 || double(u) * c.d + eng::FiniteTimeAction::kTimeTolerance >= c.end;
        };
        float below = from, above = from;
        for (int i = 0; i < 20; ++i) {
            below = std::nextafter(below, -inf);
            above = std::nextafter(above, inf);
            EXPECT_FALSE(engine_says(below)) << below;
            EXPECT_TRUE(engine_says(above)) << above;
        }
        EXPECT_TRUE(engine_says(from));
    }
}

}  // namespace
