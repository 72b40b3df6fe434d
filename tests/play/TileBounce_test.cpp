// The landing bounce as one action: frame by frame it scales and moves a node exactly as the
// engine's Sequence of eased Spawns of a ScaleTo and a MoveTo, which it stands in for, does.

#include "play/TileBounce.h"

#include "engine/ActionEase.h"
#include "engine/MoveTo.h"
#include "engine/Node.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "support/SameFrames.h"
#include "testkit/TestKit.h"

#include <vector>

namespace {

using Steps = TileBounce::Step[TileBounce::kSteps];

// A tile's landing at (300, 200) for rest scale 0.625, as the board runs it.
void landing(Steps& steps, float at_y = 200) {
    const float s = 0.625f;
    const float table[TileBounce::kSteps][4] = {{0.08f, 1.2f, 0.8f, -12},
                                                {0.12f, 0.9f, 1.1f, 5},
                                                {0.12f, 1.06f, 0.94f, -6},
                                                {0.12f, 0.97f, 1.03f, 2},
                                                {0.12f, 1.0f, 1.0f, 0}};
    for (size_t i = 0; i < TileBounce::kSteps; ++i) {
        steps[i].time = table[i][0];
        steps[i].scale_x = table[i][1] * s;
        steps[i].scale_y = table[i][2] * s;
        steps[i].to = eng::Vec2(300, at_y + table[i][3] * s);
        steps[i].eased = i < 2;
        steps[i].curve =
            i == 0 ? eng::ActionEase::Curve::kSineOut : eng::ActionEase::Curve::kSineInOut;
    }
}

// The same steps as the engine's own actions.
eng::Sequence* engine_chain(const Steps& steps) {
    std::vector<eng::FiniteTimeAction*> parts;
    for (const TileBounce::Step& step : steps) {
        eng::ActionInterval* both =
            eng::Spawn::create(eng::ScaleTo::create(step.time, step.scale_x, step.scale_y),
                               eng::MoveTo::create(step.time, step.to));
        parts.push_back(step.eased ? eng::ActionEase::create(both, step.curve) : both);
    }
    return eng::Sequence::create(parts);
}

class TileBounceTest : public tk::FreshActions {};

TEST_F(TileBounceTest, StepsANodeAsTheEngineChainDoesAtAnyFrameRate) {
    Steps steps;
    landing(steps);
    const std::vector<std::vector<float>> runs = {
        std::vector<float>(40, 1.0f / 60),
        std::vector<float>(30, 1.0f / 30),
        {0.05f, 0.013f, 0.2f, 0.0f, 0.031f, 0.12f, 0.5f},  // several steps end in one frame
        {0.08f, 0.12f, 0.12f, 0.12f, 0.12f},               // frames that end on the steps' ends
        {0.07f, 0.1f, 0.13f, 0.11f, 0.15f},
        {1.0f},  // all of it at once
    };
    for (const std::vector<float>& frames : runs) {
        SCOPED_TRACE(frames.size());
        tk::expect_same_frames(engine_chain(steps), TileBounce::create(steps), frames);
    }
}

// The eased steps' curves are remembered by progress: the same progress on the two curves, the
// same one again in later bounces, and many progresses that share the memory's slots all give
// what the engine's ease gives.
TEST_F(TileBounceTest, EasedStepsStayTheEnginesWhateverProgressesCameBefore) {
    Steps steps;
    landing(steps);
    std::vector<std::vector<float>> runs = {
        {0.04f, 0.04f, 0.06f, 0.06f, 0.2f, 0.2f},  // half way through both eased steps
        {0.02f, 0.02f, 0.02f, 0.02f, 0.03f, 0.03f, 0.03f, 0.03f, 0.5f},
        std::vector<float>(40, 1.0f / 60),
        std::vector<float>(40, 1.0f / 60),  // the same progresses again
    };
    // Frames of many lengths, each run's progresses different from the others'.
    for (int k = 1; k <= 40; ++k) {
        std::vector<float> frames;
        for (int i = 0; i < 12; ++i) frames.push_back(0.001f * static_cast<float>(k + 7 * i % 13));
        frames.push_back(1.0f);
        runs.push_back(frames);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::vector<float>& frames : runs) {
            SCOPED_TRACE(frames[0]);
            tk::expect_same_frames(engine_chain(steps), TileBounce::create(steps), frames);
        }
    }
}

// Steps of odd lengths, eased and not, stepped by frames of many lengths: every progress a step
// hands its scale and its move is the engine's, at the steps' ends and in between.
TEST_F(TileBounceTest, OddStepTimesGiveTheEnginesPosesAtEveryProgress) {
    Steps steps;
    landing(steps);
    const float times[][TileBounce::kSteps] = {
        {0.013f, 1.0f / 3, 0.0f, 7.9f, 0.0999f},
        {0.3f, 0.0001f, 0.12f, 0.05f, 2.5f},
        {1e-5f, 0.7f, 0.33f, 0.0f, 0.001f},
    };
    for (const auto& row : times) {
        for (size_t i = 0; i < TileBounce::kSteps; ++i) {
            steps[i].time = row[i];
            steps[i].eased = i % 2 == 0;
        }
        for (int k = 1; k <= 30; ++k) {
            SCOPED_TRACE(k);
            std::vector<float> frames;
            for (int i = 0; i < 400; ++i)
                frames.push_back(0.0007f * static_cast<float>(k + 11 * i % 17));
            frames.push_back(10.0f);
            tk::expect_same_frames(engine_chain(steps), TileBounce::create(steps), frames);
        }
    }
}

TEST_F(TileBounceTest, CarriesAlongWhatOtherMotionsDoMeanwhile) {
    Steps steps;
    landing(steps);
    tk::expect_same_frames(engine_chain(steps), TileBounce::create(steps),
                           std::vector<float>(40, 1.0f / 60), [](eng::Node& n, size_t frame) {
                               n.set_position(
                                   n.position_x() + 0.75f * static_cast<float>(frame % 3),
                                   n.position_y() - 0.5f);
                               if (frame % 4 == 1) n.setScale(n.scale_x() * 1.01f, n.scale_y());
                           });
}

TEST_F(TileBounceTest, AimedAgainItRunsAsANewOne) {
    Steps first;
    landing(first);
    eng::Retained<TileBounce> kept(TileBounce::create(first));
    // Run whole once, then half way and dropped, as a tile's kept bounce is.
    tk::expect_same_frames(engine_chain(first), kept.get(), std::vector<float>(40, 1.0f / 60));
    eng::Retained<eng::Node> n(eng::Node::create());
    kept->startWithTarget(n.get());
    for (int i = 0; i < 9; ++i) kept->step(1.0f / 60);
    kept->stop();

    Steps second;
    landing(second, 120);
    kept->aim(second);
    EXPECT_FALSE(kept->is_done());
    tk::expect_same_frames(engine_chain(second), kept.get(), std::vector<float>(40, 1.0f / 60));
}

// Stopped inside an eased step, a plain one and on a step's last frame: stepped on, it leaves
// the tile where it is; started again as it stands, it runs from its first step as a fresh one.
TEST_F(TileBounceTest, StoppedPartWayItLeavesItsTileAndStartsAfreshWhenRunAgain) {
    Steps steps;
    landing(steps);
    for (int frames_run : {2, 7, 13, 20, 29}) {
        SCOPED_TRACE(frames_run);
        eng::Retained<TileBounce> kept(TileBounce::create(steps));
        eng::Retained<eng::Node> n(eng::Node::create());
        n->set_position(310, 260);
        kept->startWithTarget(n.get());
        for (int i = 0; i < frames_run; ++i) kept->step(1.0f / 60);
        ASSERT_FALSE(kept->is_done());
        kept->stop();
        const eng::Vec2 at = n->position();
        const float scale_y = n->scale_y();
        for (int i = 0; i < 4; ++i) kept->step(1.0f / 60);
        EXPECT_EQ(n->position_x(), at.x);
        EXPECT_EQ(n->position_y(), at.y);
        EXPECT_EQ(n->scale_y(), scale_y);
        tk::expect_same_frames(engine_chain(steps), kept.get(), std::vector<float>(40, 1.0f / 60));
    }
}

// A kept bounce aimed in turn with the landing's times, other times, the same again and times
// that differ in one step only: each run is the engine's chain for the steps it was aimed with,
// its timing taken from those steps and not left from the aim before.
TEST_F(TileBounceTest, AimedAgainWithOtherTimesItTakesTheirTiming) {
    Steps landing_steps, odd, one_differs, negative;
    for (Steps* steps : {&landing_steps, &odd, &one_differs, &negative}) landing(*steps);
    const float odd_times[TileBounce::kSteps] = {0.013f, 1.0f / 3, 0.0f, 0.25f, 0.0999f};
    for (size_t i = 0; i < TileBounce::kSteps; ++i) odd[i].time = odd_times[i];
    one_differs[3].time = 0.2f;
    negative[1].time = -0.05f;  // kept as 0, as an interval keeps it
    const Steps* turns[] = {&landing_steps, &odd,      &odd,      &landing_steps, &one_differs,
                            &landing_steps, &negative, &negative, &landing_steps};
    eng::Retained<TileBounce> kept(TileBounce::create(landing_steps));
    for (const Steps* steps : turns) {
        SCOPED_TRACE((*steps)[3].time);
        kept->aim(*steps);
        tk::expect_same_frames(engine_chain(*steps), kept.get(), std::vector<float>(80, 1.0f / 60));
        kept->aim(*steps);
        tk::expect_same_frames(engine_chain(*steps), kept.get(),
                               {0.05f, 0.013f, 0.2f, 0.0f, 0.031f, 0.12f, 0.5f});
    }
}

}  // namespace
