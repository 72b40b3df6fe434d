#include "engine/SkeletonNode.h"

#include "engine/AssetPolicy.h"
#include "engine/Journal.h"
#include "engine/Scene.h"
#include "engine/SkeletonData.h"
#include "standin/OwnAssets.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using eng::SkeletonData;
using eng::SkeletonNode;

class SkeletonNodeTest : public tk::OwnAssets {
protected:
    void SetUp() override {
        tk::OwnAssets::SetUp();
        put("spine/ad/lihe.json", R"({"skins": ["default", "gold"],
            "animations": {"act_open": 0.5, "act_normal": 1.0, "act_close": 0.25}})");
        put("spine/ad/lihe.atlas", "");
    }
    SkeletonNode* on_stage() {
        SkeletonNode* s =
            SkeletonNode::create_with_file("spine/ad/lihe.json", "spine/ad/lihe.atlas");
        EXPECT_NE(s, nullptr);
        if (s) scene()->add_child(s);
        return s;
    }
};

TEST_F(SkeletonNodeTest, QueuedAnimationsStartWhenTheOneBeforeHasPlayedItsLength) {
    SkeletonNode* s = on_stage();
    std::vector<std::string> started, completed;
    s->set_start_listener([&started](int, const std::string& n) { started.push_back(n); });
    s->set_complete_listener([&completed](int, const std::string& n) { completed.push_back(n); });
    ASSERT_TRUE(s->set_animation(0, "act_open", false));
    ASSERT_TRUE(s->add_animation(0, "act_normal", true));
    ASSERT_TRUE(s->add_animation(0, "act_close", false, 0.5f));
    EXPECT_EQ(s->queued_animations(0), (std::vector<std::string>{"act_normal", "act_close"}));

    tk::tick(29);
    EXPECT_EQ(s->current_animation(0), "act_open");
    tk::tick(1);  // 0.5 s: the opening has played
    EXPECT_EQ(s->current_animation(0), "act_normal");
    EXPECT_TRUE(s->current_loop(0));
    tk::tick(89);  // one round of act_normal and most of the delay
    EXPECT_EQ(s->current_animation(0), "act_normal");
    tk::tick(1);  // 1 s + 0.5 s delay after it started
    EXPECT_EQ(s->current_animation(0), "act_close");
    tk::tick(60);
    EXPECT_EQ(s->current_animation(0), "act_close");  // stays on its last frame
    EXPECT_TRUE(s->complete(0));
    EXPECT_EQ(started, (std::vector<std::string>{"act_open", "act_normal", "act_close"}));
    EXPECT_EQ(completed, (std::vector<std::string>{"act_open", "act_normal", "act_close"}));

    // Queued behind a loop already playing: after the round in progress.
    s->set_animation(0, "act_normal", true);
    tk::tick(75);  // 1.25 s: a quarter into the second round
    s->add_animation(0, "act_open", false);
    tk::tick(44);
    EXPECT_EQ(s->current_animation(0), "act_normal");
    tk::tick(1);
    EXPECT_EQ(s->current_animation(0), "act_open");
}

// A skeleton with one playing track steps it straight on between rounds, and while it waits
// for the animation queued next; with more tracks each is walked in turn. Both must keep the
// same time and hear the same rounds end and the same animations start on the same ticks,
// scaled, looped or played once, with or without one queued.
TEST_F(SkeletonNodeTest, OneTrackAloneKeepsTheTimeAndRoundsOfATrackBesideOthers) {
    struct Case {
        const char* name;
        bool loop;
        float time_scale;
        const char* queued = nullptr;  // played once after it
        float delay = 0;
        // At this tick: "add NAME" queues a loop, "set NAME" plays one once, "clear" clears
        // the track, "scale" halves the time scale. A complete listener's reply: "set NAME"
        // plays one once on hearing each end of c.name.
        int then_at = -1;
        const char* then = nullptr;
        const char* on_complete = nullptr;
    };
    const Case cases[] = {{"act_open", true, 1.3f},
                          {"act_close", true, 1},
                          {"act_normal", false, 2.5f},
                          {"act_close", true, 0},
                          {"act_close", false, 1, "act_open", 0.3f},
                          {"act_open", true, 1.3f, "act_close"},
                          {"act_normal", false, 2.5f, "act_open", 1},
                          {"act_close", true, 0, "act_open"},
                          // The track changed as it plays, by the game or by a listener.
                          {"act_open", true, 1, nullptr, 0, 40, "add act_close"},
                          {"act_normal", false, 1, nullptr, 0, 100, "add act_open"},
                          {"act_normal", false, 1.5f, "act_open", 0.2f, 20, "clear"},
                          {"act_close", true, 1, nullptr, 0, 50, "set act_normal"},
                          {"act_normal", true, 1, nullptr, 0, 50, "set act_close"},
                          {"act_open", true, 1, "act_close", 0, 7, "scale"},
                          {"act_close", true, 1, nullptr, 0, 90, "clear"},
                          {"act_open", false, 1, nullptr, 0, -1, nullptr, "set act_close"},
                          {"act_close", true, 1, nullptr, 0, 33, "add act_open", "set act_normal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonNode* alone = on_stage();
        SkeletonNode* beside = on_stage();
        ASSERT_TRUE(alone && beside);
        std::vector<std::pair<int, std::string>> alone_heard, beside_heard;
        int tick = 0;
        // The listener's reply: set on the track when c.name ends (once per node and name).
        auto reply = [&](SkeletonNode* s, int track, const std::string& n) {
            if (!c.on_complete || track != 0 || n != c.name) return;
            ASSERT_TRUE(s->set_animation(0, std::string(c.on_complete).substr(4), false));
        };
        alone->set_complete_listener([&](int, const std::string& n) {
            alone_heard.push_back({tick, n});
            reply(alone, 0, n);
        });
        beside->set_complete_listener([&](int track, const std::string& n) {
            if (track == 0) beside_heard.push_back({tick, n});
            reply(beside, track, n);
        });
        alone->set_start_listener([&](int, const std::string& n) {
            alone_heard.push_back({tick, "start " + n});
        });
        beside->set_start_listener([&](int track, const std::string& n) {
            if (track == 0) beside_heard.push_back({tick, "start " + n});
        });
        for (SkeletonNode* s : {alone, beside}) {
            s->set_time_scale(c.time_scale);
            ASSERT_TRUE(s->set_animation(0, c.name, c.loop));
            if (c.queued) {
                ASSERT_TRUE(s->add_animation(0, c.queued, false, c.delay));
            }
        }
        ASSERT_TRUE(beside->set_animation(1, "act_normal", true));
        const std::string then = c.then ? c.then : "";
        for (tick = 0; tick < 200; ++tick) {
            if (tick == c.then_at)
                for (SkeletonNode* s : {alone, beside}) {
                    if (then.rfind("add ", 0) == 0) {
                        ASSERT_TRUE(s->add_animation(0, then.substr(4), true));
                    } else if (then.rfind("set ", 0) == 0) {
                        ASSERT_TRUE(s->set_animation(0, then.substr(4), false));
                    } else if (then == "clear") {
                        s->clear_track(0);
                    } else {
                        s->set_time_scale(s->time_scale() / 2);
                    }
                }
            tk::tick();
            ASSERT_EQ(alone->track_time(0), beside->track_time(0)) << tick;
            ASSERT_EQ(alone->current_animation(0), beside->current_animation(0)) << tick;
            ASSERT_EQ(alone->complete(0), beside->complete(0)) << tick;
            ASSERT_EQ(alone->queued_animations(0), beside->queued_animations(0)) << tick;
        }
        EXPECT_EQ(alone_heard, beside_heard);
        if (c.then || c.on_complete) {
            scene()->remove_all_children();
            continue;
        }
        if (c.queued) {
            if (c.time_scale > 0) {
                EXPECT_EQ(alone->current_animation(0), c.queued);
            }
            scene()->remove_all_children();
            continue;
        }
        alone_heard.erase(alone_heard.begin());  // the start of the first
        const double seconds = 200 / 60.0 * c.time_scale;
        const double length = std::string(c.name) == "act_open"    ? 0.5
                              : std::string(c.name) == "act_close" ? 0.25
                                                                   : 1.0;
        const size_t rounds = c.loop ? size_t(seconds / length) : (seconds >= length ? 1 : 0);
        EXPECT_EQ(alone_heard.size(), rounds);
        scene()->remove_all_children();
    }
}

TEST_F(SkeletonNodeTest, ALoopTooShortToMeasureCompletesOncePerFrame) {
    put("spine/blink.json", R"({"animations": {"flash": 1e-7, "still": 0}})");
    put("spine/blink.atlas", "");
    SkeletonNode* s = SkeletonNode::create_with_file("spine/blink.json", "spine/blink.atlas");
    ASSERT_NE(s, nullptr);
    scene()->add_child(s);
    int completed = 0;
    s->set_complete_listener([&completed](int, const std::string&) { ++completed; });
    for (const char* name : {"flash", "still"}) {
        SCOPED_TRACE(name);
        completed = 0;
        ASSERT_TRUE(s->set_animation(0, name, true));
        tk::tick(3);
        EXPECT_EQ(completed, 3);
    }
}

TEST_F(SkeletonNodeTest, ACompleteListenerHearsTheNameThatEndedEvenWhenItSetsTheTrack) {
    SkeletonNode* s = on_stage();
    std::vector<std::string> completed;
    s->set_complete_listener([&](int track, const std::string& name) {
        completed.push_back(name);
        if (completed.size() == 2) s->set_animation(track, "act_open", false);
        completed.back() += " heard";  // the name stays readable after the track was set
    });
    ASSERT_TRUE(s->set_animation(0, "act_close", true));
    tk::tick(15 + 15 + 30 + 10);  // two rounds of the loop, the opening, then past its end
    EXPECT_EQ(completed,
              (std::vector<std::string>{"act_close heard", "act_close heard", "act_open heard"}));
    EXPECT_EQ(s->current_animation(0), "act_open");
}

// The scheduler holds nothing around a skeleton's clock: a listener that takes the skeleton off
// stage, letting go of its last hold, leaves it whole for the rest of its tick (its other track
// still completes) and then it is gone, its clock with it.
TEST_F(SkeletonNodeTest, AListenerMayLetGoOfItsSkeletonWhileItTicks) {
    SkeletonNode* s = on_stage();
    std::vector<std::string> completed;
    s->set_complete_listener([&completed, s](int track, const std::string& name) {
        completed.push_back(std::to_string(track) + " " + name);
        if (track == 0) s->remove_from_parent();
    });
    ASSERT_TRUE(s->set_animation(0, "act_close", true));
    ASSERT_TRUE(s->set_animation(1, "act_close", true));
    tk::tick(15);  // both tracks end their first round
    EXPECT_EQ(completed, (std::vector<std::string>{"0 act_close", "1 act_close"}));
    EXPECT_TRUE(scene()->children().empty());
    tk::tick(30);  // gone: no more rounds heard
    EXPECT_EQ(completed, (std::vector<std::string>{"0 act_close", "1 act_close"}));
}

TEST_F(SkeletonNodeTest, UnknownSkinsAndAnimationsAreRefusedAndRecorded) {
    SkeletonNode* s = on_stage();
    EXPECT_EQ(s->skin(), "default");
    EXPECT_TRUE(s->set_skin("gold"));
    EXPECT_FALSE(s->set_skin("silver"));
    EXPECT_EQ(s->skin(), "gold");
    s->set_animation(0, "act_normal", true);
    EXPECT_FALSE(s->set_animation(0, "dance", true));
    EXPECT_FALSE(s->add_animation(0, "bow", false));
    EXPECT_EQ(s->current_animation(0), "act_normal");
    EXPECT_TRUE(s->queued_animations(0).empty());
    EXPECT_EQ(s->unknown_names(), (std::vector<std::string>{"silver", "dance", "bow"}));
    EXPECT_TRUE(eng::Journal::contains("skeleton", "spine/ad/lihe.json unknown animation dance"));
}

TEST_F(SkeletonNodeTest, DataIsLoadedOnceAndSharedWithoutOwnership) {
    std::unique_ptr<SkeletonData> girl =
        SkeletonData::load("spine/ad/lihe.json", "spine/ad/lihe.atlas");
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->animation_length("act_normal"), 1.0f);
    EXPECT_EQ(girl->animation_length("nope"), -1.0f);
    {
        SkeletonNode* a = SkeletonNode::create_with_data(girl.get());
        SkeletonNode* b = SkeletonNode::create_with_data(girl.get());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->data(), b->data());
        scene()->add_child(a);
        scene()->add_child(b);
        a->set_animation(0, "act_open", false);
        b->set_animation(0, "act_normal", true);
        tk::tick(10);
        scene()->remove_all_children();
        tk::tick(1);  // both nodes gone; the data stays with its owner
    }
    EXPECT_TRUE(girl->has_skin("gold"));
    EXPECT_EQ(SkeletonData::shared("spine/ad/lihe.json", "spine/ad/lihe.atlas"),
              SkeletonData::shared("spine/ad/lihe.json", "spine/ad/lihe.atlas"));
}

TEST_F(SkeletonNodeTest, MissingOrMalformedDataIsNullWhenStrictAndEmptyOtherwise) {
    put("spine/broken.json", "{\"animations\": [");
    put("spine/broken.atlas", "");
    put("spine/lone.json", "{}");
    const struct {
        const char* json;
        const char* atlas;
        const char* noted;
    } cases[] = {{"spine/nope.json", "spine/nope.atlas", "spine/nope.json"},
                 {"spine/broken.json", "spine/broken.atlas", "spine/broken.json"},
                 {"spine/lone.json", "spine/lone.atlas", "spine/lone.atlas"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        eng::AssetPolicy::set_strict(true);
        EXPECT_EQ(SkeletonData::load(c.json, c.atlas), nullptr);
        EXPECT_EQ(SkeletonNode::create_with_file(c.json, c.atlas), nullptr);
        eng::AssetPolicy::set_strict(false);
        SkeletonNode* s = SkeletonNode::create_with_file(c.json, c.atlas);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->data()->placeholder());
        EXPECT_TRUE(eng::AssetPolicy::is_missing(c.noted));
        EXPECT_FALSE(s->set_animation(0, "normal", true));
    }
}

}  // namespace
