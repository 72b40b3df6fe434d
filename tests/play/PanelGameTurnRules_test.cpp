// The end-of-turn rules: their order, once per move, the flight wait, the full charge, the win.

#include "board/TiloScreenClear.h"
#include "board/TiloTarget.h"
#include "engine/Clock.h"
#include "engine/Journal.h"
#include "foundation/PRandom.h"
#include "manager/TiloMagic.h"
#include "platform/Drive.h"
#include "support/BoardStage.h"

#include <string>

namespace {

// How often the sound `name` was played since the journal was last cleared.
int played(const std::string& name) {
    int n = 0;
    for (const std::string& text : eng::Journal::texts("sound"))
        if (text == "play " + name) ++n;
    return n;
}

class TurnRulesTest : public tk::BoardStage {
protected:
    // A two-colour tile that turns into a colour making no line, and a wind on an empty cell.
    void lay_out_colour2_and_wind() {
        set_colour(2, 2, 0);
        cell(2, 2).color2 = 1;
        redraw(2, 2);
        set_empty(0, 0);
        cell(0, 0).wind = 2;
        redraw(0, 0);
    }
    // What the clear pass a rule started leaves behind: no queued hits.
    void pass_done() {
        for (auto& row : screen().cell_clears)
            for (TiloCellClear& record : row) record.reset();
    }
};

TEST_F(TurnRulesTest, SecondColourWindAndRoadRunOncePerMoveInOrder) {
    lay_out_colour2_and_wind();

    game->do_down_step2();
    // No match after the colour change: the wind rule runs in the same call and starts a pass.
    EXPECT_EQ(cell(2, 2).symbol, 1);
    EXPECT_TRUE(game->color2_done);
    EXPECT_TRUE(game->wind_done);
    EXPECT_FALSE(game->road_done) << "the wind's pass comes first";
    EXPECT_EQ(cell(0, 0).wind, 1) << "the wind left its cell";
    EXPECT_EQ(game->turn_count, 0);

    pass_done();
    game->do_down_step2();  // after that pass: neither rule again, on to the turn end
    EXPECT_EQ(cell(2, 2).symbol, 1) << "the colour is not swapped back";
    EXPECT_TRUE(game->road_done);
    EXPECT_EQ(game->turn_count, 1);

    game->do_down_step2();
    EXPECT_EQ(cell(2, 2).symbol, 1);
    EXPECT_EQ(game->turn_count, 2);
    EXPECT_EQ(screen().target->move_cascades, 3) << "every entry counts a cascade step";
}

TEST_F(TurnRulesTest, AWindlessBoardBlowsNothingAndDrawsNothing) {
    // The long way asks for places for no wind: none, and no number drawn for them.
    PRandom::seed(5);
    const int first_draw = PRandom::next();
    PRandom::seed(5);
    EXPECT_TRUE(screen().of_get_wind_to_positions(0).empty());
    EXPECT_EQ(PRandom::next(), first_draw);

    PRandom::seed(5);
    EXPECT_FALSE(game->do_down_deal_wind());
    EXPECT_EQ(PRandom::next(), first_draw) << "the wind rule drew a number";

    // With a wind the rule blows it on and draws its new place.
    lay_out_colour2_and_wind();
    PRandom::seed(5);
    EXPECT_TRUE(game->do_down_deal_wind());
    EXPECT_EQ(cell(0, 0).wind, 1);
    EXPECT_NE(PRandom::next(), first_draw);
}

TEST_F(TurnRulesTest, FlightsOnTheWayHoldTheRules) {
    game->flight_hold = 1;
    game->do_down_step2();
    run_for(0.1);
    EXPECT_EQ(screen().target->move_cascades, 0);
    game->do_clear_factory_create_end_one();
    run_for(0.05);
    EXPECT_EQ(game->turn_count, 1) << "the rules ran once the flight landed";
}

TEST_F(TurnRulesTest, FullChargeRunsOnlyWhenTheGiftHasACell) {
    struct Case {
        const char* name;
        bool free_cell;
        bool pass_started;
    } cases[] = {{"a free cell: the pass spends the charge", true, true},
                 {"no cell: the turn goes on, the charge kept", false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        paint_live();
        game->turn_count = 0;
        // Every tile a line tool: none can take the gift, and the board still has moves.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) cell(r, c).tool = 1;
        if (k.free_cell) cell(3, 3).tool = 0;
        manager().magic->magic_charge_need = 100;
        manager().magic->magic_charge_points = 100;
        game->do_down_step2();
        EXPECT_EQ(game->turn_count, k.pass_started ? 0 : 1);
        EXPECT_EQ(manager().magic->magic_charge_points, 100);
        // Settling again repeats the choice: with no cell it never loops.
        game->do_down_step2();
        EXPECT_EQ(game->turn_count, k.pass_started ? 0 : 2);
    }
}

TEST_F(TurnRulesTest, TargetsMetStartTheSuccessRun) {
    screen().target->progress[4] = 999;  // the colour-1 goal
    screen().target->move_cascades = 5;
    game->do_down_step2();
    EXPECT_TRUE(game->succ_running);
    EXPECT_TRUE(manager().targets_met);
    EXPECT_EQ(screen().target->move_cascades, 0);
    EXPECT_EQ(game->turn_count, 0) << "no turn end";
}

TEST_F(TurnRulesTest, BugsClimbFromTheSecondSettleOnOncePerMove) {
    // A bug under a stone climbs over it to the tile above.
    TiloCell& bug = cell(1, 4);
    bug.symbol = 11;
    bug.move_type = 1;
    bug.move_hits = 1;
    redraw(1, 4);
    set_stone(2, 4);

    game->do_down_step2();
    EXPECT_EQ(cell(1, 4).symbol, 11) << "no climb before the first turn end";
    game->bug_up_done = false;
    game->do_down_step2();
    EXPECT_EQ(cell(3, 4).symbol, 11) << "two cells up over the stone";
    EXPECT_TRUE(game->bug_up_done);
    game->do_down_step2();
    EXPECT_EQ(cell(3, 4).symbol, 11) << "once per move";
}

}  // namespace

namespace {

class TurnRulesBoardTest : public TurnRulesTest {};

TEST_F(TurnRulesBoardTest, ChocolateGrowsOnlyAfterASwapSinceItLastGrew) {
    TiloCell& source = cell(0, 0);
    source.symbol = 10;
    source.chocolate = 1;
    redraw(0, 0);
    auto chocolate_cells = [&] {
        int n = 0;
        for (const TiloCell& k : screen().cells) n += k.symbol == 10 ? 1 : 0;
        return n;
    };
    game->do_down_step2();
    EXPECT_EQ(chocolate_cells(), 1) << "no swap since the level began";
    game->chocolate_idle_moves = 1;
    game->do_down_step2();
    EXPECT_EQ(chocolate_cells(), 2);
    EXPECT_EQ(game->chocolate_idle_moves, 0);
    game->do_down_step2();
    EXPECT_EQ(chocolate_cells(), 2) << "once per move";
}

TEST_F(TurnRulesBoardTest, GroupBlastHitsTheWholeBoardAndHoldsOtherPasses) {
    const int parts[4][3] = {{1, 1, 10}, {1, 2, 11}, {2, 1, 12}, {2, 2, 13}};
    for (const auto& p : parts) {
        TiloCell& k = cell(p[0], p[1]);
        k.symbol = 9;
        k.subtype = p[2];
        k.hits = 1;
        k.final_blow = true;
    }
    TiloCell& unarmed = cell(4, 4);  // a part of another group, not armed
    unarmed.symbol = 9;
    unarmed.subtype = 20;
    unarmed.hits = 2;
    eng::Clock::advance(3);
    eng::Journal::clear();
    game->do_tool_need_ending_pie_bomb();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            const bool hit = !(r == 4 && c == 4);
            EXPECT_EQ(screen().cell_clears[r][c].of_has_reason(8), hit);
        }
    EXPECT_EQ(game->ii_count_stop_clearing, 1);
    EXPECT_DOUBLE_EQ(game->last_shake_time, eng::Clock::now());
    const double blast = game->last_shake_time;
    run_for(1.9);
    game->play_panel_shake(0);  // the blast's recoil asks for a shake: too soon
    EXPECT_DOUBLE_EQ(game->last_shake_time, blast);
    run_for(0.55);
    EXPECT_EQ(game->ii_count_stop_clearing, 1);
    run_for(0.1);
    EXPECT_EQ(game->ii_count_stop_clearing, 0) << "released 2.5 s on";
    // The blast is seen and heard: the power gathers at once, the full-screen blast at 2 s, the
    // praise word 2.8 s on.
    EXPECT_EQ(played("music/sound_power_collect.mp3"), 1);
    EXPECT_EQ(played("music/sound_tool_samesame.mp3"), 1);
    run_for(0.3);
    EXPECT_EQ(played("music/word/word_cool.mp3"), 1);
}

}  // namespace

namespace {

class RoadTest : public TurnRulesTest {};

TEST_F(RoadTest, AnOpenRoadTurnsTowardsItsStartAndTheFirstTileEntersFromBeyondItsEnd) {
    // Row 3, columns 0 to 3: every tile moves one cell towards column 0.
    screen().roads = {{CellPoint(3, 0), CellPoint(3, 1), CellPoint(3, 2), CellPoint(3, 3)}};
    int colours[4];
    SpriteTilo* tiles[4];
    for (int c = 0; c < 4; ++c) {
        colours[c] = cell(3, c).symbol;
        tiles[c] = tile(3, c);
    }
    ASSERT_TRUE(game->do_down_deal_road());
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(cell(3, c).symbol, colours[c + 1]);
        EXPECT_EQ(tile(3, c), tiles[c + 1]);
    }
    EXPECT_EQ(cell(3, 3).symbol, colours[0]);
    ASSERT_EQ(tile(3, 3), tiles[0]);
    // It starts one cell beyond the end, in the road's direction, and moves in.
    EXPECT_LT(tiles[0]->position().distance(game->of_cell_centre(3, 4)), 0.01f);
    run_for(0.35);
    EXPECT_LT(tiles[0]->position().distance(game->of_cell_centre(3, 3)), 0.01f);

    set_stone(3, 2);  // one cell that cannot move: the road stays
    const int first = cell(3, 0).symbol;
    EXPECT_FALSE(game->do_down_deal_road());
    EXPECT_EQ(cell(3, 0).symbol, first);
}

class PortalFallTest : public TurnRulesTest {};

TEST_F(PortalFallTest, ATilePassingAPortalReappearsOneCellAboveItsDestination) {
    set_stone(2, 1);  // no straight fall
    set_stone(2, 0);
    set_stone(2, 2);
    set_empty(0, 4);
    cell(3, 1).portal_to = {CellPoint(0, 4)};
    SpriteTilo* t = tile(3, 1);
    game->update_downing_step1(0);
    ASSERT_EQ(tile(0, 4), t);
    EXPECT_LT(t->position().distance(game->of_cell_centre(1, 4)), 0.01f);
    EXPECT_LT(t->fall_to.distance(game->of_cell_centre(0, 4)), 0.01f);
}

}  // namespace

namespace {

class MushroomTest : public TurnRulesTest {
protected:
    void set_mushroom(int r, int c) {
        TiloCell& k = cell(r, c);
        k.symbol = 9;
        k.subtype = 70;
        k.hits = 1;
        k.tool = 0;
        redraw(r, c);
    }
    int mushrooms() {
        int n = 0;
        for (const TiloCell& k : screen().cells) n += k.is_mushroom() ? 1 : 0;
        return n;
    }
    eng::Vec2 world(const CellPoint& p) const {
        const eng::Vec2 local((static_cast<float>(p.col) + 0.5f) * game->cell_width,
                              (static_cast<float>(p.row) + 0.5f) * game->cell_height);
        return game->sp_clip_back->convert_to_world_space(local);
    }
};

TEST_F(MushroomTest, AMushroomWhoseWindWasBlownOffWaitsForTheNextTurnAndTheBoardComesBack) {
    // Both mushrooms at their last hit; the wind of this move has just left the first one's
    // cell, which ignores every blow until the next swap.
    set_mushroom(1, 1);
    set_mushroom(1, 3);
    cell(1, 1).wind = 1;
    game->color2_done = game->wind_done = game->road_done = true;
    game->touch_lock = true;  // as after the move's passes

    game->do_down_step2();
    ASSERT_GE(settle(), 0) << "the board must come back to the player";
    EXPECT_EQ(game->turn_count, 1) << "the turn ended";
    EXPECT_EQ(mushrooms(), 2) << "no blow can land this turn";
    EXPECT_FALSE(cell(1, 1).final_blow || cell(1, 3).final_blow) << "nothing left armed";

    // The next swap stands the wind again; at its settle both mushrooms take the last blow.
    const std::vector<CellPoint> move = screen().screen_clear->of_get_help_points();
    ASSERT_GE(move.size(), 2u);
    plat::drag(world(move[0]), world(move[1]));
    EXPECT_EQ(cell(1, 1).wind, 0);
    ASSERT_GE(settle(), 0);
    EXPECT_EQ(mushrooms(), 0);
    EXPECT_GE(game->turn_count, 2);
    EXPECT_FALSE(game->touch_lock);
}

}  // namespace
