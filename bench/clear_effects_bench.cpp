// Time of the clear effects of a pass that clears the whole 9 x 9 board (81 cells, each a plain
// tile gone with its jelly and lock broken: bursts, the colour explosion, the sounds), and of the
// refill of every emptied cell from what lay hidden under it. Goal: under a millisecond each.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "board/TiloCell.h"
#include "board/TiloCellClear.h"
#include "board/TiloScreen.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ParticleBatchNode.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "level/LayerGame.h"
#include "manager/TiloManager.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"

namespace {

// A running level scene on level 8 (9 x 9), built once.
struct Bench {
    LayerGame* layer = nullptr;

    Bench() {
        bench::game("tilo_clear_effects_bench");
        g->of_init_model("001");
        g->of_start(7);
        eng::Scene* scene = LayerGame::createScene();
        eng::Director::instance()->run_with_scene(scene);
        eng::Director::instance()->tick();
        layer = dynamic_cast<LayerGame*>(scene->child_by_name(LayerGame::kLayerName));
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// Takes the pictures an effect left away again, outside the timing.
void sweep(PanelGame& game) {
    game.particle_batch->remove_all_children();
    for (eng::Node* child : game.sp_effect_back->children_snapshot())
        if (auto* s = dynamic_cast<eng::Sprite*>(child))
            if (s->sprite_frame_name().rfind("movie_f", 0) == 0) s->remove_from_parent();
    eng::ReleasePool::drain();
}

void whole_board_clear_effects(benchmark::State& state, bool layers) {
    Bench& b = bench();
    g->of_init_model("001");
    g->of_start(7);
    PanelGame game(b.layer);
    const int rows = g->screen->row_count, cols = g->screen->column_count;
    game.clearing_cell_count = static_cast<int64_t>(rows) * cols;
    TiloCell before, after;
    before.symbol = 2;
    before.jelly = layers ? 1 : 0;
    before.lock = layers ? 2 : 0;
    after.symbol = -1;
    after.lock = 0;
    const TiloCellClear record;
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                game.effect_game->of_play_effect_clearing_post(CellPoint(r, c), before, after,
                                                               record);
        state.PauseTiming();
        sweep(game);
        state.ResumeTiming();
    }
    game.node_grid->remove_from_parent();
}

void whole_board_restore(benchmark::State& state) {
    Bench& b = bench();
    g->of_init_model("001");
    g->of_start(7);
    PanelGame game(b.layer);
    const int rows = g->screen->row_count, cols = g->screen->column_count;
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                g->screen->of_cell(r, c)->symbol = -1;
                g->screen->of_cell(r, c)->haveobstacle = (r + c) % 2 == 0 ? "C" : "0";
                g->screen->of_cell_under(r, c)->symbol = 1;
            }
        state.ResumeTiming();
        game.do_clear_restore_symbol();
        state.PauseTiming();
        eng::Director::instance()->tick(0.5);
        state.ResumeTiming();
    }
    game.node_grid->remove_from_parent();
}

const bool registered = [] {
    benchmark::RegisterBenchmark("ClearEffects/whole_board_81_cells", whole_board_clear_effects,
                                 true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ClearEffects/whole_board_81_plain_tiles",
                                 whole_board_clear_effects, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Covering/restore_whole_board_81_cells", whole_board_restore)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
