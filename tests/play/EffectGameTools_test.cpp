// Tool activation effects, colour-bomb beams and fish flights: the recoil square of every blast,
// the board shake of the big blasts, the bomb with line's delayed second lines, the timer-bomb
// flash, and the holds that beams and fish put on the fall.

#include "play/EffectGame.h"

#include "board/TiloScreen.h"
#include "engine/ClippingNode.h"
#include "engine/Clock.h"
#include "engine/Journal.h"
#include "engine/Sprite.h"
#include "play/ArrowTo.h"
#include "play/PanelGame.h"
#include "support/PlayBoard.h"

#include <cstdlib>
#include <string>

namespace {

// Calls the effect player on a small open board and watches three things: tiles and nodes on the
// board, the journal of loaded layouts and played sounds, and need_stop_downing, the count of
// holds on the fall. A test opens its board before it uses fx(), then steps frames to just before
// and just after a moment, so that each delay is pinned to one frame at 60 a second. Beams and
// fish each add one hold and give it back when their time is over, so the count must return to
// zero. Journal counts run on until the journal is cleared.
class EffectGameToolsTest : public tk::PlayBoard {
protected:
    EffectGame& fx() { return *game->effect_game; }
    // Counts the loads of exactly this layout since the journal was last cleared; a longer name
    // that merely begins the same is not counted.
    int layouts(const std::string& name) {
        int n = 0;
        for (const std::string& text : eng::Journal::texts("layout"))
            if (text == name) ++n;
        return n;
    }
    // The beams on layer_effect (clipping nodes), newest last.
    std::vector<eng::ClippingNode*> beams() {
        std::vector<eng::ClippingNode*> out;
        for (eng::Node* child : game->layer_effect->children())
            if (auto* beam = dynamic_cast<eng::ClippingNode*>(child)) out.push_back(beam);
        return out;
    }
};

TEST_F(EffectGameToolsTest, EveryBlastMakesTheSquareAroundItRecoilButItsCorners) {
    // Radius 0 stands for kinds without a recoil: no tile is asked, not even the one at the
    // source.
    struct Case {
        ToolDoingType kind;
        int radius;
    } cases[] = {{0, 1},  {1, 2},  {2, 2},  {3, 2},  {4, 4}, {5, 2},  {6, 5},  {7, 3},  {8, 3},
                 {12, 9}, {24, 9}, {25, 2}, {26, 3}, {9, 0}, {13, 0}, {17, 0}, {18, 0}, {23, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(EffectGame::of_get_phisical_radius(c.kind), c.radius) << "kind " << c.kind;
        // The push flag stays down once a tile has been asked, so each kind gets a new board. With
        // 11 x 11 cells and the blast at (5, 5) there are five cells on every side.
        open_board(11, 11);
        fx().of_play_phisical_effect(5, 5, c.kind);
        int asked = 0;
        for (int r = 0; r < 11; ++r)
            for (int col = 0; col < 11; ++col) {
                const int dr = std::abs(r - 5), dc = std::abs(col - 5);
                // The square loses only its four corners: radius 2 gives 25 - 4 = 21 tiles. Radius
                // 5 just reaches the edges and leaves out the board's corners, while radius 9 has
                // its corners off the board and asks all 121.
                const bool inside = c.radius > 0 && dr <= c.radius && dc <= c.radius &&
                                    !(dr == c.radius && dc == c.radius);
                // Every tile the blast reaches is asked once (its push flag drops), the source's
                // own tile included; it never moves itself.
                EXPECT_EQ(!tile(r, col)->can_push, inside)
                    << "kind " << c.kind << " at " << r << "," << col;
                if (!tile(r, col)->can_push) ++asked;
            }
        if (c.radius > 0) {
            EXPECT_EQ(tile(5, 5)->action_by_tag(SpriteTilo::kTagPush), nullptr);
        }
        if (c.radius == 1) {
            EXPECT_EQ(asked, 5) << "the four side neighbours and the source";
        }
        layer->remove_from_parent(true);
    }
}

TEST_F(EffectGameToolsTest, PairBlastsShakeTheBoardAtMostOnceInTwoSeconds) {
    open_board(9, 9);
    // Moves the clock well past the two seconds, so that a shake from earlier cannot hold back the
    // first one here.
    eng::Clock::advance(5);
    // The board may have actions of its own running, so shakes are counted from this base.
    const size_t before = game->node_board->number_of_running_actions();
    fx().of_play_phisical_effect(4, 4, 12);
    fx().of_play_phisical_effect(4, 4, 24);
    EXPECT_EQ(game->node_board->number_of_running_actions(), before + 1) << "one shake running";
    tk::tick(60);
    fx().of_play_phisical_effect(4, 4, 12);
    // Back to the base for two reasons: the first shake has ended, and the new blast was refused.
    EXPECT_EQ(game->node_board->number_of_running_actions(), before) << "none 1 s later";
    // 60 + 61 frames is just over 2 s after the first shake, but only 61 frames after the refused
    // blast. A new shake now shows that a refusal does not restart the wait.
    tk::tick(61);
    fx().of_play_phisical_effect(4, 4, 12);
    EXPECT_EQ(game->node_board->number_of_running_actions(), before + 1) << "a new one after 2 s";
}

TEST_F(EffectGameToolsTest, ToolMoviesAndSoundsByKind) {
    open_board(6, 6);
    struct Case {
        ToolDoingType kind;
        const char* movie;
        const char* sound;
    } cases[] = {
        {1, "csb_effect1/effect_line_02.csb", "music/sound_tool_line.mp3"},
        {4, "csb_effect1/effect_bomb.csb", "music/sound_tool_bomb.mp3"},
        {5, "csb_effect1/effect_fish_bomb.csb", "music/sound_tool_fish.mp3"},
        {6, "csb_effect1/effect_bomb_big.csb", "music/sound_tool_bomb.mp3"},
        {7, "csb_effect1/effect_line_02.csb", "music/sound_tool_bomb_line.mp3"},
    };
    for (const Case& c : cases) {
        // Cleared for each kind, since kinds 1 and 7 share a movie, and 4 and 6 share a sound.
        eng::Journal::clear();
        eng::Clock::advance(5);
        ToolNeeding need(c.kind);
        need.point = CellPoint(2, 2);
        need.color = 2;
        need.stage = 1;
        fx().of_play_tool_needing(need);
        // At least one, because a kind may load its layout several times, as kind 7 does; the
        // sound must still play once.
        EXPECT_GE(layouts(c.movie), 1) << "kind " << c.kind;
        EXPECT_EQ(sounds(c.sound), 1) << "kind " << c.kind;
    }
    eng::Journal::clear();
    // Row 0 is the edge, so the three lines lie in rows -1, 0 and 1, and the one off the board is
    // shown as well.
    ToolNeeding three(7);
    three.point = CellPoint(0, 2);
    three.color = 2;
    three.stage = 1;
    fx().of_play_tool_needing(three);
    EXPECT_EQ(layouts("csb_effect1/effect_line_02.csb"), 3)
        << "three rows, the one below the edge too";
}

TEST_F(EffectGameToolsTest, TheSecondBlastOfABombWithLineShowsItsLinesSixTenthsLater) {
    open_board(6, 6);
    ToolNeeding need(8);
    need.point = CellPoint(2, 2);
    // The layout's number follows the colour: 3 gives effect_line_03, as 2 gave effect_line_02
    // above.
    need.color = 3;
    need.stage = 2;
    fx().of_play_tool_needing(need);
    EXPECT_EQ(layouts("csb_effect1/effect_line_03.csb"), 0);
    // 0.6 s is 36 frames: nothing may show after 35, and all three lines appear on the next.
    tk::tick(35);
    EXPECT_EQ(layouts("csb_effect1/effect_line_03.csb"), 0);
    tk::tick(1);
    EXPECT_EQ(layouts("csb_effect1/effect_line_03.csb"), 3);
}

TEST_F(EffectGameToolsTest, ATimerBombWithoutATileShowsNoExplosion) {
    open_board(6, 6, [&] { cell(1, 1).symbol = -1; });
    EXPECT_EQ(fx().of_play_movie_bomb_timer_exp(1, 1), nullptr);
    eng::Node* flash = fx().of_play_movie_bomb_timer_exp(2, 2);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->parent(), game->layer_effect);
    // Leaving the parent drops the parent's reference, so without this one the node could be gone
    // before its parent() is read.
    flash->retain();  // kept to look at after it has left
    // 3 s is 180 frames, and one more lets the removal run.
    tk::tick(181);
    EXPECT_EQ(flash->parent(), nullptr) << "gone after 3 s";
    flash->release();
    EXPECT_NE(fx().of_play_movie_bomb_timer_exp(-3, 0), nullptr) << "off the board: at the centre";
}

TEST_F(EffectGameToolsTest, ABeamHoldsTheFallFromItsStartFor161Hundredths) {
    open_board(6, 6);
    fx().of_play_same_arrow(CellPoint(2, 2), CellPoint(2, 3), false, 9, 1.7f);
    ASSERT_EQ(beams().size(), 1u);
    eng::ClippingNode* beam = beams()[0];
    EXPECT_EQ(game->need_stop_downing, 1);
    EXPECT_FALSE(beam->visible());
    ASSERT_NE(beam->stencil(), nullptr);
    ASSERT_EQ(beam->stencil()->child_count(), 1u) << "neighbours: one piece";
    auto* head = dynamic_cast<eng::Sprite*>(beam->stencil()->children()[0]);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->sprite_frame_name(), "effect_white_128_head.png");
    // The beam is drawn from 128-point pictures, so this scale makes it one cell wide.
    EXPECT_NEAR(beam->scale(), game->cell_width / 128, 1e-4);
    tk::tick(1);
    EXPECT_TRUE(beam->visible());
    // Six frames in all, 0.1 s, are still short of 0.11 s; the seventh, at 0.117 s, is the first
    // past it.
    tk::tick(5);
    EXPECT_EQ(layouts("csb_effect1/effect_same_exp_end.csb"), 0);
    tk::tick(1);  // 0.11 s after the start, on the frame that passes it
    EXPECT_EQ(layouts("csb_effect1/effect_same_exp_end.csb"), 1);
    // 1 + 5 + 1 + 89 = 96 frames, or 1.6 s, so the hold is still on. Frame 97, at 1.617 s, passes
    // 1.61 s and takes both the hold and the beam away.
    tk::tick(89);  // 1.6 s
    EXPECT_EQ(game->need_stop_downing, 1);
    tk::tick(1);
    EXPECT_EQ(game->need_stop_downing, 0);
    EXPECT_TRUE(beams().empty());

    // No beam, and no hold, to a cell off the board, without a tile or not a plain colour.
    cell(4, 4).symbol = 9;
    // On this 6 x 6 board (9, 9) lies outside, and (4, 4) has just been given a symbol that is no
    // plain colour.
    for (CellPoint to : {CellPoint(9, 9), CellPoint(4, 4)})
        fx().of_play_same_arrow(CellPoint(2, 2), to, false, 9, 1.7f);
    EXPECT_EQ(game->need_stop_downing, 0);
    EXPECT_TRUE(beams().empty());
}

TEST_F(EffectGameToolsTest, AColourBombSendsABeamToEveryTargetWithinAFifthOfASecond) {
    open_board(6, 6);
    ToolNeeding need(9);
    need.point = CellPoint(0, 0);
    need.same_color = 1;
    need.same_aims = g->screen->of_get_same_aims(1, need.point, need.point);
    // Enough targets to make the spread of the starts matter.
    ASSERT_GE(need.same_aims.size(), 5u);
    fx().of_play_tool_needing(need);
    EXPECT_EQ(sounds("music/sound_tool_same.mp3"), 1);
    // 13 frames is 0.217 s, after the last start and long before the first beam ends, so all holds
    // overlap and the count equals the number of targets.
    tk::tick(13);
    EXPECT_EQ(game->need_stop_downing, static_cast<int64_t>(need.same_aims.size()));
    // 133 frames, about 2.2 s, is past the last end: a start at 0.2 s plus 1.61 s of hold.
    tk::tick(120);
    EXPECT_EQ(game->need_stop_downing, 0) << "the last hold ends by 1.81 s";
}

TEST_F(EffectGameToolsTest, FishWaitOnTheirCellThenFlyOneToOneAndAFifthSeconds) {
    open_board(9, 9);
    struct Case {
        CellPoint to;
        int flight_frames;
    } cases[] = {{CellPoint(0, 1), 60}, {CellPoint(8, 8), 72}};
    for (const Case& c : cases) {
        ToolNeeding need(13);
        need.point = CellPoint(0, 0);
        need.fish_color = 4;
        need.fish_aims = {c.to};
        // Has to come before of_play_fish_arrow: it fills need.sprites with one fish for each aim,
        // and the flight pairs the two lists.
        fx().of_create_fish_active(need);
        ASSERT_EQ(need.sprites.size(), 1u);
        eng::Node* fish = need.sprites[0];
        EXPECT_EQ(fish->position(), game->of_cell_centre(0, 0));
        EXPECT_EQ(fish->local_z_order(), 999);
        fx().of_play_fish_arrow(need);
        EXPECT_EQ(game->need_stop_downing, 1);
        tk::tick(c.flight_frames);
        EXPECT_NEAR(fish->position().x, game->of_cell_centre(c.to.row, c.to.col).x, 1e-3);
        // Eleven frames after the arrival is 0.183 s, and the twelfth completes the 0.2 s.
        tk::tick(11);
        EXPECT_EQ(game->need_stop_downing, 1) << "held until 0.2 s after it arrives";
        tk::tick(1);
        EXPECT_EQ(game->need_stop_downing, 0);
    }
    // The flight takes 3 / 480 s a point, within 1.0 to 1.2 s.
    const float near = game->of_cell_centre(0, 0).distance(game->of_cell_centre(0, 1));
    EXPECT_LT(near * 3 / 480, 1.0f) << "the near case is raised to 1.0 s";
    const float far = game->of_cell_centre(0, 0).distance(game->of_cell_centre(8, 8));
    EXPECT_GT(far * 3 / 480, 1.2f) << "the far case is clamped to 1.2 s";

    ToolNeeding mismatch(13);
    mismatch.point = CellPoint(0, 0);
    // No fish were created for this one, so two aims face an empty sprite list; a hold taken here
    // would have no flight to release it.
    mismatch.fish_aims = {CellPoint(1, 1), CellPoint(2, 2)};
    fx().of_play_fish_arrow(mismatch);
    EXPECT_EQ(game->need_stop_downing, 0) << "lists of different lengths send no fish";
}

}  // namespace
