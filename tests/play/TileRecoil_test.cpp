// The blast recoil as one action: frame by frame it moves and scales a node exactly as the
// engine's eased Spawn of two Sequences, which it stands in for, does, alone or between the
// delay and the call a push runs it with.

#include "play/TileRecoil.h"

#include "engine/ActionEase.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/MoveTo.h"
#include "engine/ReleasePool.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "support/SameFrames.h"
#include "testkit/TestKit.h"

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

class TileRecoilTest : public tk::Fresh {
protected:
    void TearDown() override {
        eng::ReleasePool::drain();
        tk::Fresh::TearDown();
    }
};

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

}  // namespace
