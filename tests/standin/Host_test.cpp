/*
 * Drives a Host through loading, starting, backgrounding and store results, and checks what
 * reaches the application and in which order. The fixture's library() supplies the callbacks:
 * on_load builds a NotingApp, which appends its hook names to a vector, and the two buy_item entry
 * points queue closures on MainThread. Those closures fill the applied list and the journal when a
 * test calls MainThread::drain(), so a test must drain before it looks for results. An application
 * has to exist before start() can succeed, which makes load_library() the first step of a normal
 * run.
 */
#include "platform/Host.h"
#include "engine/Application.h"
#include "engine/Bridge.h"
#include "engine/Journal.h"
#include "engine/MainThread.h"
#include "testkit/TestKit.h"

#include <memory>
#include <thread>

namespace {

using eng::Journal;
using eng::MainThread;
using plat::Host;
using plat::Outcome;

// An application that notes each hook the engine calls.
class NotingApp : public eng::Application {
public:
    explicit NotingApp(std::vector<std::string>* hooks, bool launches = true)
        : hooks_(hooks), launches_(launches) {}
    void initContextAttributes() override {
        hooks_->push_back("context");
        eng::ContextAttributes a;
        a.red = a.green = a.blue = a.alpha = 8;
        a.depth = 24;
        a.stencil = 8;
        a.samples = 0;
        set_context_attributes(a);
    }
    bool onLaunch() override {
        hooks_->push_back("launch");
        return launches_;
    }
    void onBackground() override { hooks_->push_back("background"); }
    void onForeground() override { hooks_->push_back("foreground"); }

private:
    std::vector<std::string>* hooks_;
    bool launches_;
};

// A small stand-in for the game's side of the library: a start hook that makes the application,
// and entry points that hand their work to the main thread, as the game's do.
class HostTest : public tk::Fresh {
protected:
    // The callbacks capture the fixture by pointer, so a Host made from this library must not call
    // them after the fixture is gone.
    plat::NativeLibrary library() {
        plat::NativeLibrary lib;
        lib.on_load = [this] {
            ++loads;
            // On a second load the new application is constructed before reset() deletes the old
            // one, so both exist for a moment and the old destructor runs last.
            app.reset(new NotingApp(&hooks, launches));
        };
        lib.buy_item_ok = [this](const char* id) {
            threads.push_back(std::this_thread::get_id());
            // The id is turned into an owned string here because the closure runs later, when the
            // caller's pointer may no longer be valid.
            const std::string text = eng::Bridge::to_utf8(id);
            MainThread::run([this, text] {
                applied.push_back("ok " + text);
                Journal::record("game", "ok " + text);
            });
        };
        lib.buy_item_fail = [this] {
            threads.push_back(std::this_thread::get_id());
            MainThread::run([this] {
                applied.push_back("fail");
                Journal::record("game", "fail");
            });
        };
        return lib;
    }

    void TearDown() override {
        // Members are destroyed in reverse order, and app is declared first, so without this the
        // application would outlive the hooks vector it points to.
        app.reset();
        tk::Fresh::TearDown();
    }

    std::unique_ptr<NotingApp> app;
    std::vector<std::string> hooks;
    std::vector<std::string> applied;
    std::vector<std::thread::id> threads;  // where the entry points ran (written before join)
    int loads = 0;
    bool launches = true;
};

TEST_F(HostTest, StartAsksForTheContextThenLaunchesAndBackgroundingReachesTheApplication) {
    Host host(library());
    EXPECT_FALSE(host.start()) << "no application before the library is loaded";
    host.load_library();
    ASSERT_EQ(loads, 1);
    EXPECT_TRUE(host.start());
    EXPECT_TRUE(host.started());
    const eng::ContextAttributes& a = eng::Application::context_attributes();
    EXPECT_EQ(a.red + a.green + a.blue + a.alpha, 32);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);

    // The second call in a row for the same direction has no effect, so these six calls give four
    // hooks and four journal entries.
    host.to_background();
    host.to_background();
    EXPECT_TRUE(host.in_background());
    host.to_foreground();
    host.to_foreground();
    host.to_background();
    host.to_foreground();
    EXPECT_EQ(hooks, (std::vector<std::string>{"context", "launch", "background", "foreground",
                                               "background", "foreground"}));
    EXPECT_EQ(Journal::texts("platform"),
              (std::vector<std::string>{"start", "load library", "start", "background",
                                        "foreground", "background", "foreground"}));

    // A second load runs the hook again; the host then drives whichever application is
    // registered.
    host.load_library();
    EXPECT_EQ(loads, 2);
    hooks.clear();
    EXPECT_TRUE(host.start());
    EXPECT_EQ(hooks, (std::vector<std::string>{"context", "launch"}));
}

TEST_F(HostTest, ALaunchThatRefusesIsReported) {
    // This has to come before load_library(), since on_load copies the flag into the application
    // it makes.
    launches = false;
    Host host(library());
    host.load_library();
    EXPECT_FALSE(host.start());
    EXPECT_FALSE(host.started());
}

TEST_F(HostTest, ResultsFromThePlatformsThreadApplyInOrderOnlyWhenTheMainThreadDrains) {
    Host host(library());
    host.load_library();
    ASSERT_TRUE(host.start());
    // With Wait, both requests stay open until the finish calls below, so the test picks the order
    // of the results.
    host.platform().state.purchase = Outcome::Wait;
    host.platform().state.video = Outcome::Wait;
    // The game starts a purchase and a video through the bridge.
    const char* const kPath = plat::FakeOrvelPub::kDefaultClassPath;
    eng::Bridge::call_void(kPath, "of_money_buy1", "(Ljava/lang/String;)V", {"coins_5"});
    eng::Bridge::call_void(kPath, "of_vedio_play", "()V");
    EXPECT_TRUE(applied.empty());

    ASSERT_TRUE(host.finish_purchase_from_thread(true));
    host.buy_item_fail_from_thread();
    ASSERT_TRUE(host.finish_video_from_thread(true));
    host.buy_item_ok_from_thread("offerwall120");
    // The earlier finish calls used up both requests, so these two return false and queue nothing,
    // which leaves the pending count at eight.
    EXPECT_FALSE(host.finish_purchase_from_thread(true)) << "nothing else waits";
    EXPECT_FALSE(host.finish_video_from_thread(false));

    ASSERT_EQ(threads.size(), 4u);
    for (const auto& id : threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_TRUE(applied.empty()) << "nothing applies on the platform's thread";
    // Four results came in, and the closures from library() account for four of the pending items;
    // the other four carry the platform's journal entries, each queued ahead of the game's
    // closure.
    EXPECT_EQ(MainThread::pending(), 8u);

    EXPECT_EQ(MainThread::drain(), 8u);
    EXPECT_EQ(applied, (std::vector<std::string>{"ok coins_5", "fail", "ok VIDEO_PLAY_SUCC",
                                                 "ok offerwall120"}));
    // Each report is journaled just before the game's own work for it.
    std::vector<std::string> order;
    for (const auto& e : Journal::entries())
        if (e.kind == "platform" || e.kind == "game") order.push_back(e.kind + " " + e.text);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "platform load library", "platform start", "platform buyItemOk coins_5",
                         "game ok coins_5", "platform buyItemFail", "game fail",
                         "platform buyItemOk VIDEO_PLAY_SUCC", "game ok VIDEO_PLAY_SUCC",
                         "platform buyItemOk offerwall120", "game ok offerwall120"}));
}

TEST_F(HostTest, ANullProductIdReachesTheGameAsEmptyText) {
    Host host(library());
    // No load or start comes first, so this entry point works without an application. The journal
    // says null, while the game gets "ok " with nothing after it.
    host.buy_item_ok(nullptr);
    MainThread::drain();
    EXPECT_EQ(applied, std::vector<std::string>{"ok "});
    EXPECT_TRUE(Journal::contains("platform", "buyItemOk null"));
}

}  // namespace
