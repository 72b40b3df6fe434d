// A picture's fade and removal as one action: frame by frame it sets a node's opacity exactly as
// the engine's Sequence of a FadeOut and a RemoveSelf, which it stands in for, does, and it takes
// the node away in the same frame.

#include "play/FadeAway.h"

#include "engine/FadeOut.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/RemoveSelf.h"
#include "engine/Sequence.h"
#include "testkit/TestKit.h"

#include <vector>

namespace {

class FadeAwayTest : public tk::FreshActions {};

TEST_F(FadeAwayTest, FadesAndRemovesANodeAsTheEngineChainDoes) {
    struct Case {
        float time;
        uint8_t opacity;  // before the first step
        uint8_t changed;  // set by another action between run and the first step
    };
    const Case cases[] = {{0.5f, 255, 255}, {0.5f, 200, 90}, {0.1f, 37, 37}, {0, 255, 255}};
    const std::vector<std::vector<float>> runs = {
        std::vector<float>(40, 1.0f / 60),
        std::vector<float>(20, 1.0f / 30),
        {0.25f, 0.2499f, 0.1f},  // the end within the tolerance
        {0.0f, 0.013f, 0.6f},    // a standing frame, then all the rest at once
        {1.0f},
    };
    for (const Case& c : cases)
        for (const std::vector<float>& frames : runs) {
            SCOPED_TRACE(c.time);
            SCOPED_TRACE(int(c.changed));
            SCOPED_TRACE(frames.size());
            eng::Retained<eng::Node> parents[2] = {eng::Retained<eng::Node>(eng::Node::create()),
                                                   eng::Retained<eng::Node>(eng::Node::create())};
            eng::Retained<eng::Node> lights[2] = {eng::Retained<eng::Node>(eng::Node::create()),
                                                  eng::Retained<eng::Node>(eng::Node::create())};
            eng::Retained<eng::ActionInterval> actions[2] = {
                eng::Retained<eng::ActionInterval>(
                    eng::Sequence::create(eng::FadeOut::create(c.time), eng::RemoveSelf::create())),
                eng::Retained<eng::ActionInterval>(FadeAway::create(c.time))};
            for (int i = 0; i < 2; ++i) {
                parents[i]->add_child(lights[i].get());
                lights[i]->set_opacity(c.opacity);
                actions[i]->startWithTarget(lights[i].get());
                lights[i]->set_opacity(c.changed);
            }
            for (size_t f = 0; f < frames.size(); ++f) {
                SCOPED_TRACE(f);
                for (int i = 0; i < 2; ++i)
                    if (!actions[i]->is_done()) actions[i]->step(frames[f]);
                EXPECT_EQ(lights[1]->opacity(), lights[0]->opacity());
                EXPECT_EQ(lights[1]->parent() == nullptr, lights[0]->parent() == nullptr);
                ASSERT_EQ(actions[1]->is_done(), actions[0]->is_done());
            }
            EXPECT_EQ(lights[1]->parent(), nullptr);
        }
}

// Every starting opacity, with frames that put the fade on halves (0.5 of 1, 1.5 of 3 ...) and
// on many other values: each frame's opacity is rounded as the engine's fade rounds it.
TEST_F(FadeAwayTest, RoundsEveryOpacityAsTheEnginesFadeDoes) {
    const std::vector<std::vector<float>> runs = {
        {0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.5f},
        std::vector<float>(70, 1.0f / 60),
        std::vector<float>(300, 0.0037f),
    };
    for (int opacity = 0; opacity <= 255; ++opacity)
        for (const std::vector<float>& frames : runs) {
            SCOPED_TRACE(opacity);
            eng::Retained<eng::Node> lights[2] = {eng::Retained<eng::Node>(eng::Node::create()),
                                                  eng::Retained<eng::Node>(eng::Node::create())};
            eng::Retained<eng::ActionInterval> actions[2] = {
                eng::Retained<eng::ActionInterval>(eng::FadeOut::create(1)),
                eng::Retained<eng::ActionInterval>(FadeAway::create(1))};
            for (int i = 0; i < 2; ++i) {
                lights[i]->set_opacity(static_cast<uint8_t>(opacity));
                actions[i]->startWithTarget(lights[i].get());
            }
            for (size_t f = 0; f < frames.size() && !actions[0]->is_done(); ++f) {
                for (int i = 0; i < 2; ++i) actions[i]->step(frames[f]);
                ASSERT_EQ(lights[1]->opacity(), lights[0]->opacity()) << "frame " << f;
            }
        }
}

}  // namespace
