/*
 * Drives the reward-video poll frame by frame against a fake platform and checks what its callback
 * hears. A test chooses the video outcome, starts a poll on a node that flags its own destruction,
 * then advances the engine at 60 frames a second. The fixture gathers the evidence in one place:
 * the outcomes heard, the flag of the destroyed node and the play calls kept by the registry. With
 * the outcome left at Wait, the poll stays pending until finish_video answers it.
 */
#include "foundation/VideoPoll.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "foundation/TiloApplication.h"
#include "manager/TiloMagic.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "support/GameStage.h"

#include <vector>

namespace {

// A node that tells when it goes.
class Watched : public eng::Layer {
public:
    static Watched* create(bool* gone) {
        auto* node = new Watched();
        node->init();
        // The destructor writes through this pointer, so the flag has to outlive the node.
        node->gone_ = gone;
        node->autorelease();
        return node;
    }
    ~Watched() override {
        if (gone_ != nullptr) *gone_ = true;
    }

private:
    bool* gone_ = nullptr;
};

class VideoPollTest : public tk::GameStage {
protected:
    void SetUp() override {
        tk::GameStage::SetUp();
        platform.install();
    }
    static plat::NativeLibrary game_library() {
        plat::NativeLibrary library;
        library.buy_item_ok = buyItemOk;
        library.buy_item_fail = buyItemFail;
        return library;
    }
    static void run_for(double seconds) {
        // Rounds to whole frames: 0.05 s gives 3 ticks and 0.1 s gives 6. Without the added 0.5, a
        // product slightly below a whole number would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            eng::Director::instance()->tick();
    }
    // Starts a poll on a new node of the stage; the outcomes it hears go to `heard`.
    bool start(eng::Node*& owner) {
        owner = Watched::create(&gone);
        scene()->add_child(owner);
        return VideoPoll::of_start(owner, [this](bool rewarded) { heard.push_back(rewarded); });
    }
    static size_t videos_played() { return plat::Registry::calls_of("of_vedio_play").size(); }

    plat::Host host{game_library()};
    // Bound to the host's platform, so it must stay declared after host.
    plat::FakeOrvelPub& platform = host.platform();
    std::vector<bool> heard;
    bool gone = false;
};

TEST_F(VideoPollTest, TheOutcomeIsHeardOnceAndTheStateGoesBackToIdle) {
    struct Case {
        plat::Outcome video;
        bool rewarded;
    } cases[] = {{plat::Outcome::Succeed, true}, {plat::Outcome::Fail, false}};
    for (const Case& c : cases) {
        heard.clear();
        platform.state.video = c.video;
        eng::Node* owner = nullptr;
        ASSERT_TRUE(start(owner));
        EXPECT_EQ(g->magic->video_state, 1);
        run_for(0.05);
        EXPECT_TRUE(heard.empty()) << "the first look comes after 0.1 s";
        // 3 + 6 = 9 frames, or 0.15 s, which is past the first look.
        run_for(0.1);
        EXPECT_EQ(heard, std::vector<bool>{c.rewarded});
        EXPECT_EQ(g->magic->video_state, 0);
        EXPECT_FALSE(VideoPoll::is_pending());
        // A second more of frames would expose a poll that kept running and reported twice.
        run_for(1);
        EXPECT_EQ(heard.size(), 1u);
    }
}

TEST_F(VideoPollTest, NoSecondVideoStartsWhileOneIsPending) {
    platform.state.video = plat::Outcome::Wait;
    eng::Node* first = nullptr;
    eng::Node* second = nullptr;
    ASSERT_TRUE(start(first));
    EXPECT_TRUE(VideoPoll::is_pending());
    EXPECT_FALSE(start(second));
    // A start without node or callback is refused too while the first is pending; the single play
    // call below covers both refusals.
    EXPECT_FALSE(VideoPoll::of_start(nullptr, nullptr));
    EXPECT_EQ(videos_played(), 1u);
    // Unanswered, it polls on without limit.
    run_for(120);
    EXPECT_TRUE(VideoPoll::is_pending());
    EXPECT_EQ(g->magic->video_state, 1);
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(platform.finish_video(true));
    run_for(0.2);
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_FALSE(VideoPoll::is_pending());
}

TEST_F(VideoPollTest, AnOfferThatGoesAwayMeanwhileIsKeptUntilItsAnswer) {
    platform.state.video = plat::Outcome::Wait;
    eng::Node* owner = nullptr;
    ASSERT_TRUE(start(owner));
    owner->remove_from_parent(true);  // the dialog closed while its video played
    run_for(1);
    // The parent has let go of the node, so the pending poll is what keeps it alive.
    EXPECT_FALSE(gone);
    ASSERT_TRUE(platform.finish_video(false));
    run_for(0.2);
    EXPECT_EQ(heard, std::vector<bool>{false});
    // The node may outlast the callback by a few frames before it is released.
    run_for(0.1);
    EXPECT_TRUE(gone);
}

TEST_F(VideoPollTest, AFreshEngineDropsAPendingPoll) {
    platform.state.video = plat::Outcome::Wait;
    eng::Node* owner = nullptr;
    ASSERT_TRUE(start(owner));
    eng::Director::instance()->reset();
    EXPECT_FALSE(VideoPoll::is_pending());
    // The reset releases the node without calling back, so no outcome is invented for the
    // unanswered video.
    EXPECT_TRUE(gone);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
