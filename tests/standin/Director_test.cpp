/*
 * Drives the engine frame by frame and pins what happens in a frame and in which order, from
 * queued work and actions to callbacks and the release pool. The tests put nodes in the running
 * scene, record what they hear in a list or counter, tick, and compare the result, so that order
 * and number are both checked. A plain tick is a sixtieth of a second; a test that needs another
 * step hands it to the director. Time scale, stopping and scene switches act on the one shared
 * director, which is reset after a test.
 */
#include "engine/Director.h"
#include "engine/ActionManager.h"
#include "engine/Application.h"
#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/Journal.h"
#include "engine/MainThread.h"
#include "engine/MoveBy.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/View.h"
#include "standin/LoggedNode.h"
#include "testkit/Stage.h"

#include <string>
#include <thread>
#include <vector>

namespace {

using eng::Director;
using eng::Node;
using eng::Vec2;

Director& director() { return *Director::instance(); }

using tk::LoggedNode;

class DirectorTest : public tk::Stage {
protected:
    // Outlives the test body: the engine reset after it still reaches the loggers.
    std::vector<std::string> log;
};

TEST_F(DirectorTest, ATickRunsQueueActionsUpdatesCallbacksThenDrainsThePool) {
    LoggedNode* b = LoggedNode::make("b", &log);
    // Made after b but added to the scene before it, so the creation, child and registration
    // orders can be told apart in the result.
    LoggedNode* a = LoggedNode::make("a", &log);
    scene()->add_child(a);
    scene()->add_child(b);
    // Registration order, not the order of the children.
    b->schedule_update();
    a->schedule_update();
    a->schedule([&](float) { log.push_back("callback"); }, 0, "each");
    a->run_action(eng::CallFunc::create([&] {
        log.push_back("action");
        LoggedNode::make("loose", &log);  // nobody keeps it
    }));
    eng::MainThread::run([&] { log.push_back("queue"); });
    // Entering the stage is logged as well, so the list is emptied to leave only what the tick
    // itself writes.
    log.clear();
    tk::tick();
    // The loose node is made in the action step but freed last: it has no owner, yet stays alive
    // until the pool drains at the end of the tick.
    EXPECT_EQ(log, (std::vector<std::string>{"queue", "action", "update b", "update a", "callback",
                                             "freed loose"}));
}

TEST_F(DirectorTest, IntervalCallbacksRunOncePerWholeIntervalAndCarryTheRest) {
    Node* n = Node::create();
    scene()->add_child(n);
    std::vector<int64_t> frames;
    n->schedule(
        [&](float dt) {
            // The callback is handed its interval, not the 0.1 s of the frame that set it off.
            EXPECT_FLOAT_EQ(dt, 0.25f);
            frames.push_back(director().frames());
        },
        0.25f, "quarter");
    const int64_t start = director().frames();
    for (int i = 0; i < 10; ++i) director().tick(0.1);
    std::vector<int64_t> expected;
    // With steps of 0.1 s, 0.25 s is passed on tick 3 (0.3), 0.5 on tick 5, 0.75 on tick 8 (0.8)
    // and 1.0 on tick 10. If the rest were dropped after a run, the second one would come on tick
    // 6.
    for (int64_t f : {3, 5, 8, 10}) expected.push_back(start + f);
    EXPECT_EQ(frames, expected);
    // A long frame runs every interval it spans.
    frames.clear();
    director().tick(0.6);
    // A step of 0.6 s holds two intervals of 0.25 s and leaves 0.1 s over.
    EXPECT_EQ(frames.size(), 2u);
}

TEST_F(DirectorTest, ASecondTickFiresSixtyFramesOfASixtiethLater) {
    Node* n = Node::create();
    scene()->add_child(n);
    int seconds = 0;
    n->schedule([&](float) { ++seconds; }, 1, "clock");
    tk::tick(59);
    EXPECT_EQ(seconds, 0);
    tk::tick();
    EXPECT_EQ(seconds, 1);
    // 59 more seconds of 60 frames bring the total to 3600 frames. A rounding error that built up
    // over the minute would show here as a missing or extra run.
    tk::tick(60 * 59);
    EXPECT_EQ(seconds, 60);
}

TEST_F(DirectorTest, ADelayedCallbackWithRepeatsRunsTheGivenNumberOfTimes) {
    Node* n = Node::create();
    scene()->add_child(n);
    int once = 0, thrice = 0;
    n->schedule_once([&](float) { ++once; }, 1, "once");
    // The arguments are interval, repeats and delay. The repeats come on top of the first run, so
    // 2 means three runs: after 1 s, 1.5 s and 2 s.
    n->schedule([&](float) { ++thrice; }, 0.5f, 2, 1, "thrice");
    tk::tick(59);
    EXPECT_EQ(once + thrice, 0);
    tk::tick();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 1);
    // Ten more seconds are far beyond the last repeat, so the counts prove that both timers have
    // ended.
    tk::tick(600);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 3);
    EXPECT_FALSE(n->scheduled("once"));
}

TEST_F(DirectorTest, ACallbackThatReschedulesItsKeyRearmsIt) {
    Node* n = Node::create();
    scene()->add_child(n);
    int runs = 0;
    // The callback captures this variable by reference to schedule itself again, so the variable
    // has to live for as long as a run is pending.
    std::function<void(float)> step = [&](float) {
        ++runs;
        // The key still belongs to the callback that is running. The new wait must survive the end
        // of this one, or the chain would stop after a single run.
        if (runs < 3) n->schedule_once(step, 0.1f, "wait");
    };
    n->schedule_once(step, 0.1f, "wait");
    // A wait of 0.1 s takes 6 frames of a sixtieth, and three waits in a row make 18.
    EXPECT_EQ(tk::run_until_idle(), 18);
    EXPECT_EQ(runs, 3);
}

TEST_F(DirectorTest, ACallbackThatMovesOrReplacesItsOwnTimerRunsToItsEnd) {
    // While a callback runs it may schedule enough to move every timer, or drop its own timer by
    // scheduling its key again: what it captured stays with it until it returns.
    Node* n = Node::create();
    scene()->add_child(n);
    std::vector<std::string> heard;
    // Forty characters exceed the usual small-string buffer, so the captured copies own heap
    // memory, and reading them after their callback was destroyed would be likely to show.
    const std::string mover(40, 'm'), replacer(40, 'r');  // kept beside the callback, not in it
    n->schedule(
        [&heard, n, mover](float) {
            for (int i = 0; i < 64; ++i) n->schedule([](float) {}, 0, "filler" + std::to_string(i));
            heard.push_back(mover);
        },
        0, 0, 0, "mover");
    n->schedule(
        [&heard, n, replacer](float) {
            // This drops the callback that is now running, so the next line reads a capture whose
            // timer has already been replaced.
            n->schedule([&heard](float) { heard.push_back("replaced"); }, 0, "replacer");
            heard.push_back(replacer);
        },
        0, "replacer");
    tk::tick(2);
    // Tick 1 runs the mover and the old replacer. On tick 2 the mover, which had no repeats, is
    // gone, and the new callback runs under the replacer's key. Had it run within tick 1 too,
    // "replaced" would be there twice.
    EXPECT_EQ(heard, (std::vector<std::string>{mover, replacer, "replaced"}));
    EXPECT_FALSE(n->scheduled("mover"));
    EXPECT_TRUE(n->scheduled("filler63"));
}

TEST_F(DirectorTest, CallbacksEndedInEveryWayLeaveTheOthersRunningAndTheirKeysFree) {
    Node* n = Node::create();
    Node* cleaned = Node::create();
    Node* destroyed = Node::create();
    for (Node* node : {n, cleaned, destroyed}) scene()->add_child(node);
    std::vector<int> runs(6, 0);
    auto count = [&runs](int which) { return [&runs, which](float) { ++runs[which]; }; };
    n->schedule(count(0), 0, "always");
    n->schedule(count(1), 0, 1, 0, "twice");
    n->schedule(count(2), 0, "unscheduled");
    cleaned->schedule(count(3), 0, "cleaned");
    destroyed->schedule(count(4), 0, "destroyed");
    n->schedule(count(5), 0, "replaced");
    // One shared tick gives all six counters a 1, so what follows shows who stopped and who went
    // on.
    tk::tick();
    n->unschedule("unscheduled");
    cleaned->cleanup();
    destroyed->remove_from_parent();
    // Adds 10 where the old callback added 1, so the sum tells which of the two ran.
    n->schedule([&runs](float) { runs[5] += 10; }, 0, "replaced");
    tk::tick(3);
    // After three more ticks the first has 4 runs and the counted one stopped at 2. The three that
    // were ended stay at 1, and the replaced one has 1 + 3 * 10 = 31.
    EXPECT_EQ(runs, (std::vector<int>{4, 2, 1, 1, 1, 31}));
    EXPECT_FALSE(n->scheduled("twice"));
    // Both keys are used a second time: one was freed by unscheduling, the other by running out of
    // repeats. A leftover entry under either key could block the new callback.
    n->schedule(count(2), 0, "unscheduled");
    n->schedule(count(1), 0, 0, 0, "twice");
    tk::tick(2);
    // Two ticks add 2 to the first and third, 20 to the last, and just 1 to the second, which now
    // has no repeats.
    EXPECT_EQ(runs, (std::vector<int>{6, 3, 3, 1, 1, 51}));
}

TEST_F(DirectorTest, EveryTickCallbacksHeedWhatEarlierCallbacksOfTheSameTickChange) {
    // Callbacks that run every tick for ever take a short way through the walk; what an earlier
    // callback does in the same tick (unscheduling, scheduling, pausing, removing its own node)
    // still counts, and a delayed one or a counted one keeps its timing.
    Node* n = Node::create();
    Node* paused = Node::create();
    Node* doomed = Node::create();
    for (Node* node : {n, paused, doomed}) scene()->add_child(node);
    std::vector<std::string> heard;
    auto say = [&heard](std::string what) {
        return [&heard, what](float) { heard.push_back(what); };
    };
    int first_runs = 0;
    n->schedule(
        [&, n, paused](float dt) {
            EXPECT_FLOAT_EQ(dt, 1.0f / 60);
            ++first_runs;
            // Runs ahead of the others in tick 2, so "dropped" and "paused" are silenced before
            // their turn in that same tick.
            if (first_runs == 2) {
                n->unschedule("dropped");
                n->schedule(say("added"), 0, "added");
                paused->pause();
            }
            if (first_runs == 3) paused->resume();
        },
        0, "first");
    n->schedule(say("dropped"), 0, "dropped");
    paused->schedule(say("paused"), 0, "paused");
    // 0.03 s is a little under two frames (0.0333 s), so the first run falls in tick 2, and after
    // that it runs every tick.
    n->schedule(say("delayed"), 0, eng::Scheduler::kRepeatForever, 0.03f, "delayed");
    n->schedule(say("counted"), 0, 1, 0, "counted");
    doomed->schedule(
        [&heard, doomed](float) {
            heard.push_back("doomed");
            doomed->remove_from_parent();  // its last reference goes while it runs
        },
        0, "doomed");
    tk::tick(4);
    // "added" is scheduled during tick 2 but is first heard in tick 3, since a new callback waits
    // for the next tick. "paused" is resumed in tick 3 by a callback that runs before it, so it is
    // heard in that very tick. The counted one has its two runs in ticks 1 and 2.
    EXPECT_EQ(heard, (std::vector<std::string>{"dropped", "paused", "counted", "doomed",  // 1
                                               "delayed", "counted",                      // 2
                                               "paused", "delayed", "added",              // 3
                                               "paused", "delayed", "added"}));           // 4
    EXPECT_FALSE(n->scheduled("dropped"));
    EXPECT_FALSE(n->scheduled("counted"));
}

// Where the tickers of the next test write: a ticker is a plain function of its node.
std::vector<std::string>* ticker_log = nullptr;

void log_tick(Node* node, float dt) {
    ticker_log->push_back(node->name() + " " + std::to_string(dt));
}

// A ticker stands for the every-tick callback that calls it with its node: run in the same
// order among the other callbacks, with the same (scaled) frame times, waiting while its node is
// paused, known and dropped by its key, replaced by a callback of its key and back again, and
// gone with its node.
TEST_F(DirectorTest, ATickerRunsAsTheEveryTickCallbackItStandsFor) {
    std::vector<std::string> by_ticker, by_callback;
    // The same script is played twice, first with tickers and then with ordinary callbacks, each
    // time into its own list.
    for (bool ticker : {true, false}) {
        std::vector<std::string>& heard = ticker ? by_ticker : by_callback;
        ticker_log = &heard;
        Node* a = Node::create();
        Node* b = Node::create();
        a->set_name("a");
        b->set_name("b");
        scene()->add_child(a);
        scene()->add_child(b);
        // The one place where the two rounds differ; the rest of the script must not depend on
        // which kind is in use.
        auto clock = [ticker](Node* n, const std::string& key) {
            if (ticker) {
                director().scheduler()->schedule_ticker(log_tick, n, key);
            } else {
                n->schedule([n](float dt) { log_tick(n, dt); }, 0, key);
            }
        };
        b->schedule([&heard](float) { heard.push_back("other"); }, 0, "other");
        clock(a, "clock");
        clock(b, "clock");
        tk::tick();
        director().scheduler()->set_time_scale(0.5f);
        tk::tick();
        director().scheduler()->set_time_scale(1);
        a->pause();
        tk::tick();
        a->resume();
        EXPECT_TRUE(a->scheduled("clock"));
        // Drops one key of b. Its other callback has to go on, which the "other" in ticks 4 to 6
        // shows.
        b->unschedule("clock");
        EXPECT_FALSE(b->scheduled("clock"));
        tk::tick();
        a->schedule([&heard](float) { heard.push_back("replaced"); }, 0, "clock");
        tk::tick();
        clock(a, "clock");
        tk::tick();
        // A marker: it must stay the last entry, which proves that the tick after the removal ran
        // nothing.
        heard.push_back("removed");
        scene()->remove_all_children();
        tk::tick();
    }
    // The pointer refers to a vector local to this test, so it is cleared before that vector goes.
    ticker_log = nullptr;
    // Equal lists alone would also pass if both kinds were wrong in the same way, so the expected
    // entries are spelled out below as well.
    EXPECT_EQ(by_ticker, by_callback);
    const std::string frame = std::to_string(1.0f / 60);
    const std::string half = std::to_string(0.5f / 60);
    EXPECT_EQ(by_ticker, (std::vector<std::string>{"other", "a " + frame, "b " + frame,  // 1
                                                   "other", "a " + half, "b " + half,    // 2
                                                   "other", "b " + frame,  // 3: a paused
                                                   "other", "a " + frame,  // 4: b's dropped
                                                   "other", "replaced",    // 5
                                                   "other", "a " + frame, "removed"}));  // 6
}

TEST_F(DirectorTest, WhileStoppedATickOnlyAdvancesTheClock) {
    Node* n = Node::create();
    scene()->add_child(n);
    n->run_action(eng::MoveBy::create(1, Vec2(60, 0)));
    int updates = 0;
    n->schedule([&](float) { ++updates; }, 0, "each");
    bool queued = false;
    eng::MainThread::run([&] { queued = true; });
    const int64_t frames = director().frames();
    director().stop_animation();
    tk::tick(30);
    // Thirty ticks of a sixtieth still make half a second on the clock, although no frame is
    // counted.
    EXPECT_NEAR(eng::Clock::now() - eng::Clock::kStart, 0.5, 1e-9);
    EXPECT_EQ(director().frames(), frames);
    EXPECT_EQ(n->position(), Vec2());
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(queued);
    director().start_animation();
    tk::tick();
    // Work queued before or during the stop is kept and runs on the first tick after the restart.
    EXPECT_TRUE(queued);
    EXPECT_EQ(updates, 1);
    // 60 units in 1 s is one unit a frame. The half second spent stopped is not made up, or the
    // node would be near 31.
    EXPECT_NEAR(n->position_x(), 1, 1e-4);
}

TEST_F(DirectorTest, TimeScaleSlowsActionsAndCallbacksButNotTheClock) {
    Node* n = Node::create();
    scene()->add_child(n);
    bool done = false;
    n->run_action(eng::Sequence::create(eng::DelayTime::create(0.5f),
                                        eng::CallFunc::create([&] { done = true; })));
    director().scheduler()->set_time_scale(0.5f);
    // At half speed the 0.5 s delay needs 1 s of real frames, which is 60 ticks, so one tick fewer
    // must not finish it.
    tk::tick(59);
    EXPECT_FALSE(done);
    tk::tick();
    EXPECT_TRUE(done);
    EXPECT_NEAR(eng::Clock::now() - eng::Clock::kStart, 1.0, 1e-9);
}

TEST_F(DirectorTest, SceneSwitchesTakeEffectAtTheStartOfTheNextTick) {
    eng::Scene* first = eng::Scene::create();
    first->set_name("first");
    first->add_child(LoggedNode::make("in first", &log));
    Node* worker = first->children()[0];
    worker->run_action(eng::MoveBy::create(10, Vec2(10, 0)));
    director().replace_scene(first);
    EXPECT_EQ(director().running_scene(), scene());  // not yet
    EXPECT_TRUE(log.empty());
    tk::tick();
    EXPECT_EQ(director().running_scene(), first);
    EXPECT_EQ(log, (std::vector<std::string>{"enter in first"}));
    EXPECT_GT(worker->position_x(), 0);  // the new scene's actions stepped in that same tick

    // Push keeps the old scene below, off stage and paused, without clean-up.
    eng::Scene* second = eng::Scene::create();
    second->set_name("second");
    director().push_scene(second);
    tk::tick();
    EXPECT_EQ(director().running_scene(), second);
    EXPECT_FALSE(worker->running());
    const float x = worker->position_x();
    tk::tick(30);
    EXPECT_EQ(worker->position_x(), x);
    // The action is still held, only waiting; a clean-up would have brought this to 0.
    EXPECT_EQ(worker->number_of_running_actions(), 1u);

    // Pop brings it back, and its action goes on.
    director().pop_scene();
    tk::tick();
    EXPECT_EQ(director().running_scene(), first);
    EXPECT_GT(worker->position_x(), x);

    // Replace cleans the old scene up and frees it.
    director().replace_scene(eng::Scene::create());
    // The list still holds the entry from the first switch, and only what the replacement does is
    // wanted below.
    log.clear();
    tk::tick();
    EXPECT_EQ(log, (std::vector<std::string>{"exit in first", "freed in first"}));
    // Switches are noted in the order they were asked for. A pop is noted under the scene it
    // returns to, not the one it takes away, and a scene without a name gets a placeholder.
    EXPECT_EQ(eng::Journal::texts("scene"),
              (std::vector<std::string>{"replace first", "push second", "pop first",
                                        "replace (unnamed)"}));
}

TEST_F(DirectorTest, OnlyTheLastOfSeveralSwitchesInOneFrameRuns) {
    eng::Scene* skipped = eng::Scene::create();
    skipped->add_child(LoggedNode::make("skipped", &log));
    director().replace_scene(skipped);
    eng::Scene* last = eng::Scene::create();
    last->set_name("last");
    director().replace_scene(last);
    tk::tick();
    EXPECT_EQ(director().running_scene(), last);
    // There is no "enter" line: the overtaken scene is freed without having been on stage.
    EXPECT_EQ(log, (std::vector<std::string>{"freed skipped"}));
    EXPECT_EQ(director().scene_count(), 1u);
}

TEST_F(DirectorTest, MainThreadWorkFromAnotherThreadRunsInArrivalOrderOnTheNextTick) {
    std::vector<int> order;
    std::vector<std::thread::id> ran_on;
    std::thread other([&] {
        for (int i = 0; i < 200; ++i)
            eng::MainThread::run([&order, &ran_on, i] {
                order.push_back(i);
                ran_on.push_back(std::this_thread::get_id());
            });
    });
    // Joining first means that all 200 pieces are queued before the tick and that the two lists
    // are touched by one thread at a time.
    other.join();
    EXPECT_TRUE(order.empty());
    tk::tick();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(order[i], i);
    // The work has to run on the thread that ticks, not on the one that queued it.
    for (const auto& id : ran_on) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(DirectorTest, WorkQueuedWhileTheQueueDrainsWaitsForTheNextTick) {
    eng::MainThread::run([&] {
        log.push_back("first");
        eng::MainThread::run([&] { log.push_back("later"); });
    });
    tk::tick();
    // If the inner piece ran in the same drain, work that queues itself again could keep a tick
    // from ending.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    tk::tick();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "later"}));
}

TEST_F(DirectorTest, RunUntilIdleIgnoresWhatNeverEnds) {
    Node* n = Node::create();
    scene()->add_child(n);
    n->schedule([](float) {}, 0.1f, "poll");  // polls forever
    n->schedule_update();
    n->run_action(eng::Sequence::create(eng::DelayTime::create(1), eng::CallFunc::create([] {})));
    // The delay of 1 s takes 60 frames, and the call after it ends in the last of them. The
    // endless poll and the update do not count as work to wait for, so the next call returns 0 at
    // once.
    EXPECT_EQ(tk::run_until_idle(), 60);
    EXPECT_EQ(tk::run_until_idle(), 0);
}

// An application of the kind the game writes.
class App : public eng::Application {
public:
    // The log is borrowed, not owned, so it has to outlive the application.
    explicit App(std::vector<std::string>* log) : log_(log) {}
    void initContextAttributes() override {
        log_->push_back("attributes");
        set_context_attributes({8, 8, 8, 8, 24, 8, 0});
    }
    bool onLaunch() override {
        log_->push_back("launch");
        // A view that is already set is kept, so launching does not replace it.
        if (!director().view()) director().set_view(eng::View::create("tilo"));
        director().set_projection(Director::Projection::k2D);
        director().set_animation_interval(1.0 / 60);
        auto* first = eng::Scene::create();
        first->set_name("home");
        director().run_with_scene(first);
        return true;
    }
    void onBackground() override { director().stop_animation(); }
    void onForeground() override { director().start_animation(); }

private:
    std::vector<std::string>* log_;
};

TEST_F(DirectorTest, TheLatestApplicationIsRegisteredAndStartsWithItsHooks) {
    auto old_app = std::make_unique<App>(&log);
    auto app = std::make_unique<App>(&log);
    // The registration names the new application by now, so the old one's destructor must leave it
    // alone.
    old_app.reset();  // the holder drops the old one after building the new one
    ASSERT_EQ(eng::Application::instance(), app.get());
    EXPECT_TRUE(eng::Application::start());
    EXPECT_EQ(log, (std::vector<std::string>{"attributes", "launch"}));
    EXPECT_EQ(eng::Application::context_attributes(),
              (eng::ContextAttributes{8, 8, 8, 8, 24, 8, 0}));
    ASSERT_NE(director().view(), nullptr);
    EXPECT_EQ(director().view()->title(), "tilo");
    EXPECT_EQ(director().projection(), Director::Projection::k2D);
    // The scene given at launch becomes the running one with a tick, as in any other switch.
    tk::tick();
    EXPECT_EQ(director().running_scene()->name(), "home");
    app->onBackground();
    EXPECT_FALSE(director().animating());
    app->onForeground();
    EXPECT_TRUE(director().animating());
    // Destroying the registered application clears the registration, so no dangling pointer is
    // left behind.
    app.reset();
    EXPECT_EQ(eng::Application::instance(), nullptr);
}

TEST_F(DirectorTest, ResetLeavesAFreshEngine) {
    // The settings are moved off their defaults first; otherwise the checks after the reset would
    // pass even if it did nothing.
    director().set_visible_size(eng::Size(240, 320));
    director().scheduler()->set_time_scale(2);
    director().stop_animation();
    director().set_depth_test(true);
    director().reset();
    EXPECT_EQ(director().visible_size(), eng::Size(480, 800));
    EXPECT_FALSE(director().depth_test());
    EXPECT_EQ(director().scheduler()->time_scale(), 1);
    EXPECT_TRUE(director().animating());
    EXPECT_EQ(director().running_scene(), nullptr);
    EXPECT_EQ(director().frames(), 0);
}

}  // namespace
