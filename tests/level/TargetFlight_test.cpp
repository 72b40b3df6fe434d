// A collected piece's flight to its target as one action: frame by frame it moves, scales, calls
// and removes the piece exactly as the engine's chain it stands in for (a DelayTime, a Spawn of a
// sine-eased BezierTo and a ScaleTo, a CallFunc, a DelayTime and a RemoveSelf) does, alone and
// as the last part of a longer Sequence.

#include "level/TargetFlight.h"

#include "engine/ActionEase.h"
#include "engine/BezierTo.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "testkit/TestKit.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Flight = std::function<eng::FiniteTimeAction*(std::function<void()> arrived)>;

eng::BezierConfig path_to(float x, float y) {
    eng::BezierConfig path;
    path.end_position = eng::Vec2(x, y);
    path.control_point_1 = eng::Vec2(140, 20);
    path.control_point_2 = eng::Vec2(152.5f, 610.25f);
    return path;
}

eng::FiniteTimeAction* engine_chain(float seconds, const eng::BezierConfig& path, float scale,
                                    std::function<void()> arrived) {
    return eng::Sequence::create(
        eng::DelayTime::create(0.1f),
        eng::Spawn::create(eng::ActionEase::sine_in(eng::BezierTo::create(seconds, path)),
                           eng::ScaleTo::create(seconds, scale)),
        eng::CallFunc::create(std::move(arrived)), eng::DelayTime::create(0.05f),
        eng::RemoveSelf::create());
}

// A lead-in the flight may follow, as a swelling piece's.
eng::FiniteTimeAction* after_swell(eng::FiniteTimeAction* flight) {
    return eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.5f), eng::ScaleTo::create(0.2f, 1),
                                 flight);
}

// Both flights run on twin pieces under twin parents, stepped as the action manager steps them;
// `nudge` moves a piece before a frame as another motion would. Every frame both pieces stand
// and scale alike, both calls come in the same frame and both pieces leave in the same frame.
void expect_same_frames(const Flight& reference, const Flight& candidate,
                        const std::vector<float>& frames, bool nudge) {
    eng::Retained<eng::Node> parents[2] = {eng::Retained<eng::Node>(eng::Node::create()),
                                           eng::Retained<eng::Node>(eng::Node::create())};
    eng::Retained<eng::Node> pieces[2] = {eng::Retained<eng::Node>(eng::Node::create()),
                                          eng::Retained<eng::Node>(eng::Node::create())};
    int calls[2] = {0, 0};
    size_t frame = 0;
    size_t call_frames[2] = {0, 0};
    eng::Retained<eng::FiniteTimeAction> actions[2] = {
        eng::Retained<eng::FiniteTimeAction>(reference([&] {
            ++calls[0];
            call_frames[0] = frame;
        })),
        eng::Retained<eng::FiniteTimeAction>(candidate([&] {
            ++calls[1];
            call_frames[1] = frame;
        }))};
    for (int i = 0; i < 2; ++i) {
        parents[i]->add_child(pieces[i].get());
        pieces[i]->set_position(210.5f, 96);
        pieces[i]->setScale(1.3f, 1.17f);
        actions[i]->startWithTarget(pieces[i].get());
    }
    for (frame = 0; frame < frames.size(); ++frame) {
        SCOPED_TRACE(frame);
        for (int i = 0; i < 2; ++i) {
            if (nudge && frame % 7 == 3)
                pieces[i]->set_position(pieces[i]->position_x() + 1.5f,
                                        pieces[i]->position_y() - 0.75f);
            if (!actions[i]->is_done()) actions[i]->step(frames[frame]);
        }
        EXPECT_EQ(pieces[1]->position_x(), pieces[0]->position_x());
        EXPECT_EQ(pieces[1]->position_y(), pieces[0]->position_y());
        EXPECT_EQ(pieces[1]->scale_x(), pieces[0]->scale_x());
        EXPECT_EQ(pieces[1]->scale_y(), pieces[0]->scale_y());
        EXPECT_EQ(calls[1], calls[0]);
        EXPECT_EQ(call_frames[1], call_frames[0]);
        EXPECT_EQ(pieces[1]->parent() == nullptr, pieces[0]->parent() == nullptr);
        ASSERT_EQ(actions[1]->is_done(), actions[0]->is_done());
    }
    EXPECT_TRUE(actions[1]->is_done());
    EXPECT_EQ(calls[1], 1);
    EXPECT_EQ(pieces[1]->parent(), nullptr);
}

class TargetFlightTest : public tk::FreshActions {};

TEST_F(TargetFlightTest, FliesScalesCallsAndLeavesAsTheEngineChainDoes) {
    struct Case {
        const char* name;
        float seconds;
        eng::BezierConfig path;
        float scale;
    };
    const Case cases[] = {
        {"a short flight", 0.5f + 0.0017499999f * 180.25f, path_to(160, 700), 0.352f},
        {"a long one", 1.3f * (0.5f + 0.0017499999f * 911.5f), path_to(-40.75f, 1180), 0.0563f},
        {"back down", 0.5f, path_to(300, 12), 1.0f},
    };
    const std::vector<std::vector<float>> runs = {
        std::vector<float>(200, 1.0f / 60),
        std::vector<float>(100, 1.0f / 30),
        std::vector<float>(400, 1.0f / 120),
        {0.1f, 0.2f, 0.3f, 0.25f, 0.5f, 0.05f, 0.5f, 1.0f, 2.0f},  // on and around the parts' ends
        {0.099995f, 0.0f, 0.7f, 0.0004f, 0.03f, 2.0f, 1.0f},       // within the tolerance
        {5.0f},                                                    // all of it at once
    };
    for (const Case& c : cases)
        for (const std::vector<float>& frames : runs)
            for (bool nudge : {false, true})
                for (bool nested : {false, true}) {
                    SCOPED_TRACE(c.name);
                    SCOPED_TRACE(frames.size());
                    SCOPED_TRACE(nudge);
                    SCOPED_TRACE(nested);
                    const Flight reference = [&](std::function<void()> arrived) {
                        eng::FiniteTimeAction* a =
                            engine_chain(c.seconds, c.path, c.scale, std::move(arrived));
                        return nested ? after_swell(a) : a;
                    };
                    const Flight candidate = [&](std::function<void()> arrived) {
                        eng::FiniteTimeAction* a = TargetFlight::create(
                            0.1f, c.seconds, c.path, c.scale, std::move(arrived), 0.05f);
                        return nested ? after_swell(a) : a;
                    };
                    expect_same_frames(reference, candidate, frames, nudge);
                }
}

// The flights' eased progresses are remembered across flights: flights of many lengths, each
// twice, ask for thousands of progresses, so that answers are found, worked out afresh and
// pushed out by others, and every frame still matches the engine chain's.
TEST_F(TargetFlightTest, FliesAlikeWhetherItsProgressesAreNewOrRemembered) {
    const std::vector<float> frames(260, 1.0f / 60);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 24; ++i) {
            const float seconds = 0.5f + 0.0017499999f * (37.25f * float(i) + 3.5f);
            SCOPED_TRACE(seconds);
            const Flight reference = [&](std::function<void()> arrived) {
                return engine_chain(seconds, path_to(160, 700), 0.352f, std::move(arrived));
            };
            const Flight candidate = [&](std::function<void()> arrived) {
                return TargetFlight::create(0.1f, seconds, path_to(160, 700), 0.352f,
                                            std::move(arrived), 0.05f);
            };
            expect_same_frames(reference, candidate, frames, round == 1);
        }
}

TEST_F(TargetFlightTest, ItsCopyFliesAsTheOriginal) {
    const Flight reference = [&](std::function<void()> arrived) {
        return engine_chain(0.8f, path_to(160, 700), 0.4f, std::move(arrived));
    };
    const Flight copy = [&](std::function<void()> arrived) {
        eng::Retained<TargetFlight> original(
            TargetFlight::create(0.1f, 0.8f, path_to(160, 700), 0.4f, std::move(arrived), 0.05f));
        return original->clone();
    };
    expect_same_frames(reference, copy, std::vector<float>(80, 1.0f / 60), true);
}

// Stopped from outside in its lead, its flight and its linger, or by its own arrival call:
// stepped on, it leaves the piece where it stands and under its parent, and calls no more.
TEST_F(TargetFlightTest, StoppedPartWayItLeavesItsPieceAlone) {
    struct Case {
        int frames_run;  // -1: stopped by the call
        int calls;
    };
    // The lead ends after 6 frames, the flight after 54 (the call), the linger after 57.
    for (const Case c : {Case{3, 0}, Case{20, 0}, Case{56, 1}, Case{-1, 1}}) {
        SCOPED_TRACE(c.frames_run);
        eng::Retained<eng::Node> parent(eng::Node::create());
        eng::Retained<eng::Node> piece(eng::Node::create());
        parent->add_child(piece.get());
        piece->set_position(210.5f, 96);
        int calls = 0;
        TargetFlight* flight = nullptr;
        eng::Retained<TargetFlight> kept(TargetFlight::create(
            0.1f, 0.8f, path_to(160, 700), 0.4f,
            [&] {
                ++calls;
                if (c.frames_run < 0) flight->stop();
            },
            0.05f));
        flight = kept.get();
        kept->startWithTarget(piece.get());
        const int run = c.frames_run < 0 ? 200 : c.frames_run;
        for (int i = 0; i < run && kept->target() != nullptr; ++i) kept->step(1.0f / 60);
        ASSERT_EQ(calls, c.calls);
        ASSERT_FALSE(kept->is_done());
        kept->stop();
        const eng::Vec2 at = piece->position();
        const float scale = piece->scale_x();
        for (int i = 0; i < 100 && !kept->is_done(); ++i) kept->step(1.0f / 60);
        EXPECT_EQ(piece->position_x(), at.x);
        EXPECT_EQ(piece->position_y(), at.y);
        EXPECT_EQ(piece->scale_x(), scale);
        EXPECT_EQ(piece->parent(), parent.get());
        EXPECT_EQ(calls, c.calls);
    }
}

uint32_t bits_of(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

float float_of(uint32_t bits) {
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The eased progress worked out without the library's cosine is the cosine's float, bit for bit:
// over a spread of floats all through (0, 1) (every 127th, so that neighbours, tiny progresses and
// those close below 1 all come up), the progresses real flights ask for, and the edges.
TEST(TargetFlightEase, GivesTheLibraryCosinesFloatForEveryProgress) {
    std::vector<float> progresses = {0.0f,
                                     -0.0f,
                                     -0.5f,
                                     1.0f,
                                     1.5f,
                                     std::nextafter(1.0f, 0.0f),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
    for (uint32_t bits = 1; bits < bits_of(1.0f); bits += 127) progresses.push_back(float_of(bits));
    for (int distance = 0; distance < 1400; distance += 7) {
        const float seconds = 0.5f + 0.0017499999f * float(distance);
        for (int frame = 1; float(frame) / 60 < seconds; ++frame)
            progresses.push_back(static_cast<float>(double(float(frame) / 60) / seconds));
    }
    size_t differing = 0;
    for (float t : progresses) {
        const uint32_t got = bits_of(target_flight_ease(t));
        const uint32_t want = bits_of(target_flight_ease_long_way(t));
        if (got != want && ++differing <= 5)
            ADD_FAILURE() << "progress " << t << " (" << std::hex << bits_of(t) << "): " << got
                          << " where the cosine gives " << want;
    }
    EXPECT_EQ(differing, 0u);
}

}  // namespace
