// A call after a delay as one action: it calls in the same frame as the engine's Sequence of a
// DelayTime and a CallFunc, and once.

#include "foundation/DelayedCall.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "testkit/Stage.h"
#include "testkit/TestKit.h"

#include <vector>

namespace {

class DelayedCallTest : public tk::FreshActions {};

TEST_F(DelayedCallTest, CallsOnceInTheFrameTheEngineSequenceCalls) {
    const float sixtieth = 1.0f / 60;
    const std::vector<std::vector<float>> runs = {
        std::vector<float>(200, sixtieth),
        std::vector<float>(100, 1.0f / 30),
        {0.05f, 0.013f, 0.2f, 0.0f, 0.031f, 0.12f, 0.5f, 0.7f, 1.0f, 2.0f},
    };
    // Whole numbers of frames among them, where the tolerance decides.
    for (float delay : {0.0f, sixtieth, 0.05f, 0.1f, 0.3f, 0.5f, 0.7f, 0.8f, 1.3f, 1.5f, 2.8f})
        for (const std::vector<float>& frames : runs) {
            SCOPED_TRACE(testing::Message() << delay << " s, " << frames.size() << " frames");
            int engine_calls = 0;
            int calls = 0;
            eng::Retained<eng::ActionInterval> reference(eng::Sequence::create(
                eng::DelayTime::create(delay), eng::CallFunc::create([&] { ++engine_calls; })));
            eng::Retained<DelayedCall> candidate(DelayedCall::create(delay, [&] { ++calls; }));
            eng::Retained<eng::Node> a(eng::Node::create());
            eng::Retained<eng::Node> b(eng::Node::create());
            reference->startWithTarget(a.get());
            candidate->startWithTarget(b.get());
            for (size_t frame = 0; frame < frames.size(); ++frame) {
                if (!reference->is_done()) reference->step(frames[frame]);
                if (!candidate->is_done()) candidate->step(frames[frame]);
                ASSERT_EQ(calls, engine_calls) << "frame " << frame;
                ASSERT_EQ(candidate->is_done(), reference->is_done()) << "frame " << frame;
                // A repeat of it reads the elapsed time to carry the overshoot.
                ASSERT_EQ(candidate->elapsed(), reference->elapsed()) << "frame " << frame;
            }
            EXPECT_EQ(calls, 1);
        }
}

class DelayedCallStageTest : public tk::Stage {};

TEST_F(DelayedCallStageTest, ACallThatStopsItsOwnNodesActionsIsSafe) {
    eng::Node* n = eng::Node::create();
    scene()->add_child(n);
    int calls = 0;
    n->run_action(DelayedCall::create(0.1f, [&] {
        ++calls;
        n->stop_all_actions();
    }));
    tk::tick(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->number_of_running_actions(), 0u);
}

}  // namespace
