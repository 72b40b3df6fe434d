// The shared effects of the board's effect player: the shake and throw actions, the coin flight,
// the swap-and-back, the touch light and the tool-creation movie.

#include "play/EffectGame.h"

#include "board/BoardText.h"
#include "board/TiloCell.h"
#include "engine/CallFunc.h"
#include "engine/ClippingNode.h"
#include "engine/Journal.h"
#include "engine/MotionStreak.h"
#include "engine/MoveBy.h"
#include "engine/ParticleSystem.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "play/SpriteTilo.h"
#include "support/LevelStage.h"
#include "testkit/Stage.h"

#include <cmath>
#include <string>

namespace {

// Checks the timing and the end state of the effects that other screens and the board share, by
// running them on real nodes frame by frame. The shake, the throw and the coin flight are static
// and need only a parent or a node in the scene; the swap, the tool movie and the touch light run
// on a 5 x 5 board with one locked and one empty cell. This helper counts journal entries by their
// beginning, so text after the prefix does not matter. Each effect must also clean up: nodes
// return to their place or leave their parent.
int count_of(const std::string& kind, const std::string& prefix) {
    int n = 0;
    for (const std::string& text : eng::Journal::texts(kind))
        if (text.rfind(prefix, 0) == 0) ++n;
    return n;
}

class EffectGameTest : public tk::LevelStage {};

TEST_F(EffectGameTest, ShakeMovesAroundAndEndsWhereItBegan) {
    // A round has four moves, so a move lasts d / (4 x count): 0.4 / (4 x 2) = 0.05 s. A count of
    // 0 is taken as one round, hence 4 moves of 0.3 / 4 = 0.075 s.
    struct Case {
        float d, strength;
        int count;
        size_t moves;
        float step;  // seconds per move
    } cases[] = {{0.2f, 1, 1, 4, 0.05f},
                 {0.4f, 2, 2, 8, 0.05f},
                 {0.3f, 1, 0, 4, 0.075f},
                 {0.6f, 3, 3, 12, 0.05f}};
    for (const Case& c : cases) {
        auto* shake =
            dynamic_cast<eng::Sequence*>(EffectGame::create_shake(c.d, c.strength, c.count));
        ASSERT_NE(shake, nullptr);
        ASSERT_EQ(shake->actions().size(), c.moves) << "count " << c.count;
        for (size_t i = 0; i < c.moves; ++i) {
            auto* move = dynamic_cast<eng::MoveBy*>(shake->actions()[i]);
            ASSERT_NE(move, nullptr);
            EXPECT_FLOAT_EQ(move->duration(), c.step) << "count " << c.count;
        }
        eng::Node* node = eng::Node::create();
        node->set_position(10, 20);
        scene()->add_child(node);
        node->run_action(shake);
        // Runs about one move, 0.05 x 60 = 3 frames, to catch the node at its first offset.
        tk::tick(static_cast<int>(std::lround(c.step * 60)));
        // The first move goes by (+c, -c), c between 0.5 and 1.5 times the strength.
        const float offset = node->position_x() - 10;
        // The size of the offset is random, so only its range and the mirrored y can be checked.
        EXPECT_NEAR(node->position_y() - 20, -offset, 1e-4) << "count " << c.count;
        EXPECT_GE(offset, 0.5f * c.strength - 1e-4) << "count " << c.count;
        EXPECT_LE(offset, 1.5f * c.strength + 1e-4) << "count " << c.count;
        // Another full duration on top of the first move goes past the end. The moves are
        // relative, so the node is back at its start only if they add up to zero.
        tk::tick(static_cast<int>(std::lround(c.d * 60)));
        EXPECT_NEAR(node->position_x(), 10, 1e-3) << "count " << c.count;
        EXPECT_NEAR(node->position_y(), 20, 1e-3) << "count " << c.count;
        node->remove_from_parent();
    }
}

TEST_F(EffectGameTest, AThrownPieceLeavesSidewaysAndRemovesItself) {
    // Eight columns fix the unit of the throw at 480 / 8 = 60 points; another width would change
    // the distances checked below.
    use_board(board_text::level(6, 8, ""));
    eng::Node* piece = eng::Node::create();
    piece->set_position(100, 100);
    scene()->add_child(piece);
    // The throw ends by removing the piece from its parent. This reference keeps it alive so that
    // it can be examined after that.
    piece->retain();
    piece->run_action(EffectGame::create_throw(piece->position()));
    tk::tick(48);  // 0.8 s
    // u = 480 / 8 columns: four units to one side, between six and five units down.
    EXPECT_NEAR(std::abs(piece->position_x() - 100), 240, 1e-3);
    EXPECT_LE(piece->position_y() - 100, -5 * 60 + 1e-3);
    EXPECT_GE(piece->position_y() - 100, -6 * 60 - 1e-3);
    // Two full turns over the flight.
    EXPECT_NEAR(piece->rotation(), 720, 1e-3);
    // The removal is a step of its own after the movement and runs on the next frame.
    tk::tick(1);
    EXPECT_EQ(piece->parent(), nullptr);
    piece->release();
}

TEST_F(EffectGameTest, CoinFlightTimings) {
    struct Case {
        const char* name;
        eng::Vec2 to;
        // A straight flight takes 0.5 s whatever the distance, which is why 50 and 700 points
        // share their numbers. A curved one waits 0.3 s, 18 frames, and then its time grows with
        // the distance: 18 + 2.3 x 60 = 156 frames.
        bool curved;
        int arrival_frame;  // the frame its call runs in, counting from the flight's start
        // The numbers put the trail at a fifth of the flight and the sparkles at three fifths: of
        // 30 frames 6 and 18, of 138 frames 27.6 and 82.8, rounded up to 28 and 83.
        int trail_shows;    // frame at which the trail shows
        int sparkles_show;
    } cases[] = {
        {"straight, short", {0, 50}, false, 30, 6, 18},
        {"straight, long", {0, 700}, false, 30, 6, 18},
        // 480 points: 480 / 480 x 1.5 + 0.8 = 2.3 s of flight after 0.3 s.
        {"curved, 480 points", {0, 480}, true, 156, 18 + 28, 18 + 83},
    };
    for (const Case& c : cases) {
        eng::Node* parent = eng::Node::create();
        scene()->add_child(parent);
        int frame = 0;
        // Stays -1 if the arrival call never runs, which then fails the comparison.
        int arrived = -1;
        // The call reads frame by reference. The loop raises it before each tick, so arrived holds
        // the number of the tick in which the coin landed.
        EffectGame::of_play_coin_add_one(parent, eng::Vec2(0, 0), c.to,
                                         eng::CallFunc::create([&] { arrived = frame; }), c.curved);
        // The children are picked by index right after the start, in the order coin, trail,
        // sparkles.
        ASSERT_EQ(parent->child_count(), 3u) << c.name;
        auto* coin = dynamic_cast<eng::Sprite*>(parent->children()[0]);
        auto* trail = dynamic_cast<eng::MotionStreak*>(parent->children()[1]);
        auto* sparkles = dynamic_cast<eng::ParticleSystem*>(parent->children()[2]);
        ASSERT_TRUE(coin && trail && sparkles) << c.name;
        EXPECT_EQ(coin->sprite_frame_name(), "effect_coin_0.png") << c.name;
        EXPECT_EQ(coin->local_z_order(), 999) << c.name;
        EXPECT_FLOAT_EQ(coin->scale(), 0.52f) << c.name;
        EXPECT_EQ(trail->local_z_order(), 998) << c.name;
        EXPECT_TRUE(trail->blend_additive()) << c.name;
        EXPECT_FLOAT_EQ(trail->stroke(), 60) << c.name;
        EXPECT_FALSE(trail->visible() || sparkles->visible()) << c.name;
        int trail_frame = -1;
        int sparkle_frame = -1;
        // Runs until the flight has emptied its parent; the limit of 400 frames ends the loop if
        // something stays behind.
        while (frame < 400 && parent->child_count() > 0) {
            ++frame;
            tk::tick(1);
            // The frame number is tested first, so once the trail has been seen its node is not
            // read again; by the end of the loop it has left the parent.
            if (trail_frame < 0 && trail->visible()) trail_frame = frame;
            if (sparkle_frame < 0 && sparkles->visible()) sparkle_frame = frame;
        }
        EXPECT_EQ(arrived, c.arrival_frame) << c.name;
        // One frame of tolerance, because the exact moment can fall between two frames.
        EXPECT_NEAR(trail_frame, c.trail_shows, 1) << c.name;
        EXPECT_NEAR(sparkle_frame, c.sparkles_show, 1) << c.name;
        // Everything leaves 0.1 s after the landing.
        EXPECT_EQ(frame, c.arrival_frame + 6) << c.name;
        parent->remove_from_parent();
    }
}

// A board of 5 x 5 colours of the test's own in its level scene.
class EffectGameBoardTest : public tk::LevelStage {
protected:
    // Prepares the cells first and opens the scene last, so the scene is opened on the finished
    // board. A failed ASSERT in here keeps the test body from running, so the tests may use layer
    // and game without checking them.
    void SetUp() override {
        LevelStage::SetUp();
        use_board(board_text::level(5, 5, ""));
        // Neighbours in a row differ by 2 and in a column by 1, modulo 4, so no two touching cells
        // match.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) g->screen->of_cell(r, c)->symbol = (r + 2 * c) % 4;
        // The two special cells the tests rely on: a locked tile at (2, 2) and no tile at (4, 4).
        g->screen->of_cell(2, 2)->lock = 1;
        g->screen->of_cell(4, 4)->symbol = -1;
        layer = open_scene();
        ASSERT_NE(layer, nullptr);
        game = &board(layer);
    }
    SpriteTilo* tile(int r, int c) { return game->sp_symbol_matrix[r][c]; }
    LayerGame* layer = nullptr;
    PanelGame* game = nullptr;
};

TEST_F(EffectGameBoardTest, RefusedSwapGoesThereAndBackUnlessATileFalls) {
    // Opening the scene may have played sounds already, so later counts are compared with this
    // one.
    const size_t sounds = eng::Journal::texts("sound").size();
    game->effect_game->of_play_exchange_without_do(CellPoint(0, 0), CellPoint(0, 1));
    EXPECT_NE(tile(0, 0)->action_by_tag(SpriteTilo::kTagMoveBack), nullptr);
    EXPECT_NE(tile(0, 1)->action_by_tag(SpriteTilo::kTagMoveBack), nullptr);
    EXPECT_EQ(count_of("sound", "play music/sound_no_swap.mp3"), 1);
    const eng::Vec2 home = tile(0, 0)->position();
    // The way out and the way back take 9 frames each, so after the first nine the tile stands
    // exactly on its neighbour's cell.
    tk::tick(9);  // 0.15 s: at the other cell
    EXPECT_NEAR(tile(0, 0)->position_x(), game->of_cell_centre(0, 1).x, 1e-3);
    tk::tick(9);  // 0.3 s: back
    EXPECT_NEAR(tile(0, 0)->position_x(), home.x, 1e-3);
    // Flags left set would keep marking the tiles as moving after they are home.
    EXPECT_FALSE(tile(0, 0)->moving || tile(0, 1)->swap_moving);

    const size_t before = eng::Journal::texts("sound").size();
    // One sound for the pair, not one for each tile.
    EXPECT_EQ(before, sounds + 1);
    // One falling tile is enough to refuse the movement for both, so (1, 0) must not start alone.
    tile(1, 1)->falling = true;
    game->effect_game->of_play_exchange_without_do(CellPoint(1, 0), CellPoint(1, 1));
    EXPECT_EQ(tile(1, 0)->action_by_tag(SpriteTilo::kTagMoveBack), nullptr);
    // The partner is missing in one call and off the board in the next: (4, 4) is empty, and
    // column 5 is past the last of five.
    game->effect_game->of_play_exchange_without_do(CellPoint(4, 3), CellPoint(4, 4));
    game->effect_game->of_play_exchange_without_do(CellPoint(0, 4), CellPoint(0, 5));
    EXPECT_EQ(eng::Journal::texts("sound").size(), before) << "no sound without a swap-and-back";
}

TEST_F(EffectGameBoardTest, ToolBirthPulsesTheTileAndPlaysTheMovieOnlyWhereATileIs) {
    // Counted first because the layer may hold other nodes; the movie has to add exactly one and
    // take it away again.
    const size_t effects = game->layer_effect->child_count();
    game->effect_game->of_play_movie_tool_create(1, 3);
    EXPECT_NE(tile(1, 3)->action_by_tag(SpriteTilo::kTagCreateTool), nullptr);
    ASSERT_EQ(game->layer_effect->child_count(), effects + 1);
    eng::Node* movie = game->layer_effect->children().back();
    EXPECT_EQ(movie->name(), "effect_hecheng");
    EXPECT_EQ(movie->local_z_order(), 9);
    EXPECT_FLOAT_EQ(movie->scale(), game->tile_scale_y * 1.5f);
    EXPECT_EQ(movie->position().x, game->of_cell_centre(1, 3).x);
    // Just over half a second, enough for the movie to play out and remove itself.
    tk::tick(31);
    EXPECT_EQ(game->layer_effect->child_count(), effects) << "the movie leaves at its end";

    // An empty cell, a negative row and a column past the end must each return without adding a
    // node.
    for (CellPoint p : {CellPoint(4, 4), CellPoint(-1, 0), CellPoint(0, 9)}) {
        game->effect_game->of_play_movie_tool_create(p.row, p.col);
        EXPECT_EQ(game->layer_effect->child_count(), effects) << p.row << "," << p.col;
    }
}

TEST_F(EffectGameBoardTest, TouchLightIsClippedToTheTilePicture) {
    eng::ClippingNode* light = game->effect_game->of_play_touch_light_clipping(3, 1);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->parent(), game->layer_effect);
    EXPECT_EQ(light->local_z_order(), 0);
    // The stencil cuts by alpha: the glow shows only where the tile picture is more opaque than
    // 0.6, so it follows the shape of the tile and not its rectangle.
    EXPECT_FLOAT_EQ(light->alpha_threshold(), 0.6f);
    // The stencil uses the tile's own frame, so the light needs the tile's scale and position to
    // lie exactly over it.
    EXPECT_FLOAT_EQ(light->scale(), tile(3, 1)->scale_x());
    EXPECT_EQ(light->position().x, tile(3, 1)->position().x);
    auto* stencil = dynamic_cast<eng::Sprite*>(light->stencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->sprite_frame_name(), tile(3, 1)->frame_name);
    ASSERT_EQ(light->child_count(), 1u);
    auto* glow = dynamic_cast<eng::Sprite*>(light->children()[0]);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->texture_name(), "pic/white_rect_light.png");
    EXPECT_EQ(glow->local_z_order(), 1);

    // Null is a normal answer, so callers have to check for it: a locked tile, an empty cell and a
    // row past the last each give no light.
    EXPECT_EQ(game->effect_game->of_play_touch_light_clipping(2, 2), nullptr) << "a locked tile";
    EXPECT_EQ(game->effect_game->of_play_touch_light_clipping(4, 4), nullptr) << "no tile";
    EXPECT_EQ(game->effect_game->of_play_touch_light_clipping(5, 0), nullptr) << "off the board";
}

}  // namespace
