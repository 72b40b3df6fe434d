// A cleared tile's leaving as one action: frame by frame it scales a node exactly as the engine's
// Sequence of a DelayTime, a ScaleTo, an eased ScaleTo and a RemoveSelf, which it stands in for,
// does, and it takes the node away in the same frame.

#include "play/TileLeave.h"

#include "engine/ActionEase.h"
#include "engine/DelayTime.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "support/SameFrames.h"
#include "testkit/TestKit.h"

#include <vector>

namespace {

class TileLeaveTest : public tk::FreshActions {};

eng::Sequence* engine_chain(float wait, float swell_time, float swell, float shrink_time) {
    return eng::Sequence::create(
        eng::DelayTime::create(wait), eng::ScaleTo::create(swell_time, swell),
        eng::ActionEase::cubic_in(eng::ScaleTo::create(shrink_time, 0)), eng::RemoveSelf::create());
}

TEST_F(TileLeaveTest, ScalesANodeAsTheEngineChainDoesAtAnyFrameRateAndDelay) {
    const float waits[] = {0, 0.05f, 0.3f, 0.00005f};
    const std::vector<std::vector<float>> runs = {
        std::vector<float>(40, 1.0f / 60),
        std::vector<float>(20, 1.0f / 30),
        {0.05f, 0.06f, 0.16f, 0.1f, 0.5f},                 // frames on the parts' ends
        {0.29995f, 0.0f, 0.03f, 0.2f, 0.001f, 0.5f},       // within the tolerance
        {0.01f, 0.3f, 0.013f, 0.07f, 0.02f, 0.11f, 0.3f},  // several parts end in one frame
        {1.0f},                                            // all of it at once
    };
    for (float wait : waits) {
        // A frame that ends the swell within the tolerance: it shows the swell's end scale.
        std::vector<std::vector<float>> all = runs;
        all.push_back({wait + 0.06f - 0.00005f, 0.1f, 0.5f});
        for (const std::vector<float>& frames : all) {
            SCOPED_TRACE(wait);
            SCOPED_TRACE(frames.size());
            tk::expect_same_frames(engine_chain(wait, 0.06f, 0.75f, 0.16f),
                                   TileLeave::create(wait, 0.06f, 0.75f, 0.16f), frames);
        }
    }
}

TEST_F(TileLeaveTest, EachScaleStartsFromWhatOtherMotionsLeftWhenItBegins) {
    // Another action squashes the tile now and then, as a recoil or a bounce would.
    auto squash = [](eng::Node& n, size_t frame) {
        if (frame % 4 == 1) n.setScale(n.scale_x() * 1.1f, n.scale_y() * 0.9f);
    };
    const std::vector<float> frames(30, 1.0f / 60);
    tk::expect_same_frames(engine_chain(0.1f, 0.06f, 0.75f, 0.16f),
                           TileLeave::create(0.1f, 0.06f, 0.75f, 0.16f), frames, squash);
}

TEST_F(TileLeaveTest, TakesTheTileFromItsParentInTheFrameTheEngineChainDoes) {
    for (float wait : {0.0f, 0.2f}) {
        SCOPED_TRACE(wait);
        eng::Retained<eng::Node> parents[2] = {eng::Retained<eng::Node>(eng::Node::create()),
                                               eng::Retained<eng::Node>(eng::Node::create())};
        eng::Retained<eng::Node> tiles[2] = {eng::Retained<eng::Node>(eng::Node::create()),
                                             eng::Retained<eng::Node>(eng::Node::create())};
        eng::Retained<eng::ActionInterval> actions[2] = {
            eng::Retained<eng::ActionInterval>(engine_chain(wait, 0.06f, 0.75f, 0.16f)),
            eng::Retained<eng::ActionInterval>(TileLeave::create(wait, 0.06f, 0.75f, 0.16f))};
        for (int i = 0; i < 2; ++i) {
            parents[i]->add_child(tiles[i].get());
            actions[i]->startWithTarget(tiles[i].get());
        }
        for (int frame = 0; frame < 40; ++frame) {
            SCOPED_TRACE(frame);
            for (int i = 0; i < 2; ++i)
                if (!actions[i]->is_done()) actions[i]->step(1.0f / 60);
            EXPECT_EQ(tiles[1]->parent() == nullptr, tiles[0]->parent() == nullptr);
        }
        EXPECT_EQ(tiles[1]->parent(), nullptr);
    }
}

// Stopped in its wait, its swell and its shrink: stepped on, it leaves the tile as it is and
// under its parent; started again as it stands, it runs from its start as a fresh one does.
TEST_F(TileLeaveTest, StoppedPartWayItLeavesItsTileAndStartsAfreshWhenRunAgain) {
    for (int frames_run : {3, 8, 12}) {
        SCOPED_TRACE(frames_run);
        eng::Retained<TileLeave> kept(TileLeave::create(0.1f, 0.06f, 0.75f, 0.16f));
        eng::Retained<eng::Node> parent(eng::Node::create());
        eng::Retained<eng::Node> tile(eng::Node::create());
        parent->add_child(tile.get());
        tile->setScale(0.6f);
        kept->startWithTarget(tile.get());
        for (int i = 0; i < frames_run; ++i) kept->step(1.0f / 60);
        ASSERT_FALSE(kept->is_done());
        kept->stop();
        const float scale_x = tile->scale_x(), scale_y = tile->scale_y();
        for (int i = 0; i < 30 && !kept->is_done(); ++i) kept->step(1.0f / 60);
        EXPECT_EQ(tile->scale_x(), scale_x);
        EXPECT_EQ(tile->scale_y(), scale_y);
        EXPECT_EQ(tile->parent(), parent.get());
        tk::expect_same_frames(engine_chain(0.1f, 0.06f, 0.75f, 0.16f), kept.get(),
                               std::vector<float>(40, 1.0f / 60));
    }
}

}  // namespace
