// The tile sprite: its tagged motions and motion flags, exclusive starts, the fall kinematics,
// the landing bounce and the blast recoil.

#include "play/SpriteTilo.h"

#include "engine/Sequence.h"
#include "foundation/PUI.h"
#include "play/PanelGame.h"
#include "support/GameStage.h"
#include "testkit/Stage.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

class SpriteTiloTest : public tk::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        PUI::of_add_cache("tex/symbol_tex");
        // A controller without a board or scene: only its cell size sizes the motions.
        panel = std::make_unique<PanelGame>(nullptr);
        panel->cell_width = 80;
        panel->cell_height = 80;
        panel->tile_scale_x = 80.0f / 128;
        panel->tile_scale_y = 80.0f / 128;
    }
    void TearDown() override {
        panel.reset();
        GameStage::TearDown();
    }
    // A tile at rest at the centre of cell (row, col), on stage.
    SpriteTilo* tile_at(int row, int col) {
        SpriteTilo* tile = SpriteTilo::createWithSpriteFrameName("f1.png", panel.get());
        tile->set_position(panel->of_cell_centre(row, col));
        tile->setScale(s());
        scene()->add_child(tile);
        return tile;
    }
    float s() const { return panel->tile_scale_x; }
    // For 40 frames, the tile that reuses its motion moves, scales and is pushed exactly as the
    // tile that runs it for the first time, and its tagged motion ends in the same frame.
    static void expect_same_frames(const SpriteTilo* again, const SpriteTilo* first, int tag) {
        for (int frame = 0; frame < 40; ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(again->position_x(), first->position_x());
            EXPECT_EQ(again->position_y(), first->position_y());
            EXPECT_EQ(again->scale_x(), first->scale_x());
            EXPECT_EQ(again->scale_y(), first->scale_y());
            EXPECT_EQ(again->pushing, first->pushing);
            EXPECT_EQ(again->action_by_tag(tag) == nullptr, first->action_by_tag(tag) == nullptr);
            tk::tick(1);
        }
    }
    std::unique_ptr<PanelGame> panel;
};

struct Flags {
    bool moving, swap_moving, jumping, pushing;
};

Flags flags_of(const SpriteTilo& t) { return {t.moving, t.swap_moving, t.jumping, t.pushing}; }

bool same(const Flags& a, const Flags& b) {
    return a.moving == b.moving && a.swap_moving == b.swap_moving && a.jumping == b.jumping &&
           a.pushing == b.pushing;
}

TEST_F(SpriteTiloTest, EveryMotionRunsUnderItsTagWithItsFlags) {
    struct Case {
        const char* name;
        std::function<void(SpriteTilo&)> start;
        std::vector<int> tags;  // what action_tags holds after a wobble and then this motion
        Flags flags;
        bool exclusive;
    } cases[] = {
        {"swap",
         [&](SpriteTilo& t) {
             t.do_move(panel.get(), 0.18f, {200, 40});
         },
         {30001, 30002},
         {true, true, false, false},
         true},
        {"swap and back",
         [](SpriteTilo& t) {
             t.do_move_without_exchange(0.15f, {40, 40}, {120, 40});
         },
         {30009},
         {true, true, false, false},
         true},
        {"reshuffle jump",
         [](SpriteTilo& t) {
             t.do_jump({200, 200});
         },
         {10001},
         {false, false, true, false},
         true},
        {"blast recoil",
         [](SpriteTilo& t) { t.of_play_phisical(0, 0, 0, 1, 1); },
         {20001},
         {false, false, false, true},
         true},
        {"landing",
         [](SpriteTilo& t) { t.dd_end_downing(); },
         {40001},
         {false, false, false, false},
         true},
        {"fall segment",
         [](SpriteTilo& t) {
             t.dd_init_downing_state({40, 0});
         },
         {},
         {false, false, false, false},
         true},
        {"tool pulse",
         [](SpriteTilo& t) { t.of_play_create_tool(); },
         {180001, 11001},
         {false, false, false, false},
         false},
        {"refused tremble",
         [](SpriteTilo& t) { t.of_play_cant_swap(); },
         {180001, 30050},
         {false, false, false, false},
         false},
        {"beam wobble",
         [](SpriteTilo& t) { t.of_play_shake(0.3f); },
         {180001, 180001},
         {false, false, false, false},
         false},
    };
    for (const Case& c : cases) {
        SpriteTilo* tile = tile_at(0, 0);
        tile->of_play_shake(1);
        tk::tick(3);
        c.start(*tile);
        EXPECT_EQ(tile->action_tags, c.tags) << c.name;
        EXPECT_TRUE(same(flags_of(*tile), c.flags)) << c.name;
        for (int tag : c.tags) EXPECT_NE(tile->action_by_tag(tag), nullptr) << c.name << " " << tag;
        if (c.exclusive) {
            // The wobble was stopped and the rest pose restored before the motion began.
            EXPECT_EQ(tile->action_by_tag(SpriteTilo::kTagBeamWobble), nullptr) << c.name;
            EXPECT_FLOAT_EQ(tile->rotation(), 0) << c.name;
        } else {
            EXPECT_NE(tile->action_by_tag(SpriteTilo::kTagBeamWobble), nullptr) << c.name;
        }
        tile->remove_from_parent();
    }
}

TEST_F(SpriteTiloTest, EndCallbacksClearTheFlagsWhenTheMotionEnds) {
    struct Case {
        const char* name;
        std::function<void(SpriteTilo&)> start;
        int frames;  // the motion's length in frames of 1/60 s, rounded up
        std::function<bool(const SpriteTilo&)> busy;
    } cases[] = {
        {"swap of 0.18 s",
         [&](SpriteTilo& t) {
             t.do_move(panel.get(), 0.18f, {200, 40});
         },
         11, [](const SpriteTilo& t) { return t.moving || t.swap_moving; }},
        {"swap and back of twice 0.15 s",
         [](SpriteTilo& t) {
             t.do_move_without_exchange(0.15f, {40, 40}, {120, 40});
         },
         18, [](const SpriteTilo& t) { return t.moving || t.swap_moving; }},
        {"jump of 0.5 s",
         [](SpriteTilo& t) {
             t.do_jump({200, 200});
         },
         30, [](const SpriteTilo& t) { return t.jumping; }},
        // Distance 1: it waits 0.1 s, then moves out, waits and comes back in 0.32 s.
        {"recoil of 0.42 s", [](SpriteTilo& t) { t.of_play_phisical(0, 0, 0, 1, 1); }, 26,
         [](const SpriteTilo& t) { return t.pushing || !t.can_push; }},
    };
    for (const Case& c : cases) {
        SpriteTilo* tile = tile_at(0, 0);
        c.start(*tile);
        tk::tick(c.frames - 1);
        EXPECT_TRUE(c.busy(*tile)) << c.name << " before its end";
        tk::tick(2);
        EXPECT_FALSE(c.busy(*tile)) << c.name << " after its end";
        tile->remove_from_parent();
    }
}

TEST_F(SpriteTiloTest, StraightFallsAccelerateAndDiagonalOnesKeepTheirSpeed) {
    struct Case {
        const char* name;
        eng::Vec2 from, to;
        double arrival;  // seconds
    } cases[] = {
        // 480 t + 200 t^2 = 80
        {"straight, one cell",
         {40, 120},
         {40, 40},
         (-480 + std::sqrt(480.0 * 480 + 4 * 200 * 80)) / 400},
        {"diagonal down-right", {40, 120}, {120, 40}, 80.0 / 480},
        {"diagonal down-left", {120, 120}, {40, 40}, 80.0 / 480},
    };
    for (const Case& c : cases) {
        SpriteTilo* tile = tile_at(0, 0);
        tile->set_position(c.from);
        tile->dd_init_downing_state(c.to);
        EXPECT_TRUE(tile->falling) << c.name;
        EXPECT_FLOAT_EQ(tile->scale_x(), 0.94f * s()) << c.name;
        EXPECT_FLOAT_EQ(tile->scale_y(), 1.06f * s()) << c.name;
        double t = 0;
        bool arrived = false;
        while (!arrived && t < 1) {
            arrived = tile->dd_update_downing_pos(0.001);
            t += 0.001;
            // Sideways a tile never passes its target column.
            const float dx = (tile->position_x() - c.to.x) * (c.to.x >= c.from.x ? 1 : -1);
            EXPECT_LE(dx, 0.0f) << c.name;
        }
        EXPECT_NEAR(t, c.arrival, 0.0015) << c.name;
        EXPECT_FLOAT_EQ(tile->position_x(), c.to.x) << c.name;
        tile->remove_from_parent();
    }
    EXPECT_LT(cases[0].arrival, cases[1].arrival) << "the straight step arrives first";
}

TEST_F(SpriteTiloTest, EveryFrameOfAFallLiesWhereTheSegmentSays) {
    // The step works from a path worked out when the segment is aimed. Frame by frame, through
    // waits and re-aims, the tile must stand exactly (to the bit) where the segment's own fields
    // put it: the start, 480 t plus 200 t^2 on a straight drop, the sign and the sideways ratio.
    struct Case {
        const char* name;
        eng::Vec2 from, to, next;  // `next`: re-aimed there half way
    } cases[] = {
        {"straight down, on and on", {40, 120}, {40, 40}, {40, -40}},
        {"down-right, then straight", {40.3f, 120.7f}, {120.1f, 40.2f}, {120.1f, -39.9f}},
        {"down-left", {121.7f, 119.9f}, {40.4f, 40.6f}, {-40.2f, -39.1f}},
        {"up a portal's row", {33.3f, -17.5f}, {211.9f, 97.25f}, {290.5f, 180.125f}},
        {"sideways only", {40, 40}, {-120.5f, 40}, {-200.25f, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteTilo* tile = tile_at(0, 0);
        tile->set_position(c.from);
        tile->dd_init_downing_state(c.to);
        for (int frame = 0; frame < 40; ++frame) {
            SCOPED_TRACE(frame);
            if (frame == 12) tile->dd_reset_downing_to(c.next);
            tile->fall_waiting = frame >= 5 && frame < 8;
            const double dt = frame % 3 == 0 ? 1.0 / 60 : 1.0 / 47;
            const double t = tile->fall_waiting ? tile->fall_time : tile->fall_time + dt;
            const double p = 480 * t + (tile->fall_dist.x == 0 ? 200 : 0) * t * t;
            const float y = static_cast<float>(tile->fall_from.y + tile->fall_sign.y * p);
            float x =
                static_cast<float>(tile->fall_from.x + tile->fall_ratio * p * tile->fall_sign.x);
            if ((x - tile->fall_to.x) * tile->fall_sign.x > 0) x = tile->fall_to.x;
            const bool there = (x - tile->fall_to.x) * tile->fall_sign.x >= 0 &&
                               (y - tile->fall_to.y) * tile->fall_sign.y >= 0;
            EXPECT_EQ(tile->dd_update_downing_pos(dt), there);
            EXPECT_EQ(tile->position_x(), x);
            EXPECT_EQ(tile->position_y(), y);
        }
        tile->remove_from_parent();
    }
}

TEST_F(SpriteTiloTest, TheSuccessRunDoesNotChangeTheFallSpeed) {
    auto arrival = [&](bool success_run) {
        panel->succ_running = success_run;
        SpriteTilo* tile = tile_at(2, 0);
        tile->dd_init_downing_state(panel->of_cell_centre(0, 0));
        int steps = 0;
        while (!tile->dd_update_downing_pos(0.001) && steps < 1000) ++steps;
        tile->remove_from_parent();
        return steps;
    };
    EXPECT_EQ(arrival(true), arrival(false));
}

TEST_F(SpriteTiloTest, AWaitingTileKeepsItsPlaceAndItsSpeed) {
    SpriteTilo* tile = tile_at(3, 0);
    tile->dd_init_downing_state(panel->of_cell_centre(0, 0));
    for (int i = 0; i < 5; ++i) tile->dd_update_downing_pos(0.02);
    const eng::Vec2 at = tile->position();
    const double clock = tile->fall_time;
    tile->fall_waiting = true;
    for (int i = 0; i < 5; ++i) tile->dd_update_downing_pos(0.02);
    EXPECT_FLOAT_EQ(tile->position_y(), at.y);
    EXPECT_DOUBLE_EQ(tile->fall_time, clock);
    tile->fall_waiting = false;
    tile->dd_update_downing_pos(0.02);
    EXPECT_LT(tile->position_y(), at.y);

    // Re-aimed at the next cell, the fall goes on from where the chain began at its speed.
    const eng::Vec2 from = tile->fall_from;
    const double before = tile->fall_time;
    tile->dd_reset_downing_to(panel->of_cell_centre(-1, 0));
    EXPECT_FLOAT_EQ(tile->fall_from.y, from.y);
    EXPECT_DOUBLE_EQ(tile->fall_time, before);
    EXPECT_FLOAT_EQ(tile->fall_dist.y, from.y - panel->of_cell_centre(-1, 0).y);
    EXPECT_FLOAT_EQ(tile->fall_sign.y, -1);
}

TEST_F(SpriteTiloTest, LandingStopsWhatRanAndBouncesBackToRest) {
    SpriteTilo* tile = tile_at(1, 1);
    tile->do_move(panel.get(), 0.18f, panel->of_cell_centre(1, 2));
    tile->of_play_shake(1);
    tk::tick(4);
    tile->fall_to = panel->of_cell_centre(1, 2);
    tile->falling = true;
    tile->dd_end_downing();
    EXPECT_FALSE(tile->falling);
    EXPECT_EQ(tile->action_by_tag(SpriteTilo::kTagMove), nullptr);
    EXPECT_EQ(tile->action_by_tag(SpriteTilo::kTagMovePulse), nullptr);
    EXPECT_EQ(tile->action_by_tag(SpriteTilo::kTagBeamWobble), nullptr);
    EXPECT_FLOAT_EQ(tile->rotation(), 0);
    EXPECT_FLOAT_EQ(tile->scale_x(), 0.98f * s());
    EXPECT_FLOAT_EQ(tile->scale_y(), 1.02f * s());
    EXPECT_FALSE(tile->moving || tile->swap_moving) << "a landing writes the flags itself";
    tk::tick(5);  // in the first squash step, below its place
    EXPECT_LT(tile->position_y(), tile->fall_to.y);
    tk::tick(30);  // 0.56 s in all
    EXPECT_EQ(tile->action_by_tag(SpriteTilo::kTagLand), nullptr);
    EXPECT_FLOAT_EQ(tile->position_y(), tile->fall_to.y);
    EXPECT_FLOAT_EQ(tile->scale_x(), s());
    EXPECT_FLOAT_EQ(tile->scale_y(), s());
}

// Landings of tiles at one rest scale, then another, then the first again: each must squash and
// move its tile exactly as the five steps made out by hand for its own scale and place.
TEST_F(SpriteTiloTest, EachLandingBouncesForItsOwnScaleAndPlace) {
    struct Case {
        float scale;
        eng::Vec2 at;
    } cases[] = {{80.0f / 128, {40, 40}}, {0.4f, {123.5f, 77.25f}}, {80.0f / 128, {-20, 300}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        panel->tile_scale_x = c.scale;
        const float k = c.scale;
        const TileBounce::Step steps[TileBounce::kSteps] = {
            {0.08f,
             1.2f * k,
             0.8f * k,
             {c.at.x, c.at.y + -12.0f * k},
             true,
             eng::ActionEase::Curve::kSineOut},
            {0.12f,
             0.9f * k,
             1.1f * k,
             {c.at.x, c.at.y + 5.0f * k},
             true,
             eng::ActionEase::Curve::kSineInOut},
            {0.12f,
             1.06f * k,
             0.94f * k,
             {c.at.x, c.at.y + -6.0f * k},
             false,
             eng::ActionEase::Curve::kSineInOut},
            {0.12f,
             0.97f * k,
             1.03f * k,
             {c.at.x, c.at.y + 2.0f * k},
             false,
             eng::ActionEase::Curve::kSineInOut},
            {0.12f,
             1.0f * k,
             1.0f * k,
             {c.at.x, c.at.y + 0.0f * k},
             false,
             eng::ActionEase::Curve::kSineInOut},
        };
        SpriteTilo* landing = tile_at(1, 1);
        landing->fall_to = c.at;
        landing->falling = true;
        landing->dd_end_downing();
        SpriteTilo* by_hand = tile_at(1, 1);
        by_hand->set_position(c.at);
        by_hand->setScale(0.98f * k, 1.02f * k);
        eng::ActionInterval* bounce = TileBounce::create(steps);
        bounce->set_tag(SpriteTilo::kTagLand);
        by_hand->run_action(bounce);
        expect_same_frames(landing, by_hand, SpriteTilo::kTagLand);
        landing->remove_from_parent();
        by_hand->remove_from_parent();
    }
}

// A tile keeps its bounce for the next landing: the second landing, aimed elsewhere, and one
// that cuts a bounce short must move and squash the tile exactly as a first landing does.
TEST_F(SpriteTiloTest, AKeptBounceLandsFrameByFrameAsANewOne) {
    struct Case {
        const char* name;
        int ticks_before;  // of the first bounce, before the tile lands again
    };
    const Case cases[] = {{"after the bounce ended", 40}, {"in the middle of it", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteTilo* again = tile_at(1, 1);
        again->fall_to = panel->of_cell_centre(1, 1);
        again->dd_end_downing();
        const eng::Action* kept = again->action_by_tag(SpriteTilo::kTagLand);
        tk::tick(c.ticks_before);
        SpriteTilo* first = tile_at(2, 4);
        again->fall_to = panel->of_cell_centre(3, 2);
        first->fall_to = panel->of_cell_centre(3, 2);
        again->dd_end_downing();
        first->dd_end_downing();
        ASSERT_EQ(again->action_by_tag(SpriteTilo::kTagLand), kept) << "the kept one runs again";
        expect_same_frames(again, first, SpriteTilo::kTagLand);
        EXPECT_EQ(again->action_by_tag(SpriteTilo::kTagLand), nullptr);
        again->remove_from_parent();
        first->remove_from_parent();
    }
}

// A tile keeps its push for the next blast: pushed again after the recoil ended or in the middle
// of it (the kept push, aimed anew), or while something else still holds the old push (a new
// one), with another distance, direction and cell, it must wait, move and swell exactly as a
// tile pushed for the first time, and end its push (the flag) in the same frame.
TEST_F(SpriteTiloTest, AKeptPushRecoilsFrameByFrameAsANewOne) {
    const auto eased_part = [](const SpriteTilo* tile) {
        return dynamic_cast<const TileRecoil*>(tile->action_by_tag(SpriteTilo::kTagPush));
    };
    struct Case {
        const char* name;
        int ticks_before;  // of the first push, before the tile is pushed again
        bool old_push_held;
        bool kept;
    };
    const Case cases[] = {{"after the recoil ended", 40, false, true},
                          {"in the middle of it", 12, false, true},
                          {"while the old push is held", 12, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteTilo* again = tile_at(3, 2);
        again->of_play_phisical(3, 2, 3, 3, 1);
        const TileRecoil* first_part = eased_part(again);
        ASSERT_NE(first_part, nullptr);
        eng::Retained<eng::Action> old_push(
            c.old_push_held ? again->action_by_tag(SpriteTilo::kTagPush) : nullptr);
        tk::tick(c.ticks_before);
        SpriteTilo* first = tile_at(3, 2);
        first->set_position(again->position());
        again->can_push = true;
        again->of_play_phisical(2, 4, 1, 3, 2);
        first->of_play_phisical(2, 4, 1, 3, 2);
        EXPECT_EQ(eased_part(again) == first_part, c.kept);
        expect_same_frames(again, first, SpriteTilo::kTagPush);
        EXPECT_FALSE(again->pushing) << "the recoil ended";
        again->remove_from_parent();
        first->remove_from_parent();
    }
}

TEST_F(SpriteTiloTest, BlastRecoilPushesNearTilesAwayOncePerPass) {
    struct Case {
        const char* name;
        int row, col, src_row, src_col, radius;
        int64_t symbol, sub;
        bool falling;
        bool pushed;
    } cases[] = {
        {"neighbour", 2, 3, 2, 2, 1, 1, 0, false, true},
        {"diagonal neighbour", 3, 3, 2, 2, 1, 1, 0, false, true},
        {"its own cell", 2, 2, 2, 2, 1, 1, 0, false, false},
        {"beyond the radius", 2, 4, 2, 2, 1, 1, 0, false, false},
        {"radius 0", 2, 3, 2, 2, 0, 1, 0, false, false},
        {"pie-group part", 2, 3, 2, 2, 1, 9, 11, false, false},
        {"stone-group part", 2, 3, 2, 2, 1, 9, 21, false, true},
        {"falling tile", 2, 3, 2, 2, 1, 1, 0, true, false},
    };
    for (const Case& c : cases) {
        SpriteTilo* tile = tile_at(c.row, c.col);
        tile->symbol = c.symbol;
        tile->symbol_sub = c.sub;
        tile->falling = c.falling;
        tile->of_play_phisical(c.row, c.col, c.src_row, c.src_col, c.radius);
        EXPECT_EQ(tile->pushing, c.pushed) << c.name;
        EXPECT_EQ(tile->action_by_tag(SpriteTilo::kTagPush) != nullptr, c.pushed) << c.name;
        // Any request that reaches a tile at rest uses up its push for the pass.
        EXPECT_EQ(tile->can_push, c.falling) << c.name;
        tile->remove_from_parent();
    }

    // A second blast in the same pass does not push again; after the recoil it can.
    SpriteTilo* tile = tile_at(2, 3);
    tile->of_play_phisical(2, 3, 2, 2, 1);
    tile->stop_all_actions();
    tile->pushing = false;
    tile->of_play_phisical(2, 3, 2, 2, 1);
    EXPECT_FALSE(tile->pushing);
    tile->physical_exp_end();
    tile->of_play_phisical(2, 3, 2, 2, 1);
    EXPECT_TRUE(tile->pushing);
}

TEST_F(SpriteTiloTest, RecoilLengthGrowsNearTheBlastAndForBigBlasts) {
    struct Case {
        const char* name;
        int radius;
        float expected_dx;  // of the tile right of the blast, at its farthest
    } cases[] = {
        // h = 0.12 x 80 = 9.6, k = (r + 1 - 1) h 0.3 + 0.7 h
        {"radius 1", 1, 9.6f},
        {"radius 2 triples the base", 2, (2 * 28.8f * 0.3f) + 28.8f * 0.7f},
    };
    for (const Case& c : cases) {
        SpriteTilo* tile = tile_at(2, 3);
        const eng::Vec2 home = tile->position();
        tile->of_play_phisical(2, 3, 2, 2, c.radius);
        tk::tick(6);  // the 0.1 s wait
        EXPECT_FLOAT_EQ(tile->position_x(), home.x) << c.name << ": farther tiles start later";
        tk::tick(7);  // into the pause at the far end
        EXPECT_NEAR(tile->position_x() - home.x, c.expected_dx, 0.01) << c.name;
        EXPECT_NEAR(tile->position_y(), home.y, 0.001) << c.name;
        tk::tick(20);
        EXPECT_NEAR(tile->position_x(), home.x, 0.001) << c.name;
        EXPECT_TRUE(tile->can_push) << c.name;
        tile->remove_from_parent();
    }
}

TEST_F(SpriteTiloTest, ShakePlaysWholeCyclesAndStraightens) {
    struct Case {
        float d;
        size_t steps;  // two per cycle and the last one back to 0
    } cases[] = {{0.1f, 3}, {0, 3}, {0.2f, 5}, {1.5f, 31}, {0.99f, 19}};
    for (const Case& c : cases) {
        SpriteTilo* tile = tile_at(0, 0);
        tile->of_play_shake(c.d);
        auto* wobble =
            dynamic_cast<eng::Sequence*>(tile->action_by_tag(SpriteTilo::kTagBeamWobble));
        ASSERT_NE(wobble, nullptr) << c.d;
        EXPECT_EQ(wobble->actions().size(), c.steps) << "d " << c.d;
        tk::tick(static_cast<int>(c.steps) * 3 + 1);
        EXPECT_FLOAT_EQ(tile->rotation(), 0) << "d " << c.d;
        tile->remove_from_parent();
    }
}

}  // namespace
