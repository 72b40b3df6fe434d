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

#include <cstdint>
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

// Frames of many lengths, mostly shorter than a frame's delay, so that many steps stay on the
// frame shown and others cross one or several frames' starts, also where a frame's start falls
// within the tolerance of a step's end: each frame changes in the step the engine changes it.
TEST_F(ShowFramesOnceTest, StepsShorterThanAFramesDelayChangeFramesAsTheEngineChainDoes) {
    struct Case {
        const char* name;
        int frames;
        float delay;
        unsigned loops;
    };
    const Case cases[] = {
        {"a tile's burst", 7, 0.04f, 1},
        {"three rounds", 3, 0.05f, 3},
        {"one frame, four rounds", 1, 0.03f, 4},
        {"an odd delay", 5, 1.0f / 70, 2},
    };
    for (const Case& c : cases)
        for (int k = 1; k <= 12; ++k) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(k);
            std::vector<float> frames;
            for (int i = 0; i < 300; ++i)
                frames.push_back(0.0013f * static_cast<float>(k + 5 * i % 11));
            frames.push_back(c.delay - 0.00005f);  // a frame's start within the tolerance
            frames.push_back(1.0f);
            const eng::Animation a = animation(c.frames, c.delay, c.loops, false);
            expect_same_frames(engine_chain(0.02f, a), ShowFramesOnce::create(0.02f, a), frames);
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

// Actions playing one list share its frames as the frame cache held them: a frame replaced,
// removed or added while they play shows at the next change as a look-up by name shows it.
TEST_F(ShowFramesOnceTest, FramesChangedInTheCacheWhilePlayingShowAsTheCacheHoldsThemNow) {
    const eng::Animation a = animation(7, 0.04f, 1, false);
    eng::Retained<eng::Node> parent(eng::Node::create());
    std::vector<eng::Retained<eng::Sprite>> sprites;
    std::vector<eng::Retained<eng::ActionInterval>> actions;
    for (int i = 0; i < 2; ++i) {
        sprites.emplace_back(eng::Sprite::create_with_sprite_frame_name("burst_0.png"));
        parent->add_child(sprites.back().get());
        actions.emplace_back(ShowFramesOnce::create(0, a));
        actions.back()->startWithTarget(sprites.back().get());
    }
    // Steps of one frame delay each: frame k shows after step k.
    const auto step_to = [&](int k) {
        for (auto& action : actions) action->step(k == 1 ? 0.001f : 0.04f);
        for (auto& sprite : sprites) {
            EXPECT_EQ(sprite->sprite_frame_name(), frame(k));
        }
    };
    step_to(1);
    EXPECT_EQ(sprites[0]->texture_rect().size.width, 40);

    eng::SpriteFrameCache::add(frame(2), "tex/other.png", eng::Rect(5, 6, 20, 30));
    step_to(2);
    for (auto& sprite : sprites) {
        EXPECT_EQ(sprite->texture_name(), "tex/other.png");
        EXPECT_EQ(sprite->texture_rect().origin.x, 5);
        EXPECT_EQ(sprite->content_size().height, 30);
        EXPECT_FALSE(sprite->placeholder());
    }

    eng::SpriteFrameCache::remove(frame(3));
    step_to(3);
    for (auto& sprite : sprites) EXPECT_TRUE(sprite->placeholder());

    eng::SpriteFrameCache::remove_by_texture("tex/fx.png");
    eng::SpriteFrameCache::add(frame(4), "tex/late.png", eng::Rect(0, 0, 12, 12));
    step_to(4);
    for (auto& sprite : sprites) {
        EXPECT_FALSE(sprite->placeholder());
        EXPECT_EQ(sprite->texture_name(), "tex/late.png");
    }
    step_to(5);
    for (auto& sprite : sprites) EXPECT_TRUE(sprite->placeholder());

    // A fresh cache: every frame looked up anew.
    eng::SpriteFrameCache::clear();
    eng::SpriteFrameCache::add(frame(6), "tex/again.png", eng::Rect(0, 0, 8, 8));
    step_to(6);
    for (auto& sprite : sprites) {
        EXPECT_FALSE(sprite->placeholder());
        EXPECT_EQ(sprite->texture_name(), "tex/again.png");
    }
}

// The stamp moves on with every change of the cache's frames, and only with one.
TEST_F(ShowFramesOnceTest, TheFrameCacheStampMovesOnWithEveryChangeOfItsFrames) {
    uint64_t stamp = eng::SpriteFrameCache::stamp();
    const auto moved = [&stamp] {
        const uint64_t now = eng::SpriteFrameCache::stamp();
        const bool changed = now != stamp;
        stamp = now;
        return changed;
    };
    eng::SpriteFrameCache::get(frame(1));
    EXPECT_FALSE(moved()) << "a look-up";
    eng::SpriteFrameCache::add(frame(1), "tex/fx.png", eng::Rect(0, 0, 1, 1));
    EXPECT_TRUE(moved()) << "a frame replaced";
    eng::SpriteFrameCache::add("new.png", "tex/fx.png", eng::Rect(0, 0, 1, 1));
    EXPECT_TRUE(moved()) << "a frame added";
    eng::SpriteFrameCache::remove("none.png");
    EXPECT_FALSE(moved()) << "nothing to remove";
    eng::SpriteFrameCache::remove("new.png");
    EXPECT_TRUE(moved()) << "a frame removed";
    EXPECT_EQ(eng::SpriteFrameCache::remove_by_texture("tex/none.png"), 0u);
    EXPECT_FALSE(moved()) << "no frame of the texture";
    eng::SpriteFrameCache::remove_by_texture("tex/fx.png");
    EXPECT_TRUE(moved()) << "a texture's frames removed";
    eng::SpriteFrameCache::clear();
    EXPECT_TRUE(moved()) << "the cache emptied";
}

}  // namespace
