#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Animate.h"
#include "engine/BezierBy.h"
#include "engine/BezierTo.h"
#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/FadeTo.h"
#include "engine/Hide.h"
#include "engine/JumpBy.h"
#include "engine/JumpTo.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/Node.h"
#include "engine/ProgressTarget.h"
#include "engine/ProgressTo.h"
#include "engine/RemoveSelf.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/RotateTo.h"
#include "engine/ScaleBy.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Show.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "testkit/Stage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using eng::Node;
using eng::Vec2;

class ActionTest : public tk::Stage {
protected:
    Node* on_stage(const Vec2& at = Vec2()) {
        Node* n = Node::create();
        n->set_position(at);
        scene()->add_child(n);
        return n;
    }
};

// A node that counts how often it is destroyed.
class Counted : public Node {
public:
    static Counted* make(int* deaths) {
        auto* n = new Counted();
        n->init();
        n->deaths_ = deaths;
        n->autorelease();
        return n;
    }
    ~Counted() override { ++*deaths_; }

private:
    int* deaths_ = nullptr;
};

TEST_F(ActionTest, ThirtyTicksOfASixtiethMakeHalfASecond) {
    Node* n = on_stage();
    bool done = false;
    n->run_action(eng::Sequence::create(eng::DelayTime::create(0.5f),
                                        eng::CallFunc::create([&] { done = true; })));
    tk::tick(29);
    EXPECT_FALSE(done);
    tk::tick();
    EXPECT_TRUE(done);
    EXPECT_NEAR(eng::Clock::now() - eng::Clock::kStart, 0.5, 1e-9);
    EXPECT_EQ(n->number_of_running_actions(), 0u);
}

TEST_F(ActionTest, MoveThenDelayThenCallLandsExactlyOnTime) {
    Node* n = on_stage(Vec2(3, 7));
    std::vector<Vec2> at_call;
    n->run_action(eng::Sequence::create(
        eng::MoveTo::create(0.2f, Vec2(100.3f, 50.7f)), eng::DelayTime::create(0.3f),
        eng::CallFunc::create([&] { at_call.push_back(n->position()); })));
    tk::tick(11);
    EXPECT_NE(n->position(), Vec2(100.3f, 50.7f));
    tk::tick();  // 0.2 s
    EXPECT_EQ(n->position(), Vec2(100.3f, 50.7f));
    tk::tick(17);  // 0.483 s
    EXPECT_TRUE(at_call.empty());
    tk::tick();  // 0.5 s
    ASSERT_EQ(at_call.size(), 1u);
    EXPECT_EQ(at_call[0], Vec2(100.3f, 50.7f));
    tk::tick(10);
    EXPECT_EQ(at_call.size(), 1u);
}

// A progress node for the progress action.
class Bar : public Node, public eng::ProgressTarget {
public:
    static Bar* make() {
        auto* b = new Bar();
        b->init();
        b->autorelease();
        return b;
    }
    float percentage() const override { return percent_; }
    void set_percentage(float p) override { percent_ = p; }

private:
    float percent_ = 10;
};

struct FinalCase {
    const char* what;
    std::function<eng::Action*()> make;
    int ticks;  // the duration in frames
    std::function<bool(const Node*)> landed;
};

TEST_F(ActionTest, IntervalActionsEndExactlyOnTheirFinalValue) {
    const FinalCase cases[] = {
        {"move to", [] { return eng::MoveTo::create(0.3f, Vec2(77.7f, -12.1f)); }, 18,
         [](const Node* n) { return n->position() == Vec2(77.7f, -12.1f); }},
        {"move by", [] { return eng::MoveBy::create(0.25f, Vec2(0.1f, 0.2f)); }, 15,
         [](const Node* n) { return n->position() == Vec2(5, 5) + Vec2(0.1f, 0.2f); }},
        {"scale to", [] { return eng::ScaleTo::create(0.1f, 1.3f, 0.7f); }, 6,
         [](const Node* n) { return n->scale_x() == 1.3f && n->scale_y() == 0.7f; }},
        {"scale by", [] { return eng::ScaleBy::create(0.5f, 3); }, 30,
         [](const Node* n) { return n->scale_x() == 3 && n->scale_y() == 3; }},
        {"rotate to", [] { return eng::RotateTo::create(0.05f, -10); }, 3,
         [](const Node* n) { return n->rotation() == -10; }},
        {"rotate by", [] { return eng::RotateBy::create(6, 4320 + 33.3f); }, 360,
         [](const Node* n) { return n->rotation() == 4320 + 33.3f; }},
        {"fade to", [] { return eng::FadeTo::create(0.8f, 20); }, 48,
         [](const Node* n) { return n->opacity() == 20; }},
        {"fade out", [] { return eng::FadeOut::create(0.2f); }, 12,
         [](const Node* n) { return n->opacity() == 0; }},
        {"jump to", [] { return eng::JumpTo::create(0.8f, Vec2(200, 5), 90, 1); }, 48,
         [](const Node* n) { return n->position() == Vec2(200, 5); }},
        {"jump by, three hops", [] { return eng::JumpBy::create(0.5f, Vec2(-4, 0), 30, 3); }, 30,
         [](const Node* n) { return n->position() == Vec2(1, 5); }},
        {"bezier to",
         [] {
             return eng::BezierTo::create(0.5f, {Vec2(300, 40), Vec2(-50, 2), Vec2(280, 600)});
         },
         30, [](const Node* n) { return n->position() == Vec2(300, 40); }},
        {"sine-out move",
         [] { return eng::ActionEase::sine_out(eng::MoveTo::create(0.08f, Vec2(9.9f, 1.1f))); }, 5,
         [](const Node* n) { return n->position() == Vec2(9.9f, 1.1f); }},
        {"exponential-out rotate",
         [] { return eng::ActionEase::exponential_out(eng::RotateTo::create(0.8f, 180)); }, 48,
         [](const Node* n) { return n->rotation() == 180; }},
        {"rate in-out spawn",
         [] {
             return eng::ActionEase::ease_in_out(
                 eng::Spawn::create(eng::MoveTo::create(0.12f, Vec2(1, 2)),
                                    eng::ScaleTo::create(0.2f, 0.5f)),
                 2);
         },
         12, [](const Node* n) { return n->position() == Vec2(1, 2) && n->scale() == 0.5f; }},
        {"progress to", [] { return eng::ProgressTo::create(1, 73.5f); }, 60,
         [](const Node* n) { return static_cast<const Bar*>(n)->percentage() == 73.5f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bar* n = Bar::make();
        n->set_position(5, 5);
        scene()->add_child(n);
        n->run_action(c.make());
        tk::tick(c.ticks - 1);
        EXPECT_FALSE(c.landed(n)) << "ended a frame early";
        EXPECT_EQ(n->number_of_running_actions(), 1u);
        tk::tick();
        EXPECT_TRUE(c.landed(n));
        EXPECT_EQ(n->number_of_running_actions(), 0u);
        n->remove_from_parent();
    }
}

// A fade rounds its value as lround does, for every start and end: at an even spread of
// progresses, at the progresses (as floats) next to each value's crossing of a half (where the
// rounding turns), at the tiny and the last ones below 1, and at the overshoots and the NaN an
// ease may give.
TEST(FadeOpacity, RoundsAsLroundForEveryStartEndAndProgress) {
    const auto lround_fade = [](int start, int end, float t) {
        const double v = start + (double(end) - start) * t;
        return static_cast<uint8_t>(std::lround(v));
    };
    std::vector<float> special = {0.0f,
                                  -0.0f,
                                  1.0f,
                                  std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<float>::min(),
                                  1e-30f,
                                  1e-8f,
                                  std::nextafter(1.0f, 0.0f),
                                  std::nextafter(0.5f, 0.0f),
                                  0.5f,
                                  -0.25f,
                                  -1e-7f,
                                  1.3f,
                                  std::numeric_limits<float>::quiet_NaN()};
    constexpr int kSpread = 64;
    for (int i = 0; i <= kSpread; ++i) special.push_back(float(i) / kSpread);
    for (int start = 0; start < 256; ++start)
        for (int end = 0; end < 256; ++end) {
            std::vector<float> ts = special;
            const int lo = std::min(start, end);
            const int hi = std::max(start, end);
            for (int k = lo; k < hi; ++k) {
                const float half = float((k + 0.5 - start) / (double(end) - start));
                ts.push_back(std::nextafter(half, 0.0f));
                ts.push_back(half);
                ts.push_back(std::nextafter(half, 1.0f));
            }
            for (float t : ts) {
                const uint8_t got = eng::FadeTo::opacity_at(uint8_t(start), uint8_t(end), t);
                if (got != lround_fade(start, end, t))
                    FAIL() << "start " << start << " end " << end << " t " << t;
            }
        }
}

// A fade's step takes its own short way for progresses of a plain run and the library's rounding
// for the others (and the end for 1 or more): on a node it sets what opacity_at gives from the
// opacity the fade started on, for every kind of progress an ease or the walk hands it.
TEST_F(ActionTest, FadeStepSetsTheOpacityOfItsProgressOnEveryWay) {
    const float progresses[] = {0.0f,
                                -0.0f,
                                1e-30f,
                                0.25f,
                                0.5f,
                                std::nextafter(1.0f, 0.0f),
                                1.0f,
                                1.3f,
                                -0.25f,
                                -1e-7f,
                                7.5f,
                                -3.0f,
                                std::numeric_limits<float>::quiet_NaN()};
    const struct {
        uint8_t start;
        uint8_t end;
    } fades[] = {{255, 0}, {0, 255}, {40, 255}, {255, 40}, {128, 128}, {3, 250}, {200, 17}};
    for (const auto& f : fades) {
        Node* n = on_stage();
        n->set_opacity(f.start);
        eng::Retained<eng::FadeTo> fade(eng::FadeTo::create(1, f.end));
        fade->startWithTarget(n);
        for (float t : progresses) {
            n->set_opacity(77);  // the step's value, not what stood before
            fade->update(t);
            const uint8_t want = t >= 1 ? f.end : eng::FadeTo::opacity_at(f.start, f.end, t);
            EXPECT_EQ(int(n->opacity()), int(want))
                << "from " << int(f.start) << " to " << int(f.end) << " at " << t;
        }
        n->remove_from_parent();
    }
}

// A move of a class of its own along a path of its own (here a wave over the line).
class Wave : public eng::MoveBy {
public:
    static Wave* create(float duration, const Vec2& delta) {
        auto* wave = new Wave();
        wave->initWithDuration(duration, delta);
        wave->autorelease();
        return wave;
    }
    Wave* clone() const override { return create(duration(), delta_); }
    Wave* reverse() const override { return create(duration(), -delta_); }
    static Vec2 path(const Vec2& delta, float t) {
        return Vec2(delta.x * t, delta.y * t + 10 * t * (1 - t));
    }

protected:
    Vec2 path_at(float t) const override { return path(delta_, t); }
};

// The straight moves take their line on their own, a move of another class is asked for its
// path: at every progress each stands where its path runs from the start (and at 1 or more on
// its end), as the long way through the class's path gives it.
TEST_F(ActionTest, EveryMoveStandsOnItsOwnPathAtEveryProgress) {
    const Vec2 from(5, 7);
    const Vec2 delta(30, -12);
    const struct {
        const char* name;
        std::function<eng::MoveBy*()> make;
        std::function<Vec2(float)> path;
    } moves[] = {
        {"move by", [&] { return eng::MoveBy::create(1, delta); },
         [&](float t) { return delta * t; }},
        {"move to", [&] { return eng::MoveTo::create(1, from + delta); },
         [&](float t) { return delta * t; }},
        {"a move of its own", [&] { return Wave::create(1, delta); },
         [&](float t) { return Wave::path(delta, t); }},
        {"a clone of a move by", [&] { return eng::MoveBy::create(1, delta)->clone(); },
         [&](float t) { return delta * t; }},
        {"a clone of a move of its own", [&] { return Wave::create(1, delta)->clone(); },
         [&](float t) { return Wave::path(delta, t); }},
    };
    const float progresses[] = {0.0f,   0.1f, 0.25f, 0.5f, 0.75f, std::nextafter(1.0f, 0.0f),
                                -0.25f, 1.0f, 1.5f};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        Node* n = on_stage(from);
        eng::Retained<eng::MoveBy> move(m.make());
        move->startWithTarget(n);
        for (float t : progresses) {
            move->update(t);
            const Vec2 want = t >= 1 ? from + delta : from + m.path(t);
            EXPECT_EQ(n->position(), want) << "at " << t;
        }
        n->remove_from_parent();
    }
}

TEST_F(ActionTest, EaseCurvesStartAtZeroEndAtOneAndBendTheWayTheySay) {
    using C = eng::ActionEase::Curve;
    const struct {
        C curve;
        bool fast_start;  // ahead of linear at the first quarter
    } cases[] = {{C::kSineIn, false},      {C::kSineOut, true},  {C::kQuadraticIn, false},
                 {C::kQuadraticOut, true}, {C::kCubicIn, false}, {C::kExponentialOut, true},
                 {C::kRateIn, false},      {C::kRateOut, true},  {C::kSineInOut, false},
                 {C::kRateInOut, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.curve));
        EXPECT_EQ(eng::ActionEase::ease(c.curve, 2, 0), 0);
        EXPECT_EQ(eng::ActionEase::ease(c.curve, 2, 1), 1);
        EXPECT_EQ(eng::ActionEase::ease(c.curve, 2, 0.25) > 0.25, c.fast_start);
        double last = 0;
        for (int i = 1; i <= 20; ++i) {
            const double v = eng::ActionEase::ease(c.curve, 2, i / 20.0);
            EXPECT_GE(v, last);
            last = v;
        }
    }
}

TEST_F(ActionTest, StopByTagStopsEveryMatchAndNothingElse) {
    Node* n = on_stage();
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        auto* a = n->run_action(eng::Sequence::create(eng::DelayTime::create(0.1f),
                                                      eng::CallFunc::create([&] { ++calls; })));
        a->set_tag(30001);
    }
    n->run_action(eng::MoveBy::create(1, Vec2(60, 0)))->set_tag(40001);
    tk::tick(2);  // all started
    EXPECT_EQ(tk::action_names(n), (std::vector<std::string>{"Sequence#30001", "Sequence#30001",
                                                             "Sequence#30001", "MoveBy#40001"}));
    n->stop_all_actions_by_tag(30001);
    EXPECT_EQ(tk::action_names(n), (std::vector<std::string>{"MoveBy#40001"}));
    tk::tick(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(n->position(), Vec2(60, 0));
    n->stop_all_actions_by_tag(12345);  // no match: nothing happens
}

TEST_F(ActionTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    Node* n = Node::create();
    n->retain();
    n->run_action(eng::MoveTo::create(0.5f, Vec2(100, 0)));
    // A dialog starts its animation in init, before it is placed and added.
    n->set_position(50, 0);
    tk::tick(60);
    EXPECT_EQ(n->position(), Vec2(50, 0));
    EXPECT_EQ(tk::action_names(n), (std::vector<std::string>{"MoveTo"}));
    scene()->add_child(n);
    tk::tick(15);
    EXPECT_NEAR(n->position_x(), 75, 1e-3);  // started from where it stood when it entered
    // Off stage again (no clean-up): it waits where it is, and goes on when back.
    n->remove_from_parent(false);
    const Vec2 paused_at = n->position();
    tk::tick(30);
    EXPECT_EQ(n->position(), paused_at);
    scene()->add_child(n);
    tk::tick(15);
    EXPECT_EQ(n->position(), Vec2(100, 0));
    n->release();
}

TEST_F(ActionTest, ScheduledCallbacksOfAnOffStageNodeWaitToo) {
    Node* n = Node::create();
    n->retain();
    int runs = 0;
    n->schedule([&](float) { ++runs; }, 0.1f, "poll");
    tk::tick(30);
    EXPECT_EQ(runs, 0);
    scene()->add_child(n);
    tk::tick(30);
    EXPECT_EQ(runs, 5);
    n->remove_from_parent(true);  // clean-up removes it for good
    scene()->add_child(n);
    tk::tick(30);
    EXPECT_EQ(runs, 5);
    n->release();
}

TEST_F(ActionTest, ANodeFindsItsActionsAgainAfterTheyEndedOrItsNeighbourWent) {
    // Each node's actions are stepped in the order the nodes got their first running action; a
    // node whose actions all ended gets a new place at the end when it runs again.
    std::vector<std::string> heard;
    auto say = [&](const char* word) {
        return eng::CallFunc::create([&heard, word] { heard.push_back(word); });
    };
    Node* a = on_stage();
    Node* b = on_stage();
    a->run_action(say("a1"));
    b->run_action(eng::Sequence::create(eng::DelayTime::create(0.05f), say("b1")));
    tk::tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"a1"}));
    // Both end on the next tick but one: a's new place is after b's.
    a->run_action(eng::Sequence::create(eng::DelayTime::create(1.0f / 30), say("a2")));
    tk::tick(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2"}));

    // Stopped with nothing left, then run again: found and stepped once, after the others.
    heard.clear();
    a->run_action(eng::MoveBy::create(1, Vec2(1, 0)))->set_tag(7);
    b->run_action(say("b"));
    a->stop_all_actions_by_tag(7);
    EXPECT_EQ(a->number_of_running_actions(), 0u);
    a->run_action(say("a"));
    EXPECT_EQ(a->number_of_running_actions(), 1u);
    tk::tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));

    // A node released without clean-up leaves nothing behind, and a new node (which may take its
    // memory) starts with no actions of its own.
    int deaths = 0;
    Counted* gone = Counted::make(&deaths);
    gone->retain();
    gone->run_action(eng::MoveBy::create(1, Vec2(5, 0)));
    tk::tick();
    gone->release();
    EXPECT_EQ(deaths, 1);
    Node* fresh = on_stage();
    EXPECT_EQ(fresh->number_of_running_actions(), 0u);
    fresh->run_action(eng::MoveBy::create(0.1f, Vec2(0, 3)));
    tk::tick(7);
    EXPECT_EQ(fresh->position(), Vec2(0, 3));

    // Dropped by a reset of the manager, a node that lives on runs its next actions as usual.
    b->run_action(eng::MoveBy::create(1, Vec2(9, 0)));
    eng::Director::instance()->action_manager()->clear();
    EXPECT_EQ(b->number_of_running_actions(), 0u);
    b->run_action(eng::MoveBy::create(0.1f, Vec2(0, 4)));
    tk::tick(7);
    EXPECT_EQ(b->position(), Vec2(0, 4));

    // Several stop between two ticks and some run again before the next: those keep no place,
    // they come after the others in the order they ran again.
    heard.clear();
    Node* c = on_stage();
    Node* d = on_stage();
    for (Node* n : {a, b, c, d}) n->run_action(eng::MoveBy::create(1, Vec2(1, 0)))->set_tag(5);
    tk::tick();
    b->stop_all_actions_by_tag(5);
    a->stop_all_actions_by_tag(5);
    c->run_action(say("c"));  // beside its move, which goes on
    b->run_action(say("b"));
    a->run_action(say("a"));
    d->run_action(say("d"));
    tk::tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"c", "d", "b", "a"}));
    EXPECT_EQ(a->number_of_running_actions(), 0u);
    EXPECT_EQ(c->number_of_running_actions(), 1u);
}

TEST_F(ActionTest, ANodeRunningMoreActionsFromItsOwnStepsKeepsThemInOrder) {
    // A node's first actions are kept beside it and more go elsewhere: actions run from one of
    // its own steps, as the list grows past the first ones and while a neighbour stops, start at
    // the next tick, after the others, and the list closes up in order.
    std::vector<std::string> heard;
    auto say = [&](std::string word) {
        return eng::CallFunc::create([&heard, word] { heard.push_back(word); });
    };
    Node* n = on_stage();
    eng::Action* first = n->run_action(eng::MoveBy::create(1, Vec2(1, 0)));
    n->run_action(eng::CallFunc::create([&] {
        heard.push_back("grow");
        n->stop_action(first);
        for (const char* w : {"x", "y", "z"})
            n->run_action(eng::Sequence::create(eng::DelayTime::create(1.0f / 60), say(w)));
        n->run_action(eng::MoveBy::create(10, Vec2(0, 1)));  // stays on
    }));
    EXPECT_EQ(n->number_of_running_actions(), 2u);
    tk::tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"grow"}));
    EXPECT_EQ(n->number_of_running_actions(), 4u);
    tk::tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"grow", "x", "y", "z"}));
    EXPECT_EQ(n->number_of_running_actions(), 1u);
    // Back to one action, then more again: each still steps once a tick, in the order run.
    n->run_action(say("p"));
    n->run_action(say("q"));
    heard.clear();
    tk::tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(n->number_of_running_actions(), 1u);
    n->stop_all_actions();
    EXPECT_EQ(n->number_of_running_actions(), 0u);
    n->run_action(say("alone"));
    heard.clear();
    tk::tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"alone"}));
}

TEST_F(ActionTest, AnActionStoppedByAnEarlierNodesStepIsPassedByInThatTick) {
    // A node stepped first stops another node's running actions in the middle of the walk: the
    // emptied slots are passed by in that tick (whether the node ran one action or more), the
    // actions left step as usual, and an action run on it again steps from the next tick.
    for (const bool two_actions : {false, true}) {
        SCOPED_TRACE(two_actions ? "two actions" : "one action");
        Node* w = on_stage();
        Node* x = on_stage();
        int calls = 0;
        // w's entry comes first; its call comes in the second tick.
        w->run_action(
            eng::Sequence::create(eng::DelayTime::create(1.5f / 60), eng::CallFunc::create([&] {
                                      ++calls;
                                      x->stop_all_actions_by_tag(3);
                                  })));
        x->run_action(eng::MoveBy::create(1, Vec2(60, 0)))->set_tag(3);
        if (two_actions) x->run_action(eng::MoveBy::create(1, Vec2(0, 60)));
        tk::tick();  // every action starts; x moves by a sixtieth
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(x->position(), two_actions ? Vec2(1, 1) : Vec2(1, 0));
        tk::tick();  // w stops x's tagged move before x's turn
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(x->position(), two_actions ? Vec2(1, 2) : Vec2(1, 0));
        EXPECT_EQ(x->number_of_running_actions(), two_actions ? 1u : 0u);
        x->run_action(eng::MoveBy::create(1.0f / 60, Vec2(5, 0)));
        tk::tick();
        EXPECT_FLOAT_EQ(x->position().x, 6);
        EXPECT_FLOAT_EQ(x->position().y, two_actions ? 3 : 0);
        x->stop_all_actions();
        w->remove_from_parent();
        x->remove_from_parent();
    }
}

TEST_F(ActionTest, ANodeDestroyedByAnEarlierNodesStepIsPassedByInThatTick) {
    // A node taken off the stage without clean-up, and so destroyed, in the middle of the walk
    // by the step of a node stepped before it: its actions go without a call, its entry is
    // passed by in that tick (whether it ran one action or more) and the nodes after it step as
    // usual.
    for (const bool two_actions : {false, true}) {
        SCOPED_TRACE(two_actions ? "two actions" : "one action");
        int deaths = 0;
        Node* w = on_stage();
        Counted* x = Counted::make(&deaths);
        scene()->add_child(x);
        Node* after = on_stage();
        // w's entry comes first; its call comes in the second tick.
        w->run_action(
            eng::Sequence::create(eng::DelayTime::create(1.5f / 60),
                                  eng::CallFunc::create([x] { x->remove_from_parent(false); })));
        x->run_action(eng::MoveBy::create(1, Vec2(60, 0)));
        if (two_actions) x->run_action(eng::MoveBy::create(1, Vec2(0, 60)));
        after->run_action(eng::MoveBy::create(2.0f / 60, Vec2(0, 2)));
        tk::tick();  // every action starts
        EXPECT_EQ(deaths, 0);
        tk::tick();
        EXPECT_EQ(deaths, 1);
        EXPECT_FLOAT_EQ(after->position().y, 2);
        EXPECT_EQ(after->number_of_running_actions(), 0u);
        w->remove_from_parent();
        after->remove_from_parent();
    }
}

TEST_F(ActionTest, ACallbackThatRemovesItsOwnNodeIsSafe) {
    int deaths = 0;
    bool after = false;
    Counted* n = Counted::make(&deaths);
    scene()->add_child(n);
    n->run_action(eng::Sequence::create(eng::DelayTime::create(0.1f),
                                        eng::CallFunc::create([n] { n->remove_from_parent(); }),
                                        eng::CallFunc::create([&] { after = true; })));
    n->run_action(eng::MoveBy::create(1, Vec2(1, 1)));
    tk::tick(6);
    // The node left with clean-up: the rest of its actions are gone, and it is freed once the
    // tick is over.
    EXPECT_FALSE(after);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene()->child_count(), 0u);
    tk::tick(10);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActionTest, RemoveSelfEndsAFlight) {
    int deaths = 0;
    Counted* coin = Counted::make(&deaths);
    scene()->add_child(coin);
    coin->run_action(eng::Sequence::create(eng::MoveTo::create(0.5f, Vec2(10, 10)),
                                           eng::DelayTime::create(0.1f),
                                           eng::RemoveSelf::create()));
    tk::tick(35);
    EXPECT_EQ(deaths, 0);
    tk::tick();
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Node* n = on_stage();
    int calls = 0;
    n->run_action(
        eng::Repeat::create(eng::Sequence::create(eng::MoveBy::create(0.1f, Vec2(2, 0)),
                                                  eng::CallFunc::create([&] { ++calls; })),
                            3));
    tk::tick(17);
    EXPECT_EQ(calls, 2);
    tk::tick();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->position(), Vec2(6, 0));
    tk::tick(30);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTest, RepeatForeverCarriesTheOvershootIntoTheNextRound) {
    Node* n = on_stage();
    int calls = 0;
    n->run_action(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(0.25f), eng::CallFunc::create([&] { ++calls; }))));
    tk::tick(60);
    EXPECT_EQ(calls, 4);
    tk::tick(600);
    EXPECT_EQ(calls, 44);
    EXPECT_EQ(n->number_of_running_actions(), 1u);
}

// A repeat for ever's rounds stepped by hand: the action's step, then, for each round that
// ended, a fresh start and a step by the time left over (none for a round of no duration).
void step_rounds_by_hand(eng::ActionInterval* inner, Node* target, float dt) {
    inner->step(dt);
    for (int rounds = 0; inner->is_done() && rounds < 1000; ++rounds) {
        const double over = inner->elapsed() - inner->duration();
        inner->stop();
        inner->startWithTarget(target);
        if (inner->duration() <= eng::FiniteTimeAction::kTimeTolerance ||
            over <= eng::FiniteTimeAction::kTimeTolerance)
            break;
        inner->step(static_cast<float>(over));
    }
}

// The action walk steps a repeat for ever by a short way of its own: tick by tick it must give
// what its rounds stepped by hand give for the same frame times, the odd ones a walk may be
// handed among them (none, below zero, not a number, several rounds at once), for a pulse, a
// blink, a round with a callback, a round of no duration, and whether it runs alone on its
// node or beside another action (a turn, which changes none of what the rounds change).
TEST_F(ActionTest, TheWalksStepOfARepeatForeverIsItsRoundsSteppedByHand) {
    struct Case {
        const char* what;
        eng::ActionInterval* (*make)(int* calls);
    };
    const Case cases[] = {
        {"a move there and back",
         [](int*) -> eng::ActionInterval* {
             return eng::Sequence::create(eng::MoveBy::create(0.1f, Vec2(3, 1)),
                                          eng::MoveBy::create(0.05f, Vec2(-3, -1)));
         }},
        {"a fade down and up",
         [](int*) -> eng::ActionInterval* {
             return eng::Sequence::create(eng::FadeTo::create(0.2f, 40),
                                          eng::FadeTo::create(0.2f, 255));
         }},
        {"a move alone",
         [](int*) -> eng::ActionInterval* { return eng::MoveBy::create(0.07f, Vec2(1, 2)); }},
        {"a wait and a call",
         [](int* calls) -> eng::ActionInterval* {
             return eng::Sequence::create(eng::DelayTime::create(0.25f),
                                          eng::CallFunc::create([calls] { ++*calls; }));
         }},
        {"a call alone, a round of no duration",
         [](int* calls) -> eng::ActionInterval* {
             return eng::Sequence::create(eng::CallFunc::create([calls] { ++*calls; }));
         }},
    };
    const float frames[] = {1.0f / 60, 0.0f, -0.0f,         1.0f / 60, -1.0f,    0.05f,
                            0.5f,      0.2f, std::nanf(""), 1.0f / 60, 1.0f / 30};
    for (bool beside : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (beside ? ", beside a turn" : ", alone"));
            int walked_calls = 0;
            int own_calls = 0;
            Node* walked = on_stage(Vec2(5, 5));
            Node* own = on_stage(Vec2(5, 5));
            walked->run_action(eng::RepeatForever::create(c.make(&walked_calls)));
            eng::Retained<eng::ActionInterval> inner(c.make(&own_calls));
            if (beside) {
                walked->run_action(eng::RotateBy::create(2, 90));
                own->run_action(eng::RotateBy::create(2, 90));
            }
            tk::tick();  // the walk starts its actions
            inner->startWithTarget(own);
            step_rounds_by_hand(inner.get(), own, 1.0f / 60);
            for (int round = 0; round < 6; ++round)
                for (float dt : frames) {
                    SCOPED_TRACE(dt);
                    eng::Director::instance()->action_manager()->update(dt);
                    step_rounds_by_hand(inner.get(), own, dt);
                    EXPECT_EQ(walked->position(), own->position());
                    EXPECT_EQ(walked->opacity(), own->opacity());
                    EXPECT_EQ(walked->rotation(), own->rotation());
                    EXPECT_EQ(walked_calls, own_calls);
                }
            inner->stop();
            walked->remove_from_parent();
            own->remove_from_parent();
        }
    }
}

// A round's callback may take the node off the stage and drop its actions, the repeat for ever
// among them, in the middle of its step: the node goes once the tick is over, and no later
// round runs.
TEST_F(ActionTest, ARepeatForeverWhoseRoundRemovesItsNodeEndsWithIt) {
    int deaths = 0;
    int calls = 0;
    Counted* n = Counted::make(&deaths);
    scene()->add_child(n);
    n->run_action(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(0.05f), eng::CallFunc::create([n, &calls] {
                                  ++calls;
                                  n->remove_from_parent();
                              }))));
    tk::tick();
    eng::Director::instance()->tick(0.5);  // ten rounds' time at once
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deaths, 1);
    tk::tick(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart) {
    Node* n = on_stage();
    bool done = false;
    n->run_action(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(0.1f, Vec2(5, 5)), eng::RotateBy::create(0.3f, 90)),
        eng::CallFunc::create([&] { done = true; })));
    tk::tick(6);
    EXPECT_EQ(n->position(), Vec2(5, 5));
    EXPECT_FALSE(done);
    tk::tick(12);
    EXPECT_TRUE(done);
    EXPECT_EQ(n->rotation(), 90);
}

TEST_F(ActionTest, RelativeMovesSideBySideAddUp) {
    Node* n = on_stage(Vec2(10, 10));
    n->run_action(eng::MoveBy::create(0.5f, Vec2(30, 0)));
    n->run_action(eng::MoveBy::create(0.25f, Vec2(0, -8)));
    tk::tick(30);
    EXPECT_NEAR(n->position_x(), 40, 1e-4);
    EXPECT_NEAR(n->position_y(), 2, 1e-4);
}

TEST_F(ActionTest, JumpLiftsBetweenHopsAndTouchesGroundBetweenThem) {
    Node* n = on_stage();
    n->run_action(eng::JumpBy::create(1, Vec2(0, 0), 40, 2));
    tk::tick(15);  // middle of the first hop
    EXPECT_NEAR(n->position_y(), 40, 1e-3);
    tk::tick(15);  // between hops
    EXPECT_NEAR(n->position_y(), 0, 1e-3);
}

TEST_F(ActionTest, ReversedSequencesUndoTheirMoves) {
    Node* n = on_stage(Vec2(1, 1));
    auto* go = eng::Sequence::create(eng::MoveBy::create(0.1f, Vec2(10, 0)),
                                     eng::JumpBy::create(0.1f, Vec2(0, 5), 3, 1),
                                     eng::ScaleBy::create(0.1f, 2));
    n->run_action(eng::Sequence::create(go, go->reverse()));
    tk::tick(36);
    EXPECT_EQ(n->position(), Vec2(1, 1));
    EXPECT_EQ(n->scale(), 1);
    EXPECT_EQ(eng::MoveTo::create(1, Vec2())->reverse(), nullptr);
}

TEST_F(ActionTest, ShowAndHideInASequence) {
    Node* n = on_stage();
    n->set_visible(false);
    n->run_action(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::Show::create(),
                                        eng::DelayTime::create(0.1f), eng::Hide::create()));
    tk::tick(6);
    EXPECT_TRUE(n->visible());
    tk::tick(6);
    EXPECT_FALSE(n->visible());
}

// An action class of the kind the game derives: only the hooks are overridden.
class Probe : public eng::ActionInterval {
public:
    static Probe* make(float d, std::vector<float>* seen, int* starts) {
        auto* p = new Probe();
        p->initWithDuration(d);
        p->seen_ = seen;
        p->starts_ = starts;
        p->autorelease();
        return p;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++*starts_;
    }
    void update(float t) override { seen_->push_back(t); }
    Probe* clone() const override { return make(duration(), seen_, starts_); }
    Probe* reverse() const override { return nullptr; }
    std::string type_name() const override { return "Probe"; }

private:
    std::vector<float>* seen_ = nullptr;
    int* starts_ = nullptr;
};

TEST_F(ActionTest, ADerivedIntervalActionGetsOneStartAndProgressUpToOne) {
    Node* n = on_stage();
    std::vector<float> seen;
    int starts = 0;
    n->run_action(Probe::make(0.05f, &seen, &starts));
    EXPECT_EQ(starts, 0);  // starts at its first step
    tk::tick(5);
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 1.0f / 3, 1e-4);
    EXPECT_EQ(seen[2], 1.0f);
    // As a part of a sequence it is reversed to null, and the sequence with it.
    EXPECT_EQ(eng::Sequence::create(Probe::make(1, &seen, &starts))->reverse(), nullptr);
}

TEST_F(ActionTest, FrameAnimationShowsEachFrameForItsDelay) {
    for (const char* f : {"coin_0.png", "coin_1.png", "coin_2.png"})
        eng::SpriteFrameCache::add(f, "tex/coin.png", eng::Rect(0, 0, 32, 32));
    eng::Sprite* coin = eng::Sprite::create_with_sprite_frame_name("coin_0.png");
    scene()->add_child(coin);
    std::vector<std::string> shown;
    coin->run_action(eng::RepeatForever::create(
        eng::Animate::create({"coin_1.png", "coin_2.png", "coin_0.png"}, 0.05f)));
    for (int i = 0; i < 10; ++i) {
        tk::tick();
        shown.push_back(coin->sprite_frame_name().substr(5, 1));
    }
    // Frame k shows from k x 0.05 s on; the round ends at 0.15 s and the next begins.
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "1", "2", "2", "2", "0", "0", "0", "0", "1"}));
}

TEST_F(ActionTest, FrameAnimationKeepsTheFramesItWasMadeWith) {
    for (const char* f : {"coin_0.png", "coin_1.png", "coin_2.png", "coin_3.png"})
        eng::SpriteFrameCache::add(f, "tex/coin.png", eng::Rect(0, 0, 32, 32));
    // The frames a sprite shows, tick by tick, while the action plays.
    auto play = [&](eng::Action* action) {
        eng::Sprite* coin = eng::Sprite::create_with_sprite_frame_name("coin_0.png");
        scene()->add_child(coin);
        coin->run_action(action);
        std::string shown;
        for (int i = 0; i < 10; ++i) {
            tk::tick();
            shown += coin->sprite_frame_name().substr(5, 1);
        }
        coin->remove_from_parent(true);
        return shown;
    };
    // Changed, cleared or released after the actions were made: they play what it held then.
    auto animation = std::make_unique<eng::Animation>();
    animation->frames = std::vector<std::string>{"coin_1.png", "coin_2.png"};
    animation->delay_per_frame = 0.05f;
    eng::Animate* first = eng::Animate::create(*animation);
    eng::Animate* reversed = first->reverse();
    eng::Animate* cloned = first->clone();
    animation->frames.push_back("coin_3.png");
    eng::Animate* longer = eng::Animate::create(*animation);
    eng::Animation copy = *animation;
    animation->frames.clear();
    animation.reset();
    copy.frames.push_back("coin_0.png");
    EXPECT_EQ(first->animation().frames, (std::vector<std::string>{"coin_1.png", "coin_2.png"}));
    EXPECT_EQ(longer->animation().frames.size(), 3u);
    EXPECT_EQ(copy.frames.size(), 4u);
    const struct {
        const char* name;
        eng::Action* action;
        const char* shown;
    } cases[] = {
        {"made first", first, "1122222222"},
        {"its reverse", reversed, "2211111111"},
        {"its clone", cloned, "1122222222"},
        {"made after a frame was added", longer, "1122233333"},
        {"made from a copy changed later", eng::Animate::create(copy), "1122233300"},
    };
    for (const auto& c : cases) c.action->retain();  // made before the ticks drain the pool
    for (const auto& c : cases) {
        EXPECT_EQ(play(c.action), c.shown) << c.name;
        c.action->release();
    }
}

TEST_F(ActionTest, StoppingSeveralTagsStopsThemAsACallPerTagWould) {
    // Each stop shows in the order its sequence's last part hears it; a table of running orders
    // and tag lists, played once with a call per tag and once with the call for all of them.
    struct Heard : eng::ActionInterval {
        std::vector<std::string>* log = nullptr;
        std::string name;
        static Heard* make(std::vector<std::string>* log, std::string name) {
            auto* h = new Heard();
            h->log = log;
            h->name = std::move(name);
            h->initWithDuration(10);
            h->autorelease();
            return h;
        }
        void stop() override {
            log->push_back(name);
            eng::ActionInterval::stop();
        }
        void update(float) override {}
        Heard* clone() const override { return make(log, name); }
        Heard* reverse() const override { return clone(); }
        std::string type_name() const override { return "Heard"; }
    };
    const struct {
        std::vector<int> running;
        std::vector<int> tags;
    } cases[] = {
        {{1, 2, 3}, {1, 2}},
        {{2, 1, 3, 1, 2}, {1, 2}},
        {{3, 2, 1}, {1, 2, 3}},
        {{1, 5, 1}, {5, 5, 1}},
        {{4, 4}, {}},
        {{4, 4}, {7}},
        {{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1}, {2, 1}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> logs[2];
        std::vector<std::string> left[2];
        for (int way = 0; way < 2; ++way) {
            Node* n = on_stage();
            for (size_t i = 0; i < c.running.size(); ++i) {
                const std::string name = std::to_string(c.running[i]) + "." + std::to_string(i);
                n->run_action(Heard::make(&logs[way], name))->set_tag(c.running[i]);
            }
            tk::tick();  // all started
            if (way == 0) {
                for (int tag : c.tags) n->stop_all_actions_by_tag(tag);
            } else {
                n->stop_all_actions_by_tags(c.tags);
            }
            left[way] = tk::action_names(n);
            n->stop_all_actions();
            logs[way].push_back("|");
        }
        EXPECT_EQ(logs[1], logs[0]) << testing::PrintToString(c.running);
        EXPECT_EQ(left[1], left[0]) << testing::PrintToString(c.running);
    }
    // The order itself, for the second case: tag 1's in running order, then tag 2's.
    std::vector<std::string> log;
    Node* n = on_stage();
    int i = 0;
    for (int tag : {2, 1, 3, 1, 2})
        n->run_action(Heard::make(&log, std::to_string(i++)))->set_tag(tag);
    tk::tick();
    n->stop_all_actions_by_tags({1, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"1", "3", "0", "4"}));
    EXPECT_EQ(n->number_of_running_actions(), 1u);
    n->stop_all_actions();  // before the log goes
}

TEST_F(ActionTest, StopAllActionsLeavesTheNodeWhereItWas) {
    Node* n = on_stage();
    n->run_action(eng::MoveBy::create(1, Vec2(60, 0)));
    tk::tick(30);
    n->stop_all_actions();
    const Vec2 stopped_at = n->position();
    EXPECT_NEAR(stopped_at.x, 30, 1e-3);
    tk::tick(30);
    EXPECT_EQ(n->position(), stopped_at);
    EXPECT_TRUE(tk::action_names(n).empty());
}

}  // namespace
