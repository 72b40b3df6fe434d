// Time to lay out the board of each bundled level (the node tree, every cell's pictures and the
// movies of its obstacles), which runs once at every level start, and to redraw one cell, which
// a clear pass does for every cleared cell. Goals: well under a millisecond for a board, under
// ten microseconds for a cell.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ReleasePool.h"
#include "level/LayerGame.h"
#include "manager/TiloManager.h"
#include "play/PanelGame.h"

namespace {

// A running level scene the boards are laid out in (built once).
struct Bench {
    LayerGame* layer = nullptr;

    Bench() {
        bench::game("tilo_board_view_bench");
        layer = bench::open_level(0);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void start(int level) {
    g->of_init_model("001");
    g->of_start(level - 1);
}

// One board view, built and taken down again.
void board_view(benchmark::State& state, int level) {
    Bench& b = bench();
    start(level);
    for (auto _ : state) {
        PanelGame game(b.layer);
        benchmark::DoNotOptimize(game.sp_symbol_matrix.data());
        game.node_grid->remove_from_parent();
        eng::ReleasePool::drain();
    }
}

// One cell redrawn as a clear pass does: its old pictures kept for the effect's delay.
void cell_rebuild(benchmark::State& state) {
    Bench& b = bench();
    start(2);  // 8 x 8 with jelly in the middle
    PanelGame game(b.layer);
    for (auto _ : state) {
        game.rebuild_delay = 0.2f;
        game.of_init_symbol_single(4, 4);
        game.rebuild_delay = 0;
        state.PauseTiming();
        // The old pictures leave and the frame's releases drain, as the next frames would.
        eng::Director::instance()->tick(0.5);
        state.ResumeTiming();
    }
    game.node_grid->remove_from_parent();
}

const bool registered = [] {
    for (int level = 1; level <= 11; ++level)
        benchmark::RegisterBenchmark(("BoardView/level_" + std::to_string(level)).c_str(),
                                     board_view, level)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BoardView/cell_rebuild", cell_rebuild)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
