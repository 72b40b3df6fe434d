// A cleared cell shows a burst for each level that broke, after its own delay; bursts thin out
// when many cells clear at once; a lone colour bomb leaves its named explosion for its beams.

#include "play/EffectGame.h"

#include "board/BoardText.h"
#include "board/TiloCell.h"
#include "board/TiloCellClear.h"
#include "engine/Node.h"
#include "engine/ParticleBatchNode.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "foundation/PUI.h"
#include "play/BoardObstacleRules.h"
#include "play/PanelGame.h"
#include "support/LevelStage.h"

#include <string>
#include <vector>

namespace {

// Drives the board's clearing effects directly and checks what they leave behind on the layers.
// The budget test takes the thinning rule alone; the fixture then opens a 5 x 5 board, hands the
// effect player a cell's state before and after a clear, and reads the result back from the
// particle batch or the effect layers. The board's cells must be set before the scene opens, and a
// test that opens several boards closes each one before the next. Delays are crossed by ticking
// frames by hand.
TEST(ParticleBudget, BurstsThinOutByTheCellsClearingOnANineRowBoard) {
    struct Case {
        int64_t clearing;
        int expected;
    };
    // T = 100: 100 / 1.2 = 83.3, 100 / 1.5 = 66.7, 100 / 2 = 50, 100 / 2.2 = 45.5, truncated.
    const Case cases[] = {{0, 100}, {9, 100}, {10, 83}, {18, 83}, {19, 66},
                          {27, 66}, {28, 50}, {36, 50}, {37, 45}, {81, 45}};
    // The steps lie at one, two, three and four times the row count, and each bound still belongs
    // to the milder step: with 9 rows, 18 cells divide by 1.2 and 19 by 1.5.
    for (const Case& t : cases)
        EXPECT_EQ(particle_budget(100, t.clearing, 9), t.expected) << t.clearing << " cells";
    // 40 cells are over 4 x 9 = 36, so the strongest divisor applies: 25 / 2.2 = 11.36, which
    // becomes 11.
    EXPECT_EQ(particle_budget(25, 40, 9), 11) << "25 / 2.2 is truncated";
}

class EffectGameClearTest : public tk::LevelStage {
protected:
    // Opens a fresh board and returns its panel. It checks with EXPECT because an ASSERT may only
    // stand in a function that returns void.
    PanelGame& open_board() {
        use_board(board_text::level(5, 5, ""));
        // Side by side or one above the other, two cells differ by one in r + c, so no two
        // neighbours share a colour and the board starts without a line of three. The symbols are
        // written before open_scene so that the scene is opened on them.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) g->screen->of_cell(r, c)->symbol = (r + c) % 3;
        layer = open_scene();
        EXPECT_NE(layer, nullptr);
        return board(layer);
    }
    // The frames of the bursts in the board's particle batch, in the order they started.
    std::vector<std::string> bursts(PanelGame& game) {
        // The frames this test can name. A burst using another frame comes back as "?", so a new
        // frame has to be added here before a case can expect it.
        static const char* const kKnown[] = {
            "particle_jelly1.png",   "particle_jelly2.png",     "particle_lock1.png",
            "particle_lock2.png",    "particle_lock3.png",      "particle_oil1.png",
            "particle_oil2.png",     "particle_stone1.png",     "particle_stone2.png",
            "particle_stone3.png",   "particle_stone4.png",     "particle_stone5.png",
            "particle_moveoil1.png", "particle_chocolate1.png", "particle_chocolate2.png"};
        std::vector<std::string> out;
        for (eng::Node* child : game.particle_batch->children()) {
            // Children of other types are passed over and do not count as bursts.
            auto* p = dynamic_cast<eng::ParticleSystem*>(child);
            if (p == nullptr) continue;
            // An unrecognised burst keeps its place in the list as "?", so the comparison fails
            // visibly instead of the burst going missing.
            std::string name = "?";
            for (const char* frame : kKnown) {
                // A burst is told by where its texture rectangle starts, since the particle system
                // is not asked for a frame name. Two listed frames with the same origin could not
                // be told apart; the later one in the list would win. Frames the cache lacks are
                // skipped.
                const eng::SpriteFrame* f = eng::SpriteFrameCache::get(frame);
                if (f != nullptr && f->rect.origin.x == p->texture_rect().origin.x &&
                    f->rect.origin.y == p->texture_rect().origin.y)
                    name = frame;
            }
            out.push_back(name);
        }
        return out;
    }
    // The scene opened last. It is replaced by each open_board, so a test that loops closes the
    // old one first.
    LayerGame* layer = nullptr;
};

TEST_F(EffectGameClearTest, EachLevelThatBrokeShowsItsBurst) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(TiloCell& before, TiloCell& after);
        bool merging;
        // Order counts: bursts are compared as a sequence, the highest broken level first, and
        // jelly, lock, oil and stone in that order when several break together.
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"lock of 3 losing one: the level-3 and level-2 bursts",
         [](TiloCell& b, TiloCell& a) { b.lock = 3, a.lock = 2; },
         false,
         {"particle_lock3.png", "particle_lock2.png"}},
        {"last lock without a lock goal",
         [](TiloCell& b, TiloCell& a) { b.lock = 1, a.lock = 0; },
         false,
         {"particle_lock1.png"}},
        {"plain stone from 5 to 0: all five",
         [](TiloCell& b, TiloCell& a) {
             // Only the symbol tells that the stone is gone: after.hits is not set here, and the
             // empty symbol -1 must be enough to give all five levels.
             b.symbol = 9, b.hits = 5, b.stone_color = -1;
             a.symbol = -1;
         },
         false,
         {"particle_stone5.png", "particle_stone4.png", "particle_stone3.png",
          "particle_stone2.png", "particle_stone1.png"}},
        {"plain stone from 5 to 4: one",
         [](TiloCell& b, TiloCell& a) {
             b.symbol = 9, b.hits = 5, b.stone_color = -1;
             a.symbol = 9, a.hits = 4, a.stone_color = -1;
         },
         false,
         {"particle_stone5.png"}},
        {"jelly, lock and oil at once",
         [](TiloCell& b, TiloCell& a) {
             b.jelly = 2, a.jelly = 1, b.lock = 1, a.lock = 0, b.oil = 1, a.oil = 0;
             b.symbol = 9, b.hits = 1, b.stone_color = -1, a.symbol = -1;
         },
         false,
         {"particle_jelly2.png", "particle_lock1.png", "particle_oil1.png", "particle_stone1.png"}},
        {"the same cell merging: only the later items",
         [](TiloCell& b, TiloCell& a) {
             // The same breaks as in the case before, plus moveoil. With the cell merging, the
             // jelly, lock and oil bursts are not expected although those levels drop too.
             b.jelly = 2, a.jelly = 1, b.lock = 1, a.lock = 0, b.oil = 1, a.oil = 0;
             b.moveoil = 1, a.moveoil = 0;
             b.symbol = 9, b.hits = 1, b.stone_color = -1, a.symbol = -1;
         },
         true,
         {"particle_moveoil1.png", "particle_stone1.png"}},
        {"chocolate of 2 cleared",
         [](TiloCell& b, TiloCell& a) {
             b.symbol = 10, b.chocolate = 2;
             a.symbol = -1;
         },
         false,
         {"particle_chocolate2.png", "particle_chocolate1.png"}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // A new board for each case gives an empty batch, so bursts of earlier cases are not
        // counted again.
        PanelGame& game = open_board();
        TiloCell before, after;
        // Both copies start as the same plain tile, so a case that changes only the lock shows no
        // burst from the tile itself.
        before.symbol = after.symbol = 1;
        t.set(before, after);
        // A source other than the cell itself marks the tile at (2, 2) as merging, here into its
        // neighbour (2, 3).
        if (t.merging) g->screen->tool_source[2][2] = CellPoint(2, 3);
        // The effect is called past its delay, so the bursts can be read without a tick.
        game.effect_game->of_play_effect_clearing_post(CellPoint(2, 2), before, after,
                                                       TiloCellClear());
        EXPECT_EQ(bursts(game), t.expected);
        layer->do_close_deal();
    }
}

TEST_F(EffectGameClearTest, ADelayedEffectPlaysLaterFromItsCopies) {
    PanelGame& game = open_board();
    TiloCell before, after;
    before.symbol = 9, before.hits = 1, before.stone_color = -1;
    after.symbol = -1;
    TiloCellClear record;
    // A delay of zero must not go through the scheduler: the burst is counted below before a frame
    // has run.
    record.effect_time = 0.0f;
    game.effect_game->of_play_effect_clearing(CellPoint(1, 1), before, after, record);
    EXPECT_EQ(bursts(game).size(), 1u) << "no delay: at once";
    record.effect_time = 0.2f;
    game.effect_game->of_play_effect_clearing(CellPoint(1, 1), before, after, record);
    // With one hit the late effect adds one burst, 1 + 1 = 2. If it still read the caller's cell
    // it would add five and the count would be 6.
    before.hits = 5;  // the caller's copy changes; the scheduled effect keeps its own
    EXPECT_EQ(bursts(game).size(), 1u);
    // 0.2 s is 12 frames at 60 a second; two more leave room for rounding. The first burst must
    // still be alive then, as the count of 2 includes it.
    plat::tick(14);
    EXPECT_EQ(bursts(game).size(), 2u);
}

TEST_F(EffectGameClearTest, BurstsAreThinnedByTheCellsOfThePass) {
    PanelGame& game = open_board();
    // Made before the cell count is raised, so it holds the unthinned number of particles to
    // compare with.
    eng::ParticleSystem* full =
        game.effect_game->of_play_particle_other(0, 0, "particle_lock1.png", 1);
    ASSERT_NE(full, nullptr);
    // The board has 5 rows, so 25 cells exceed the last bound of 20 and the divisor is 2.2.
    game.clearing_cell_count = 25;  // over 4 x 5 rows
    eng::ParticleSystem* thin =
        game.effect_game->of_play_particle_other(0, 0, "particle_lock1.png", 1);
    ASSERT_NE(thin, nullptr);
    EXPECT_EQ(thin->total_particles(), static_cast<int>(full->total_particles() / 2.2));
    EXPECT_TRUE(thin->auto_remove_on_finish());
    // Every burst carries the definition's settings, scaled to the cell.
    eng::ParticleSystem* defined =
        eng::ParticleSystem::create("particle_clear/particle_zhangaiwu_01.plist");
    ASSERT_NE(defined, nullptr);
    EXPECT_EQ(full->total_particles(), defined->total_particles());
    EXPECT_FLOAT_EQ(thin->life(), defined->life());
    EXPECT_FLOAT_EQ(thin->duration(), defined->duration());
    EXPECT_FLOAT_EQ(thin->angle_var(), defined->angle_var());
    // Lengths such as size and gravity grow with the tile by 3 x tile_scale_x, while times, angles
    // and colours stay as defined.
    EXPECT_FLOAT_EQ(thin->start_size(), defined->start_size() * 3 * game.tile_scale_x);
    EXPECT_FLOAT_EQ(thin->gravity().y, defined->gravity().y * 3 * game.tile_scale_x);
    EXPECT_EQ(thin->end_color().a, defined->end_color().a);
    // A batch draws its children with one texture, so each burst has to use the batch's own.
    EXPECT_EQ(thin->texture(), game.particle_batch->texture());
}

TEST_F(EffectGameClearTest, ALoneColourBombLeavesItsNamedExplosionAPairDoesNot) {
    // Only the reason on the clear record differs between the rounds; the cell is the same colour
    // bomb each time. Reason 1 leaves the movie, 9 and 8 do not.
    for (const int reason : {1, 9, 8}) {
        SCOPED_TRACE(reason);
        PanelGame& game = open_board();
        TiloCell before, after;
        before.symbol = 8, before.tool = 5;
        after.symbol = -1;
        TiloCellClear record;
        record.of_add_reason(reason);
        game.effect_game->of_play_effect_clearing_post(CellPoint(3, 4), before, after, record);
        // The name ends in the row and column, 3 and 4, which is how other code can find the
        // explosion of a given cell.
        eng::Node* movie = PUI::of_find_by_name(game.layer_effect, "csbnode_effect_same_exp_3_4");
        EXPECT_EQ(movie != nullptr, reason == 1);
        layer->do_close_deal();
    }
}

TEST_F(EffectGameClearTest, APlainTileExplodesUnlessItMergesAndALuckCellShowsTenCoinsAtMost) {
    PanelGame& game = open_board();
    // Counts the direct sprite children whose frame name starts with the prefix; rfind with
    // position 0 can match only at the start.
    auto count = [](eng::Node* parent, const std::string& prefix) {
        int n = 0;
        for (eng::Node* child : parent->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(child))
                if (s->sprite_frame_name().rfind(prefix, 0) == 0) ++n;
        return n;
    };
    game.effect_game->of_play_movie_box_exp(1, 1, 2);
    EXPECT_EQ(count(game.sp_effect_back, "movie_f2_0000"), 1);
    // The tile at (1, 2) now merges into (1, 3), so its explosion is left out and the count stays
    // at one.
    g->screen->tool_source[1][2] = CellPoint(1, 3);
    game.effect_game->of_play_movie_box_exp(1, 2, 2);
    EXPECT_EQ(count(game.sp_effect_back, "movie_f2_0000"), 1) << "a merging tile shows none";
    // The last argument, 12, is over the cap, so ten coins appear.
    game.effect_game->of_play_add_coin(1, 2, 2, 12);
    EXPECT_EQ(count(game.layer_effect, "coin1.png"), 10);
    game.effect_game->of_play_tool_area_light(0, 0);
    EXPECT_EQ(count(game.sp_map_back, "effect_map_cell_light.png"), 1);
    // One second is enough for the explosion, the coins and the light to remove themselves.
    plat::tick(60);
    EXPECT_EQ(count(game.sp_effect_back, "movie_f2_0000"), 0);
    EXPECT_EQ(count(game.layer_effect, "coin1.png"), 0);
    EXPECT_EQ(count(game.sp_map_back, "effect_map_cell_light.png"), 0);
}

// An explosion's first picture is the frame the cache holds now, as a sprite made by its name
// would show: a frame replaced after earlier explosions shows its new rectangle, and a removed
// one leaves the same sprite a missing name gives.
TEST_F(EffectGameClearTest, AnExplosionShowsTheFrameTheCacheHoldsNow) {
    PanelGame& game = open_board();
    const std::string name = "movie_f3_00000.png";
    // The explosion added last. The cast gives null if the last child is no sprite, which the
    // check below catches.
    auto newest = [&] {
        return dynamic_cast<eng::Sprite*>(game.sp_effect_back->children().back());
    };
    // Builds a reference sprite by name and compares the explosion with it. The reference is
    // placed at 0, 0, so the position is checked against the centre of (1, 1) instead, and callers
    // must explode that cell. A failed ASSERT leaves only this lambda, not the test.
    auto same_as_by_name = [&](eng::Sprite* shown) {
        eng::Sprite* by_name =
            PUI::of_create_sprite_by_position_frame(game.layer_effect, 0, 0, name, 0);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(by_name, nullptr);
        EXPECT_EQ(shown->sprite_frame_name(), by_name->sprite_frame_name());
        EXPECT_EQ(shown->texture_rect().origin.x, by_name->texture_rect().origin.x);
        EXPECT_EQ(shown->texture_rect().size.width, by_name->texture_rect().size.width);
        EXPECT_EQ(shown->placeholder(), by_name->placeholder());
        EXPECT_EQ(shown->position_x(), game.of_cell_centre(1, 1).x);
        // Taken away again so that references do not pile up on the effect layer.
        by_name->remove_from_parent(true);
    };
    ASSERT_NE(eng::SpriteFrameCache::get(name), nullptr);
    game.effect_game->of_play_movie_box_exp(1, 1, 3);
    same_as_by_name(newest());

    // Copied by value, because the cache's entry is replaced and then removed below and a pointer
    // to it could not be relied on.
    const eng::SpriteFrame original = *eng::SpriteFrameCache::get(name);
    eng::SpriteFrame moved = original;
    // A width of 17 marks the replaced frame: an explosion still using a picture remembered from
    // the first call would show the old width.
    moved.rect = eng::Rect(3, 5, 17, 19);
    eng::SpriteFrameCache::add(moved);
    game.effect_game->of_play_movie_box_exp(1, 1, 3);
    EXPECT_EQ(newest()->texture_rect().size.width, 17);
    same_as_by_name(newest());

    eng::SpriteFrameCache::remove(name);
    const size_t before = game.sp_effect_back->children().size();
    game.effect_game->of_play_movie_box_exp(1, 1, 3);
    // Whether a missing frame yields a sprite is left open. Without the size check, newest() could
    // return the explosion of the step before.
    if (game.sp_effect_back->children().size() > before) same_as_by_name(newest());
    // The cache is shared by the whole program, so the frame goes back for the tests that follow.
    eng::SpriteFrameCache::add(original);
}

}  // namespace
