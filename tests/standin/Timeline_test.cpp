#include "engine/Timeline.h"

#include "engine/ActionManager.h"
#include "engine/AssetPolicy.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/LayoutLoader.h"
#include "engine/MoveBy.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "standin/OwnAssets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using eng::LayoutLoader;
using eng::Node;
using eng::Timeline;
using eng::Vec2;

// Layouts written into the test's own asset folder.
class TimelineTest : public tk::OwnAssets {
protected:
    // A layout with `frames` frames and a node "box" moving from (0, 0) at frame 0 to (100, 50)
    // at frame 20, hidden from frame 10 on.
    void put_movie(int frames) {
        put("csb/movie.csb", R"({"name": "movie", "frames": )" + std::to_string(frames) +
                                 R"(, "children": [{"name": "box"}],
               "timeline": {"box": [{"frame": 0, "pos": [0, 0], "visible": true},
                                    {"frame": 10, "visible": false},
                                    {"frame": 20, "pos": [100, 50]}]}})");
    }
    // The movie on stage with its timeline run on it, counting last-frame calls.
    Timeline* start(int* calls) {
        Node* root = LayoutLoader::create_node("csb/movie.csb");
        EXPECT_NE(root, nullptr);
        scene()->add_child(root);
        Timeline* t = LayoutLoader::create_timeline("csb/movie.csb");
        EXPECT_NE(t, nullptr);
        root->run_action(t);
        t->set_last_frame_callback([calls] { ++*calls; });
        return t;
    }
};

TEST_F(TimelineTest, PlaysAtSixtyFramesPerSecondWithTheLastFrameCallbackOncePerEndOrWrap) {
    struct Case {
        const char* what;
        int start, end;
        bool loop;
        int ticks;
        int frame;  // current frame after the ticks
        int calls;  // last-frame callbacks so far
        bool playing;
    };
    const Case cases[] = {
        {"once, one tick short of the end", 0, -1, false, 59, 59, 0, true},
        {"once, at the end", 0, -1, false, 60, 60, 1, false},
        {"once, long after the end", 0, -1, false, 200, 60, 1, false},
        {"once from a later frame", 45, -1, false, 15, 60, 1, false},
        {"range once, inside", 20, 50, false, 29, 49, 0, true},
        {"range once, at its end", 20, 50, false, 30, 50, 1, false},
        {"end past the last frame means the last", 0, 500, false, 60, 60, 1, false},
        {"start past the end starts at the end", 90, -1, false, 1, 60, 1, false},
        {"loop, before the first wrap", 0, -1, true, 59, 59, 0, true},
        {"loop, three wraps", 0, -1, true, 180, 0, 3, true},
        {"loop of a range, two wraps and a bit", 10, 40, true, 65, 15, 2, true},
    };
    put_movie(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        Timeline* t = start(&calls);
        t->play(c.start, c.end, c.loop);
        tk::tick(c.ticks);
        EXPECT_EQ(t->current_frame(), c.frame);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(t->playing(), c.playing);
        scene()->remove_all_children();
    }
}

TEST_F(TimelineTest, PauseAtStopsOnTheFrameWithItsKeyFramesAppliedAndResumeGoesOn) {
    put_movie(60);
    int calls = 0;
    Timeline* t = start(&calls);
    t->play(0, false);
    tk::tick(1);  // the action starts on the node
    t->pause_at(5);
    Node* box = tk::find("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->position(), Vec2(25, 12.5f));  // linear between frames 0 and 20
    EXPECT_TRUE(box->visible());
    tk::tick(30);
    EXPECT_EQ(t->current_frame(), 5);
    EXPECT_FALSE(t->playing());

    t->pause_at(15);
    EXPECT_EQ(box->position(), Vec2(75, 37.5f));
    EXPECT_FALSE(box->visible());  // visibility steps at its key, it does not fade
    t->resume();
    tk::tick(45);
    EXPECT_EQ(t->current_frame(), 60);
    EXPECT_EQ(box->position(), Vec2(100, 50));  // the last key holds after it
    EXPECT_EQ(calls, 1);
}

// A timeline's speed scales the frames each tick adds (none below 0), a copy plays on at its
// original's speed from its frame, and the track's node follows the node the copy runs on.
TEST_F(TimelineTest, TimeSpeedScalesTheFramesATickAddsAndACopyKeepsItOnItsOwnNode) {
    struct Case {
        const char* what;
        float speed;
        int ticks;
        int frame;  // current frame after the ticks; the box moves 5 a frame up to frame 20
    };
    const Case cases[] = {
        {"half speed", 0.5f, 30, 15},           {"one and a half", 1.5f, 10, 15},
        {"more than twice", 2.25f, 8, 18},      {"standing still", 0, 40, 0},
        {"below zero stands still", -3, 40, 0}, {"fast runs into the end", 4, 30, 60},
    };
    put_movie(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        Timeline* t = start(&calls);
        t->set_time_speed(c.speed);
        t->play(0, false);
        tk::tick(c.ticks);
        EXPECT_EQ(t->current_frame(), c.frame);
        Node* box = tk::find("box");
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->position().x, 5.0f * float(std::min(c.frame, 20)));

        // The copy goes on from the same frame at the same speed, on a second movie.
        Node* other = LayoutLoader::create_node("csb/movie.csb");
        ASSERT_NE(other, nullptr);
        scene()->add_child(other);
        Node* other_box = other->child_by_name("box");
        ASSERT_NE(other_box, nullptr);
        Timeline* copy = t->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_FLOAT_EQ(copy->time_speed(), t->time_speed());
        other->run_action(copy);
        tk::tick(2);
        const int expected = std::min(60, c.frame + int(2 * std::max(0.0f, c.speed)));
        EXPECT_EQ(copy->current_frame(), expected);
        EXPECT_FLOAT_EQ(other_box->position().x, 5.0f * float(std::min(expected, 20)));
        scene()->remove_all_children();
    }
}

// The timeline keeps the nodes its tracks drive between ticks: a node renamed, added deeper
// down, removed and freed, or named again must be found (or no longer found) at the next tick.
TEST_F(TimelineTest, TracksFollowTheNodesUnderTheLayoutAsTheyAreRenamedAddedAndRemoved) {
    put_movie(60);
    int calls = 0;
    Timeline* t = start(&calls);
    Node* root = tk::find("movie");
    Node* box = tk::find("box");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(box, nullptr);
    auto x_at = [](int frame) { return 5.0f * static_cast<float>(frame); };  // 100 over 20 frames
    t->play(0, false);
    tk::tick(4);
    EXPECT_FLOAT_EQ(box->position_x(), x_at(t->current_frame()));

    box->set_name("old");
    const float left_at = box->position_x();
    tk::tick(2);
    EXPECT_FLOAT_EQ(box->position_x(), left_at);  // no track has its name now

    Node* holder = Node::create();
    root->add_child(holder);
    Node* deep = Node::create();
    holder->add_child(deep);
    tk::tick(1);
    EXPECT_EQ(deep->position_x(), 0);
    deep->set_name("box");
    tk::tick(2);
    EXPECT_FLOAT_EQ(deep->position_x(), x_at(t->current_frame()));

    holder->remove_from_parent();  // freed with the node under it: the track finds nothing
    tk::tick(2);
    box->set_name("box");
    tk::tick(2);
    EXPECT_FLOAT_EQ(box->position_x(), x_at(t->current_frame()));

    // The old box removed and freed: a new node with its name takes the track over.
    Node* first = Node::create();
    first->set_name("box");
    root->remove_child(box);
    root->add_child(first);
    tk::tick(1);
    EXPECT_FLOAT_EQ(first->position_x(), x_at(t->current_frame()));
}

TEST_F(TimelineTest, EachTrackTakesTheFirstNodeOfItsNameDepthFirstWithTheRootFirst) {
    // "a" lies deep in the first branch and right under the root in a later one; "b" is the
    // root's own name and a child's; "c" is in the later branch only; "z" names no node. With
    // tracks for names no node bears added, the same holds for a timeline of many tracks, and
    // for a timeline of each track alone (one name sought, a walk of its own).
    const std::string all_tracks = R"("a": [{"frame": 0, "pos": [1, 0]}],
        "b": [{"frame": 0, "pos": [2, 0]}], "c": [{"frame": 0, "pos": [3, 0]}],
        "z": [{"frame": 0, "pos": [4, 0]}], "one": [{"frame": 0, "rot": 5}],
        "two": [{"frame": 0, "rot": 6}])";
    struct Timelines {
        std::string what;
        std::string tracks;
        std::string only;  // the one track's name, or "" for all the tracks
    };
    std::vector<Timelines> timelines;
    for (int unused_tracks : {0, 12}) {
        std::string more;
        for (int i = 0; i < unused_tracks; ++i)
            more += R"(, "none)" + std::to_string(i) + R"(": [{"frame": 0, "pos": [9, 9]}])";
        timelines.push_back({std::to_string(unused_tracks), all_tracks + more, ""});
    }
    const std::pair<const char*, const char*> alone[] = {
        {"a", R"([{"frame": 0, "pos": [1, 0]}])"}, {"b", R"([{"frame": 0, "pos": [2, 0]}])"},
        {"c", R"([{"frame": 0, "pos": [3, 0]}])"}, {"z", R"([{"frame": 0, "pos": [4, 0]}])"},
        {"one", R"([{"frame": 0, "rot": 5}])"},    {"two", R"([{"frame": 0, "rot": 6}])"}};
    for (const auto& track : alone)
        timelines.push_back({std::string("alone ") + track.first,
                             "\"" + std::string(track.first) + "\": " + track.second, track.first});
    // Which track each value below comes from.
    auto track_of = [](float x, float rotation) {
        if (x == 1) return "a";
        if (x == 2) return "b";
        if (x == 3) return "c";
        if (rotation == 5) return "one";
        return rotation == 6 ? "two" : "";
    };
    for (const Timelines& timeline : timelines) {
        SCOPED_TRACE(timeline.what);
        const std::string file = "csb/names_" + timeline.what + ".csb";
        put(file, R"({"name": "b", "frames": 10,
            "children": [{"name": "one", "children": [{"name": "two",
                                                       "children": [{"name": "a"}]}]},
                         {"name": "a"}, {"name": "b"}, {"name": "three",
                                                        "children": [{"name": "c"}]}],
            "timeline": {)" +
                      timeline.tracks + "}}");
        Node* root = LayoutLoader::create_node(file);
        ASSERT_NE(root, nullptr);
        scene()->add_child(root);
        Timeline* t = LayoutLoader::create_timeline(file);
        ASSERT_NE(t, nullptr);
        root->run_action(t);
        tk::tick();
        Node* one = root->child_by_name("one");
        ASSERT_NE(one, nullptr);
        Node* two = one->child_by_name("two");
        ASSERT_NE(two, nullptr);
        const struct {
            const Node* node;
            float x;
            float rotation;
        } cases[] = {
            {root, 2, 0},
            {one, 0, 5},
            {two, 0, 6},
            {two->child_by_name("a"), 1, 0},
            {root->child_by_name("a"), 0, 0},
            {root->children()[2], 0, 0},  // the second "b"
            {root->child_by_name("three")->child_by_name("c"), 3, 0},
        };
        for (const auto& c : cases) {
            ASSERT_NE(c.node, nullptr);
            SCOPED_TRACE(c.node->name());
            const bool set = timeline.only.empty() || timeline.only == track_of(c.x, c.rotation);
            EXPECT_EQ(c.node->position_x(), set ? c.x : 0);
            EXPECT_EQ(c.node->rotation(), set ? c.rotation : 0);
        }
        root->remove_from_parent();
    }
}

// The keys around a frame are kept between frames: a frame that jumps back or forth over keys
// must still mix between the right ones.
TEST_F(TimelineTest, FramesVisitedOutOfOrderMixBetweenTheirOwnKeys) {
    struct Case {
        int frame;
        Vec2 position;
        bool visible;
    };
    const Case cases[] = {{15, {75, 37.5f}, false}, {5, {25, 12.5f}, true}, {20, {100, 50}, false},
                          {0, {0, 0}, true},        {12, {60, 30}, false},  {9, {45, 22.5f}, true}};
    put_movie(60);
    int calls = 0;
    Timeline* t = start(&calls);
    tk::tick(1);  // the action starts on the node
    Node* box = tk::find("box");
    ASSERT_NE(box, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        t->pause_at(c.frame);
        EXPECT_EQ(box->position(), c.position);
        EXPECT_EQ(box->visible(), c.visible);
    }
}

TEST_F(TimelineTest, EachSettingStartsAtItsFirstKeyAndOpacityRoundsHalvesUpWithinItsRange) {
    // "dim" fades 0 -> 3 over frames 0..2 (1.5 at frame 1), then to 300 (past the top) at frame 4
    // and -5 (below 0) at frame 6. "late" is scaled from frame 2 and turned from frame 4 only.
    put("csb/keys.csb", R"({"name": "keys", "frames": 8,
        "children": [{"name": "dim"}, {"name": "late"}],
        "timeline": {"dim": [{"frame": 0, "opacity": 0}, {"frame": 2, "opacity": 3},
                             {"frame": 4, "opacity": 300}, {"frame": 6, "opacity": -5}],
                     "late": [{"frame": 2, "scale": [2, 4]}, {"frame": 4, "rot": 90},
                              {"frame": 6, "scale": [4, 8], "rot": 180, "opacity": 10}]}})");
    Node* root = LayoutLoader::create_node("csb/keys.csb");
    scene()->add_child(root);
    Timeline* t = LayoutLoader::create_timeline("csb/keys.csb");
    root->run_action(t);
    tk::tick();
    Node* dim = tk::find("dim");
    Node* late = tk::find("late");
    ASSERT_NE(dim, nullptr);
    ASSERT_NE(late, nullptr);
    struct Case {
        int frame;
        int opacity;
        Vec2 late_scale;
        float late_rotation;
    };
    // Before a setting's first key the node keeps what it had (scale 1, rotation 7, opacity 99).
    const Case cases[] = {{0, 0, {1, 1}, 7},      {1, 2, {1, 1}, 7},    {2, 3, {2, 4}, 7},
                          {3, 152, {2.5f, 5}, 7}, {4, 255, {3, 6}, 90}, {5, 148, {3.5f, 7}, 135},
                          {6, 0, {4, 8}, 180},    {7, 0, {4, 8}, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        late->setScale(1);
        late->set_rotation(7);
        late->set_opacity(99);
        t->pause_at(c.frame);
        EXPECT_EQ(dim->opacity(), c.opacity);
        EXPECT_EQ(Vec2(late->scale_x(), late->scale_y()), c.late_scale);
        EXPECT_EQ(late->rotation(), c.late_rotation);
        EXPECT_EQ(late->opacity(), c.frame >= 6 ? 10 : 99);
    }
}

// A playing timeline keeps each setting's segment between ticks and mixes from it: every frame,
// across keys and a loop's wrap, must give exactly what the keys themselves mix to,
// a + (b - a) * t, including values a float cannot hold exactly.
TEST_F(TimelineTest, PlayedFramesMixExactlyAsTheirKeysAcrossKeysAndWraps) {
    put("csb/odd.csb", R"({"name": "odd", "frames": 9, "children": [{"name": "odd"}],
        "timeline": {"odd": [{"frame": 0, "pos": [0.1, -3.3], "scale": 0.7, "rot": 33.3},
                             {"frame": 3, "pos": [10000000.5, 0.7], "opacity": 17},
                             {"frame": 7, "scale": [1.1, -0.3], "rot": -0.0, "opacity": 251},
                             {"frame": 9, "pos": [-0.1, 1e-39]}]}})");
    Node* root = LayoutLoader::create_node("csb/odd.csb");
    scene()->add_child(root);
    Timeline* t = LayoutLoader::create_timeline("csb/odd.csb");
    root->run_action(t);
    tk::tick();
    Node* odd = tk::find("odd");
    ASSERT_NE(odd, nullptr);
    // The value between keys (fa, a) and (fb, b) at a frame, in the mix's own order of sums.
    auto mix = [](int fa, float a, int fb, float b, int frame) {
        return static_cast<float>(a + (b - a) * ((double(frame) - fa) / (double(fb) - fa)));
    };
    auto expected_at = [&](int f) {
        struct {
            Vec2 position, scale;
            float rotation;
            int opacity;
        } v{};
        v.position = f < 3 ? Vec2(mix(0, 0.1f, 3, 10000000.5f, f), mix(0, -3.3f, 3, 0.7f, f))
                           : Vec2(mix(3, 10000000.5f, 9, -0.1f, f), mix(3, 0.7f, 9, 1e-39f, f));
        v.scale =
            f < 7 ? Vec2(mix(0, 0.7f, 7, 1.1f, f), mix(0, 0.7f, 7, -0.3f, f)) : Vec2(1.1f, -0.3f);
        v.rotation = f < 7 ? mix(0, 33.3f, 7, -0.0f, f) : -0.0f;
        const float fade = f < 7 ? mix(3, 17, 7, 251, f) : 251;
        v.opacity = f < 3 ? -1 : static_cast<int>(double(fade) + 0.5);
        return v;
    };
    // Before its first key opacity is left as it was: 99 at first, the last frame's after a wrap.
    odd->set_opacity(99);
    int kept_opacity = 99;
    t->play(0, true);
    for (int tick = 0; tick < 20; ++tick) {
        const int f = t->current_frame();
        SCOPED_TRACE(f);
        const auto v = expected_at(f);
        // Bit for bit: the floats compared as they are stored.
        EXPECT_EQ(std::memcmp(&odd->position(), &v.position, sizeof(Vec2)), 0);
        EXPECT_EQ(odd->scale_x(), v.scale.x);
        EXPECT_EQ(odd->scale_y(), v.scale.y);
        EXPECT_EQ(std::signbit(odd->rotation()), std::signbit(v.rotation));
        EXPECT_EQ(odd->rotation(), v.rotation);
        if (v.opacity >= 0) kept_opacity = v.opacity;
        EXPECT_EQ(odd->opacity(), kept_opacity);
        tk::tick();
    }
}

// A layout's frames are worked out once when it is read; a layout too long for that mixes its
// frames as it plays. Both must give every node the same settings at every frame, whether paused
// on a frame or played tick by tick across keys and wraps.
TEST_F(TimelineTest, BakedFramesGiveWhatTheKeysMixToAsTheyPlay) {
    const std::string tracks = R"(
        "children": [{"name": "a"}, {"name": "b", "children": [{"name": "c"}]}],
        "timeline": {"a": [{"frame": 0, "pos": [0.1, -3.3], "scale": 0.7, "rot": 33.3},
                           {"frame": 3, "pos": [1000.5, 0.7], "opacity": 17, "visible": false},
                           {"frame": 7, "scale": [1.1, -0.3], "rot": -0.0, "opacity": 251},
                           {"frame": 9, "pos": [-0.1, 1e-39], "visible": true}],
                     "b": [{"frame": 2, "rot": 90}, {"frame": 2, "rot": 45},
                           {"frame": 5, "opacity": -5}, {"frame": 8, "opacity": 300}],
                     "c": [{"frame": 4, "visible": false}, {"frame": 6, "scale": 3}]}})";
    const int long_frames = int(eng::TimelineData::kMostBakedFrames);
    put("csb/short.csb", R"({"name": "root", "frames": 11,)" + tracks);
    put("csb/long.csb",
        R"({"name": "root", "frames": )" + std::to_string(long_frames) + "," + tracks);
    ASSERT_FALSE(LayoutLoader::timeline_data("csb/short.csb")->baked.empty());
    ASSERT_TRUE(LayoutLoader::timeline_data("csb/long.csb")->baked.empty());

    struct Movie {
        Node* root;
        Timeline* timeline;
    };
    auto open = [&](const char* path) {
        Movie m{LayoutLoader::create_node(path), LayoutLoader::create_timeline(path)};
        EXPECT_NE(m.root, nullptr);
        EXPECT_NE(m.timeline, nullptr);
        scene()->add_child(m.root);
        m.root->run_action(m.timeline);
        return m;
    };
    const Movie baked = open("csb/short.csb");
    const Movie mixed = open("csb/long.csb");
    tk::tick();
    const char* names[] = {"a", "b", "c"};
    // "c" stands under "b".
    auto find_named = [](Node* root, const char* name) {
        Node* b = root->child_by_name("b");
        return std::strcmp(name, "c") == 0 ? b->child_by_name("c") : root->child_by_name(name);
    };
    // Settings before their first key are left as they were: the same in both.
    auto reset = [&](const Movie& m) {
        for (const char* name : names) {
            Node* n = find_named(m.root, name);
            n->set_position(Vec2(5, 6));
            n->setScale(2);
            n->set_rotation(7);
            n->set_opacity(99);
            n->set_visible(true);
        }
    };
    auto expect_same = [&] {
        for (const char* name : names) {
            SCOPED_TRACE(name);
            const Node* x = find_named(baked.root, name);
            const Node* y = find_named(mixed.root, name);
            ASSERT_NE(x, nullptr);
            ASSERT_NE(y, nullptr);
            EXPECT_EQ(std::memcmp(&x->position(), &y->position(), sizeof(Vec2)), 0);
            EXPECT_EQ(x->scale_x(), y->scale_x());
            EXPECT_EQ(x->scale_y(), y->scale_y());
            EXPECT_EQ(std::signbit(x->rotation()), std::signbit(y->rotation()));
            EXPECT_EQ(x->rotation(), y->rotation());
            EXPECT_EQ(x->opacity(), y->opacity());
            EXPECT_EQ(x->visible(), y->visible());
        }
    };
    for (int frame : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 6, 2, 9, 0}) {
        SCOPED_TRACE(frame);
        reset(baked);
        reset(mixed);
        baked.timeline->pause_at(frame);
        mixed.timeline->pause_at(frame);
        expect_same();
    }
    reset(baked);
    reset(mixed);
    baked.timeline->play(0, 11, true);
    mixed.timeline->play(0, 11, true);
    for (int tick = 0; tick < 30; ++tick) {
        SCOPED_TRACE(tick);
        ASSERT_EQ(baked.timeline->current_frame(), mixed.timeline->current_frame());
        expect_same();
        tk::tick();
    }
}

// A node that logs the calls of its appearance hooks (and still sets the values).
class HookedNode : public Node {
public:
    static HookedNode* make(const std::string& name, std::vector<std::string>* log) {
        auto* n = new HookedNode();
        n->init();
        n->set_name(name);
        n->log_ = log;
        n->autorelease();
        return n;
    }
    void setScale(float sx, float sy) override {
        Node::setScale(sx, sy);
        log_->push_back("scale " + std::to_string(sx) + " " + std::to_string(sy));
    }
    void set_opacity(uint8_t opacity) override {
        Node::set_opacity(opacity);
        log_->push_back("opacity " + std::to_string(opacity));
    }
    void set_visible(bool on) override {
        Node::set_visible(on);
        log_->push_back(on ? "shown" : "hidden");
    }

private:
    HookedNode() = default;
    std::vector<std::string>* log_ = nullptr;
};

// A playing movie of one baked track sets its frames a short way (a frame that keys the scale
// alone goes straight to the scale hook): tick by tick it must set what the same keys give when
// mixed as they play (a movie too long to bake), through the wraps of a loop and at speeds that
// skip frames, on a plain node and on one with hooks of its own (the same calls, in order).
TEST_F(TimelineTest, OneTrackMoviesSetWhatTheirKeysMixToTickByTick) {
    struct Case {
        const char* what;
        const char* keys;
    };
    const Case cases[] = {
        {"the scale alone, as a door's pulse",
         R"([{"frame": 0, "scale": 0.9}, {"frame": 5, "scale": 1}, {"frame": 11, "scale": 0.9}])"},
        {"the scale from a later key",
         R"([{"frame": 3, "scale": [1.5, -0.25]}, {"frame": 8, "scale": 0.3}])"},
        {"the scale among other settings",
         R"([{"frame": 0, "scale": 0.5, "opacity": 10}, {"frame": 4, "scale": 2},
             {"frame": 9, "opacity": 200, "rot": 30, "pos": [1, 2]}])"},
        {"the scale, then visibility too",
         R"([{"frame": 0, "scale": 1.25}, {"frame": 6, "visible": false},
             {"frame": 9, "scale": 0.75, "visible": true}])"},
        {"a fade alone", R"([{"frame": 2, "opacity": 255}, {"frame": 10, "opacity": 0.4}])"},
        {"a fade from the first frame, as a glow's",
         R"([{"frame": 0, "opacity": 250}, {"frame": 6, "opacity": 20.5},
             {"frame": 11, "opacity": 250}])"},
        {"a pulse with a fade from the first frame, as a selected booster's",
         R"([{"frame": 0, "scale": [1, 1], "opacity": 255}, {"frame": 5, "scale": [1.1, 0.9],
             "opacity": 160}, {"frame": 11, "scale": [1, 1], "opacity": 255}])"},
        {"keys only past the frames played",
         R"([{"frame": 12, "scale": 3, "opacity": 0}, {"frame": 14, "visible": false}])"},
        {"a turn alone", R"([{"frame": 0, "rot": -15}, {"frame": 11, "rot": 345}])"},
        {"a move alone", R"([{"frame": 0, "pos": [1, 1]}, {"frame": 6, "pos": [-7.5, 3]}])"},
        {"no scale at all",
         R"([{"frame": 1, "pos": [3, 4], "rot": 10}, {"frame": 7, "pos": [-8, 2.5], "rot": -20}])"},
    };
    const std::string long_frames = std::to_string(eng::TimelineData::kMostBakedFrames);
    int file = 0;
    for (const Case& c : cases) {
        const std::string tail =
            R"(, "children": [{"name": "box"}], "timeline": {"box": )" + std::string(c.keys) + "}}";
        const std::string short_path = "csb/one" + std::to_string(file) + ".csb";
        const std::string long_path = "csb/one_long" + std::to_string(file++) + ".csb";
        put(short_path, R"({"name": "root", "frames": 11)" + tail);
        put(long_path, R"({"name": "root", "frames": )" + long_frames + tail);
        ASSERT_FALSE(LayoutLoader::timeline_data(short_path)->baked.empty());
        ASSERT_TRUE(LayoutLoader::timeline_data(long_path)->baked.empty());
        for (bool hooked : {false, true}) {
            for (float speed : {1.0f, 1.5f}) {
                SCOPED_TRACE(std::string(c.what) + (hooked ? ", hooked" : ", plain") + ", speed " +
                             std::to_string(speed));
                struct Movie {
                    Node* box = nullptr;
                    Timeline* timeline = nullptr;
                    std::vector<std::string> log;
                };
                Movie baked, mixed;
                auto open = [&](const std::string& path, Movie& m) {
                    Node* root = LayoutLoader::create_node(path);
                    ASSERT_NE(root, nullptr);
                    scene()->add_child(root);
                    m.box = root->child_by_name("box");
                    ASSERT_NE(m.box, nullptr);
                    if (hooked) {
                        m.box->set_name("plain");  // the track takes the hooked node instead
                        m.box = HookedNode::make("box", &m.log);
                        root->add_child(m.box);
                    }
                    m.timeline = LayoutLoader::create_timeline(path);
                    ASSERT_NE(m.timeline, nullptr);
                    m.timeline->set_time_speed(speed);
                    root->run_action(m.timeline);
                    // Settings before their first key stay as they are: the same in both.
                    m.box->set_position(Vec2(5, 6));
                    m.box->setScale(2, 3);
                    m.box->set_rotation(7);
                    m.box->set_opacity(99);
                    m.box->set_visible(true);
                };
                open(short_path, baked);
                open(long_path, mixed);
                baked.timeline->play(0, 11, true);
                mixed.timeline->play(0, 11, true);
                for (int tick = 0; tick < 40; ++tick) {
                    SCOPED_TRACE(tick);
                    tk::tick();
                    ASSERT_EQ(baked.timeline->current_frame(), mixed.timeline->current_frame());
                    const Node* x = baked.box;
                    const Node* y = mixed.box;
                    EXPECT_EQ(std::memcmp(&x->position(), &y->position(), sizeof(Vec2)), 0);
                    EXPECT_EQ(x->scale_x(), y->scale_x());
                    EXPECT_EQ(x->scale_y(), y->scale_y());
                    EXPECT_EQ(x->rotation(), y->rotation());
                    EXPECT_EQ(x->opacity(), y->opacity());
                    EXPECT_EQ(x->visible(), y->visible());
                }
                EXPECT_EQ(baked.log, mixed.log);
                scene()->remove_all_children();
            }
        }
    }
}

// A timeline keeps its tracks' nodes for as long as its target's subtree keeps its stamp. A
// node shares its stamp with its parent after a change below it: a timeline stopped and run on
// that parent must look its tracks up under the parent, whose first "box" is another node.
TEST_F(TimelineTest, ATimelineRunOnAnotherNodeLooksItsTracksUpUnderThatNode) {
    put_movie(30);
    Node* outer = Node::create();
    scene()->add_child(outer);
    Node* outer_box = Node::create();
    outer_box->set_name("box");
    outer->add_child(outer_box);
    Node* inner = Node::create();
    outer->add_child(inner);
    Node* inner_box = Node::create();
    inner_box->set_name("box");
    inner->add_child(inner_box);  // the last change: inner and outer now bear one stamp
    ASSERT_EQ(inner->tree_stamp(), outer->tree_stamp());

    eng::Retained<Timeline> t(LayoutLoader::create_timeline("csb/movie.csb"));
    ASSERT_TRUE(t);
    inner->run_action(t.get());
    t->play(0, false);
    tk::tick(4);
    EXPECT_FLOAT_EQ(inner_box->position_x(), 5.0f * float(t->current_frame()));
    EXPECT_EQ(outer_box->position_x(), 0);
    ASSERT_EQ(inner->tree_stamp(), outer->tree_stamp());

    inner->stop_action(t.get());
    outer->run_action(t.get());
    const float inner_left_at = inner_box->position_x();
    tk::tick(4);
    EXPECT_FLOAT_EQ(outer_box->position_x(), 5.0f * float(t->current_frame()));
    EXPECT_EQ(inner_box->position_x(), inner_left_at);
}

TEST_F(TimelineTest, KeyFramesFarApartMixWithoutOverflow) {
    put("csb/far.csb", R"({"name": "far", "frames": 10,
        "timeline": {"far": [{"frame": -2000000000, "pos": [0, 0]},
                             {"frame": 2000000000, "pos": [400, 0]}]}})");
    Node* root = LayoutLoader::create_node("csb/far.csb");
    scene()->add_child(root);
    Timeline* t = LayoutLoader::create_timeline("csb/far.csb");
    root->run_action(t);
    tk::tick();
    t->pause_at(0);
    EXPECT_EQ(root->position(), Vec2(200, 0));
}

TEST_F(TimelineTest, ATimelineOnANodeOffStageWaitsAndCanBePlayedAgainAfterItsEnd) {
    put_movie(30);
    Node* root = LayoutLoader::create_node("csb/movie.csb");
    eng::Retained<Node> keep(root);  // kept off stage across ticks
    Timeline* t = LayoutLoader::create_timeline("csb/movie.csb");
    int calls = 0;
    t->set_last_frame_callback([&calls] { ++calls; });
    root->run_action(t);
    t->play(0, false);  // before the node is on stage, as a dialog does in its init
    tk::tick(100);
    EXPECT_EQ(t->current_frame(), 0);
    scene()->add_child(root);
    tk::tick(30);
    EXPECT_EQ(calls, 1);
    // Still on its node, and idle: nothing to wait for.
    EXPECT_EQ(tk::action_names(root), std::vector<std::string>{"Timeline"});
    EXPECT_EQ(tk::run_until_idle(1), 0);

    t->play(10, false);
    EXPECT_NE(tk::run_until_idle(100), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(eng::Journal::texts("timeline"),
              (std::vector<std::string>{"csb/movie.csb play 0-30 once",
                                        "csb/movie.csb play 10-30 once"}));
}

// A play's journal line is written digit by digit into a buffer: for every kind of frame
// number (one digit, many, the extremes of an int, below zero) and path (none, short, longer
// than a string keeps in place) it must read as the line joined from its parts.
TEST(TimelinePlayLine, ReadsAsTheLineJoinedFromItsParts) {
    const int frames[] = {0,     1,  9,   10,     99,         100,
                          12345, -1, -10, -12345, 2147483647, -2147483647 - 1};
    const std::string paths[] = {"", "a.csb", "csb/movie.csb",
                                 "csb_effect1/a_rather_long_folder/effect_line_07.csb"};
    for (const std::string& path : paths)
        for (int start : frames)
            for (int end : frames)
                for (bool loop : {false, true}) {
                    const std::string joined = path + " play " + std::to_string(start) + "-" +
                                               std::to_string(end) + (loop ? " loop" : " once");
                    EXPECT_EQ(Timeline::play_line(path, start, end, loop), joined)
                        << path << " " << start << " " << end << " " << loop;
                }
}

// The action walk steps a timeline by a short way of its own: frame for frame it must give
// what the timeline's own step gives for the same frame times, the odd ones a walk may be
// handed among them (none, below zero, not a number), through the end of a play-once, the wraps
// of a loop and at a speed that skips frames.
TEST_F(TimelineTest, TheWalksStepOfATimelineIsItsOwnStep) {
    const float frames[] = {1.0f / 60, 0.0f,          -0.0f,     1.0f / 60, -1.0f,
                            0.05f,     std::nanf(""), 1.0f / 60, 0.2f,      1.0f / 30};
    put_movie(30);
    for (bool loop : {false, true}) {
        for (float speed : {1.0f, 1.5f}) {
            SCOPED_TRACE(std::string(loop ? "loop" : "once") + ", speed " + std::to_string(speed));
            int walked_calls = 0;
            int own_calls = 0;
            Timeline* walked = start(&walked_calls);
            Node* walked_root = tk::find("movie");
            ASSERT_NE(walked_root, nullptr);
            // The other movie is stepped by hand, off the walk.
            Node* own_root = LayoutLoader::create_node("csb/movie.csb");
            ASSERT_NE(own_root, nullptr);
            scene()->add_child(own_root);
            eng::Retained<Timeline> own(LayoutLoader::create_timeline("csb/movie.csb"));
            own->set_last_frame_callback([&own_calls] { ++own_calls; });
            own->startWithTarget(own_root);
            for (Timeline* t : {walked, own.get()}) {
                t->set_time_speed(speed);
                t->play(2, loop);
            }
            tk::tick();  // the walk starts its timeline
            own->step(1.0f / 60);
            for (int round = 0; round < 12; ++round)
                for (float dt : frames) {
                    SCOPED_TRACE(dt);
                    eng::Director::instance()->action_manager()->update(dt);
                    own->step(dt);
                    ASSERT_EQ(walked->current_frame(), own->current_frame());
                    const Node* x = walked_root->child_by_name("box");
                    const Node* y = own_root->child_by_name("box");
                    EXPECT_EQ(std::memcmp(&x->position(), &y->position(), sizeof(Vec2)), 0);
                    EXPECT_EQ(x->visible(), y->visible());
                    EXPECT_EQ(walked->playing(), own->playing());
                    EXPECT_EQ(walked_calls, own_calls);
                }
            EXPECT_GT(walked_calls, 0);
            own->stop();
            scene()->remove_all_children();
        }
    }
}

TEST_F(TimelineTest, ATimelineThatStopsPlayingRestsAndPlaysOnWhenToldAloneOrAmongActions) {
    // A timeline that does not play is passed by at every tick: each way of stopping it and of
    // playing it again must leave it frozen, then moving, whether it runs alone on its node or
    // beside other actions (which go on stepping the while).
    struct Case {
        const char* what;
        void (*stop)(Timeline*);
        void (*go_on)(Timeline*);
        int frame_stopped;  // its frame after 10 ticks, stopping, and 10 more
        int frame_again;    // and after going on and 5 more ticks
    };
    const Case cases[] = {
        {"pause, resume", [](Timeline* t) { t->pause(); }, [](Timeline* t) { t->resume(); }, 10,
         15},
        {"pause at a frame, play from there", [](Timeline* t) { t->pause_at(3); },
         [](Timeline* t) { t->play(3, false); }, 3, 8},
        {"end of a play-once, play again", [](Timeline* t) { t->play(25, false); },
         [](Timeline* t) { t->play(0, false); }, 30, 5},
        {"played again as it rests, loop", [](Timeline* t) { t->pause(); },
         [](Timeline* t) { t->play(28, true); }, 10, 29},  // frames 28-30 round and round
    };
    put_movie(30);
    for (bool beside : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (beside ? ", beside a move" : ", alone"));
            int calls = 0;
            Timeline* t = start(&calls);
            Node* root = tk::find("movie");
            ASSERT_NE(root, nullptr);
            if (beside) root->run_action(eng::MoveBy::create(1, Vec2(60, 0)));
            t->play(0, false);
            tk::tick(10);
            c.stop(t);
            tk::tick(10);
            EXPECT_EQ(t->current_frame(), c.frame_stopped);
            if (beside) {
                EXPECT_FLOAT_EQ(root->position().x, 20);  // the move went on
            }
            c.go_on(t);
            tk::tick(5);
            EXPECT_EQ(t->current_frame(), c.frame_again);
            EXPECT_TRUE(t->playing());
            scene()->remove_all_children();
        }
    }
}

TEST_F(TimelineTest, ALastFrameCallbackMayRemoveTheNodeOrReplayTheTimeline) {
    put_movie(10);
    int calls = 0;
    Timeline* t = start(&calls);
    Node* root = tk::find("movie");
    ASSERT_NE(root, nullptr);
    t->set_last_frame_callback([&calls, root] {
        ++calls;
        root->remove_from_parent(true);
    });
    t->play(0, false);
    tk::tick(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene()->child_count(), 0u);
    tk::tick(5);

    // A loop whose callback replays a range: the wraps left in that tick are not called.
    int replays = 0;
    Timeline* u = start(&calls);
    u->set_last_frame_callback([&replays, u] {
        ++replays;
        u->play(2, 4, false);
    });
    u->play(0, true);
    tk::tick(1);
    eng::Director::instance()->tick(25.0 / 60);  // 2.5 rounds at once
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(u->current_frame(), 2);
    EXPECT_FALSE(u->looping());
}

TEST_F(TimelineTest, AMissingLayoutHasNoTimelineWhenStrictAndAnEmptyOneOtherwise) {
    eng::AssetPolicy::set_strict(true);
    EXPECT_EQ(LayoutLoader::create_timeline("csb/nope.csb"), nullptr);
    eng::AssetPolicy::set_strict(false);
    Timeline* t = LayoutLoader::create_timeline("csb/nope.csb");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->last_frame(), 0);
    Node* n = Node::create();
    scene()->add_child(n);
    n->run_action(t);
    int calls = 0;
    t->set_last_frame_callback([&calls] { ++calls; });
    t->play(45, false);  // a dialog's closing animation still ends, at the next tick
    tk::tick(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(eng::AssetPolicy::is_missing("csb/nope.csb"));
}

}  // namespace
