/*
 * Follows the application from the start hook, through engine launch and background or foreground
 * switches, to purchase and video results that arrive on a platform thread. The hook creates and
 * registers the held application, which start() then launches, so tests that launch run the hook
 * first. Results are queued by the calling thread and reach the wallet only when the main thread
 * drains the queue, directly or through a director tick. The global manager `g` belongs to the
 * fixture and is separate from the process-wide one.
 */
#include "foundation/TiloApplication.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/View.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "frontend/LayerMenu.h"
#include "manager/TiloMagic.h"
#include "platform/Host.h"
#include "support/GameFixture.h"

#include <cstring>
#include <thread>

namespace {

class TiloApplicationTest : public tk::GameFixture {
protected:
    // The held application outlives a test body, so it is released here, before the base fixture
    // tears down. This also runs after tests that never call the hook.
    void TearDown() override {
        TiloApplication::release_held();
        tk::GameFixture::TearDown();
    }
    static eng::Director* director() { return eng::Director::instance(); }
};

TEST_F(TiloApplicationTest, TheStartHookLogsAndReplacesTheApplicationButNotTheManager) {
    TiloManager* manager_before = g;
    tilo_start_hook(nullptr);
    TiloApplication* first = TiloApplication::held();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(eng::Application::instance(), first);

    tilo_start_hook(nullptr);
    TiloApplication* second = TiloApplication::held();
    ASSERT_NE(second, nullptr);
    // The engine still has an application registered: the new one.
    EXPECT_EQ(eng::Application::instance(), second);
    EXPECT_EQ(g, manager_before);
    // The whole list is compared, so one extra or missing "log" entry from either hook call fails
    // the test.
    EXPECT_EQ(eng::Journal::texts("log"),
              (std::vector<std::string>{"D/main: tilo_start_hook", "D/main: tilo_start_hook"}));
}

TEST_F(TiloApplicationTest, TheProcessManagerExistsFromLibraryLoadAndIsCreatedOnce) {
    TiloManager* process = TiloManager::of_create_process_manager();
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(pub_game, process);
    EXPECT_EQ(TiloManager::of_create_process_manager(), process);
    // This test's own manager stays in `g`.
    EXPECT_EQ(g, &manager());
}

TEST_F(TiloApplicationTest, LaunchSetsTheEngineUpAndRunsTheHomeScreen) {
    tilo_start_hook(nullptr);
    ASSERT_TRUE(eng::Application::start());

    const eng::ContextAttributes& attributes = eng::Application::context_attributes();
    EXPECT_EQ(attributes.red, 8);
    EXPECT_EQ(attributes.green, 8);
    EXPECT_EQ(attributes.blue, 8);
    EXPECT_EQ(attributes.alpha, 8);
    EXPECT_EQ(attributes.depth, 24);
    EXPECT_EQ(attributes.stencil, 8);
    EXPECT_EQ(attributes.samples, 0);

    ASSERT_NE(director()->view(), nullptr);
    EXPECT_EQ(director()->projection(), eng::Director::Projection::k2D);
    // The 1.0 matters: 1 / 60 in integers would be 0.
    EXPECT_DOUBLE_EQ(director()->animation_interval(), 1.0 / 60);
    EXPECT_FLOAT_EQ(director()->scheduler()->time_scale(), 1.0f);

    director()->tick();
    eng::Scene* scene = director()->running_scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->child_count(), 1u);
    // The cast gives null for a child of another type, so this checks the layer's class as well as
    // its presence.
    EXPECT_NE(dynamic_cast<LayerMenu*>(scene->children()[0]), nullptr);
    // Building the home screen loaded the application data and stored the first-run time.
    EXPECT_EQ(manager().visible_size, director()->visible_size());
    EXPECT_FALSE(PF::read_string("TiloManager_of_pub_cal_date_used").empty());
}

TEST_F(TiloApplicationTest, LaunchKeepsAViewThatExists) {
    eng::View* view = eng::View::create("host");
    // The view must be set before start(), because launch creates one when there is none, as the
    // previous test shows.
    director()->set_view(view);
    tilo_start_hook(nullptr);
    ASSERT_TRUE(eng::Application::start());
    EXPECT_EQ(director()->view(), view);
}

TEST_F(TiloApplicationTest, BackgroundPausesAndForegroundResumesOnlyWhenMusicIsOn) {
    tilo_start_hook(nullptr);
    ASSERT_TRUE(eng::Application::start());
    // Each pass restarts the music and sets a non-zero video count, so the paused state and the
    // zero come from onBackground() and not from the pass before. With music_on false the music
    // goes Playing, Paused, and stays Paused, while the director animates again.
    for (bool music_on : {true, false}) {
        eng::Audio::play_music("music/bgm.mp3");
        manager().music_on = music_on;
        manager().video_count = 3;

        TiloApplication::held()->onBackground();
        EXPECT_FALSE(director()->animating()) << music_on;
        EXPECT_EQ(eng::Audio::music_state(), eng::Audio::MusicState::Paused) << music_on;
        EXPECT_EQ(manager().video_count, 0) << music_on;

        TiloApplication::held()->onForeground();
        EXPECT_TRUE(director()->animating()) << music_on;
        EXPECT_EQ(eng::Audio::music_state(),
                  music_on ? eng::Audio::MusicState::Playing : eng::Audio::MusicState::Paused)
            << music_on;
    }
}

TEST_F(TiloApplicationTest, ResultsFromAnotherThreadApplyOnTheMainThreadInArrivalOrder) {
    TiloMagic& wallet = *manager().magic;
    wallet.buy_state = 9;  // a purchase waits for the store
    // The text is copied at the call: the platform may reuse its buffer at once.
    char buffer[32];
    std::thread platform([&buffer] {
        std::strcpy(buffer, "VIDEO_PLAY_CANCEL");
        buyItemOk(buffer);
        std::strcpy(buffer, "VIDEO_PLAY_SUCC");
        buyItemOk(buffer);
        // Both earlier texts are overwritten before anything is drained. A queue that kept the
        // pointer would read "xxxx" for both.
        std::strcpy(buffer, "xxxx");
        buyItemFail();
        buyItemOk(nullptr);
    });
    // The join comes before the wallet is read, so all four calls are queued by then and `buffer`,
    // captured by reference, outlives the thread.
    platform.join();
    EXPECT_EQ(wallet.video_state, 0);
    EXPECT_EQ(wallet.buy_state, 9);

    // The null text takes a queue entry too, which makes four. It arrives after the failure, and
    // buy_state still ends at 2.
    EXPECT_EQ(eng::MainThread::drain(), 4u);
    EXPECT_EQ(wallet.video_state, 2);  // cancel, then success: the later one stands
    EXPECT_EQ(wallet.buy_state, 2);
}

TEST_F(TiloApplicationTest, APollingCallerSeesTheResultOnlyAfterTheQueueDrainsAtTheNextTick) {
    TiloMagic& wallet = *manager().magic;
    // Sets by hand the value that a started video leaves in video_state, so no playback is needed
    // here.
    wallet.video_state = 1;
    std::thread platform([] { buyItemOk("VIDEO_PLAY_SUCC"); });
    platform.join();
    EXPECT_EQ(wallet.video_state, 1);
    director()->tick();
    EXPECT_EQ(wallet.video_state, 2);
}

TEST_F(TiloApplicationTest, TheHostBootsTheGameAndAVideoOutcomeArrivesAtTheNextFrame) {
    plat::NativeLibrary library;
    // The callbacks are filled in before the host is built. load_library() has to precede start(),
    // since the hook run on load creates the application that start() launches.
    library.on_load = [] { tilo_start_hook(nullptr); };
    library.buy_item_ok = [](const char* product_id) { buyItemOk(product_id); };
    library.buy_item_fail = [] { buyItemFail(); };
    plat::Host host(library);
    host.load_library();
    ASSERT_TRUE(host.start());
    director()->tick();
    ASSERT_NE(director()->running_scene(), nullptr);
    EXPECT_NE(director()->running_scene()->child_by_name("layer_menu_current"), nullptr);

    // Wait keeps the video from finishing by itself, so video_state holds at 1 until the test
    // delivers the outcome from another thread.
    host.platform().state.video = plat::Outcome::Wait;
    PFJava::of_set_page("freeCoins");
    ASSERT_TRUE(PFJava::of_vedio_can_play());
    ASSERT_TRUE(PFJava::of_vedio_play());
    EXPECT_EQ(manager().magic->video_state, 1);
    ASSERT_TRUE(host.finish_video_from_thread(true));
    EXPECT_EQ(manager().magic->video_state, 1);  // a poll within this frame still waits
    director()->tick();
    EXPECT_EQ(manager().magic->video_state, 2);
}

}  // namespace
