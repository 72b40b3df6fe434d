// A hidden sprite's one-off frame animation as one action: frame by frame it shows, changes and
// takes away the sprite exactly as the engine's Sequence of a DelayTime, a Show, an Animate and a
// RemoveSelf, which it stands in for, does.

#include "play/ShowFramesOnce.h"

#include "engine/Animate.h"
#include "engine/DelayTime.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/RemoveSelf.h"
#include "engine/Sequence.h"
#include "engine/Show.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "testkit/TestKit.h"

#include <string>
#include <vector>

namespace {

class ShowFramesOnceTest : public tk::FreshActions {
protected:
    void SetUp() override {
        tk::FreshActions::SetUp();
        for (int k = 0; k <= 7; ++k)
            eng::SpriteFrameCache::add(frame(k), "tex/fx.png", eng::Rect(0, 0, 40, 40));
    }
    static std::string frame(int k) { return "burst_" + std::to_string(k) + ".png"; }
    static eng::Animation animation(int frames, float delay, unsigned loops, bool restore) {
        eng::Animation a;
        for (int k = 1; k <= frames; ++k) a.frames.push_back(frame(k));
        a.delay_per_frame = delay;
        a.loops = loops;
        a.restore_original_frame = restore;
        return a;
    }
};

// Both actions run on twin hidden sprites under twin parents, stepped as the action manager
// steps them; `stop_at` stops both from outside before that frame.
void expect_same_frames(eng::ActionInterval* reference, eng::ActionInterval* candidate,
                        const std::vector<float>& frames, size_t stop_at = SIZE_MAX) {
    eng::Retained<eng::ActionInterval> keep_reference(reference);
    eng::Retained<eng::ActionInterval> keep_candidate(candidate);
    eng::Retained<eng::Node> parents[2] = {eng::Retained<eng::Node>(eng::Node::create()),
                                           eng::Retained<eng::Node>(eng::Node::create())};
    eng::Retained<eng::Sprite> sprites[2] = {
        eng::Retained<eng::Sprite>(eng::Sprite::create_with_sprite_frame_name("burst_0.png")),
        eng::Retained<eng::Sprite>(eng::Sprite::create_with_sprite_frame_name("burst_0.png"))};
    for (int i = 0; i < 2; ++i) {
        parents[i]->add_child(sprites[i].get());
        sprites[i]->set_visible(false);
    }
    reference->startWithTarget(sprites[0].get());
    candidate->startWithTarget(sprites[1].get());
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        if (f == stop_at) {
            reference->stop();
            candidate->stop();
        } else if (f < stop_at) {
            if (!reference->is_done()) reference->step(frames[f]);
            if (!candidate->is_done()) candidate->step(frames[f]);
        }
        EXPECT_EQ(sprites[1]->visible(), sprites[0]->visible());
        EXPECT_EQ(sprites[1]->sprite_frame_name(), sprites[0]->sprite_frame_name());
        EXPECT_EQ(sprites[1]->parent() == nullptr, sprites[0]->parent() == nullptr);
        ASSERT_EQ(candidate->is_done(), reference->is_done());
    }
    if (stop_at == SIZE_MAX) {
        EXPECT_TRUE(candidate->is_done());
        EXPECT_EQ(sprites[1]->parent(), nullptr);
    }
}

eng::Sequence* engine_chain(float wait, const eng::Animation& animation) {
    return eng::Sequence::create(eng::DelayTime::create(wait), eng::Show::create(),
                                 eng::Animate::create(animation), eng::RemoveSelf::create());
}

TEST_F(ShowFramesOnceTest, ShowsChangesAndRemovesASpriteAsTheEngineChainDoes) {
    struct Case {
        const char* name;
        float wait;
        int frames;
        float delay;
        unsigned loops;
        bool restore;
    };
    const Case cases[] = {
        {"a tile's burst", 0.15f, 7, 0.04f, 1, false},
        {"no wait", 0, 7, 0.04f, 1, false},
        {"two rounds, the old frame back", 0.1f, 3, 0.05f, 2, true},
        {"one frame", 0.02f, 1, 0.1f, 0, false},
    };
    const std::vector<std::vector<float>> runs = {
        std::vector<float>(40, 1.0f / 60),
        std::vector<float>(20, 1.0f / 30),
        {0.15f, 0.04f, 0.04f, 0.04f, 0.04f, 0.04f, 0.04f, 0.04f, 0.1f},  // on the parts' ends
        {0.149995f, 0.0f, 0.03f, 0.2f, 0.001f, 0.5f},  // within the tolerance, several at once
        {1.0f},                                        // all of it at once
    };
    for (const Case& c : cases)
        for (const std::vector<float>& frames : runs) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(frames.size());
            const eng::Animation a = animation(c.frames, c.delay, c.loops, c.restore);
            expect_same_frames(engine_chain(c.wait, a), ShowFramesOnce::create(c.wait, a), frames);
        }
}

TEST_F(ShowFramesOnceTest, AStopFromOutsideLeavesTheSpriteAsTheEngineChainLeavesIt) {
    const std::vector<float> frames(30, 1.0f / 60);
    for (bool restore : {false, true})
        for (size_t stop_at : {size_t(3), size_t(12), size_t(28)}) {  // waiting, playing, gone
            SCOPED_TRACE(restore);
            SCOPED_TRACE(stop_at);
            const eng::Animation a = animation(7, 0.04f, 1, restore);
            expect_same_frames(engine_chain(0.1f, a), ShowFramesOnce::create(0.1f, a), frames,
                               stop_at);
        }
}

}  // namespace
