// Time of one booster use on a running level scene, two ways. Whole booster turns
// (BoosterTurn/NAME): the booster selected, a finger's tap on a tile, then 1/60 s frames through
// the scene and the stand-in until the board waits for the player again, in thread CPU time as a
// swap's turn is timed. And the use alone (BM_HammerUseAndItsClearPass): the touch that the selected hammer takes
// (the hit marked, the booster used up and saved, the bottom panel redrawn) and the clear pass
// that its delay then runs. Goal as a swap's turn: under 1 % of a 16.7 ms frame. A use saves the
// wallet, the daily task and the achievement counters (each an atomic write with a flush to
// disk), so the figure depends on the disk more than on the board.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Node.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "level/LayerGame.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "platform/Drive.h"
#include "play/PanelGame.h"

namespace {

struct Bench {
    LayerGame* layer = nullptr;

    Bench() {
        bench::game("tilo_booster_bench");
        g->of_init_model("001");
        g->of_start(1);  // level 2: 8 x 8 with jelly
        g->doclear_first = false;
        // No tutorial step: it would keep the touch to its own cells.
        if (g->screen != nullptr) {
            g->screen->has_help = false;
            g->screen->helping_magic_gaming.clear();
        }
        eng::Scene* scene = LayerGame::createScene();
        eng::Director::instance()->run_with_scene(scene);
        eng::Director::instance()->tick();
        layer = dynamic_cast<LayerGame*>(scene->child_by_name(LayerGame::kLayerName));
    }
};

// The board as it was, its view rebuilt, the movies of the last use gone, the hammer selected.
void restore(PanelGame& game, const std::vector<TiloCell>& pristine) {
    TiloScreen& screen = *g->screen;
    game.node_board->stop_all_actions();
    if (game.layer_effect != nullptr) game.layer_effect->remove_all_children();
    screen.cells = pristine;
    screen.tool_needs.clear();
    screen.screen_clear->do_remove_clear_and_combine_status();
    for (int r = 0; r < screen.row_count; ++r)
        for (int c = 0; c < screen.column_count; ++c) game.of_init_symbol_single(r, c);
    game.touch_lock = false;
    TiloMagicOneCsb& hammer = g->magic->magic_map["hammer"];
    hammer.own_count = 5;
    hammer.selected = true;
    hammer.gaming_enabled = true;       // the first levels may hold it back
    eng::Director::instance()->tick();  // a frame between uses, as in play
    eng::ReleasePool::drain();
}

void BM_HammerUseAndItsClearPass(benchmark::State& state) {
    static Bench b;
    if (b.layer == nullptr || b.layer->panel_game == nullptr) {
        state.SkipWithError("no level scene");
        return;
    }
    PanelGame& game = *b.layer->panel_game;
    const std::vector<TiloCell> pristine = g->screen->cells;
    restore(game, pristine);
    int64_t uses = 0;
    for (auto _ : state) {
        const bool used = game.do_touch_apptype_1_magic(3, 3, false);
        game.do_clear(1);
        uses += used ? 1 : 0;
        state.PauseTiming();
        restore(game, pristine);
        state.ResumeTiming();
    }
    // Every iteration must have used the booster, or the figure means nothing.
    state.counters["uses_per_iteration"] =
        static_cast<double>(uses) / static_cast<double>(state.iterations());
}
// The restore between uses is slow (the whole view rebuilt): a fixed count keeps the run short.
BENCHMARK(BM_HammerUseAndItsClearPass)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Frames until the board rests or the level ends; false when it never rests (120 s of frames).
bool settle(const PanelGame& board) {
    for (int i = 0; i < 60 * 120; ++i) {
        eng::Director::instance()->tick();
        if (bench::board_at_rest(board) || bench::level_ended(board)) return true;
    }
    return false;
}

// Level 8 opened afresh, its start played and its opening pass settled.
PanelGame* open_booster_level() {
    LayerGame* layer = bench::open_level(7);  // level 8 opens the hammer, the bomb and the colour
    if (!bench::start_play(layer) || layer->panel_game == nullptr) return nullptr;
    PanelGame* board = layer->panel_game.get();
    return settle(*board) ? board : nullptr;
}

void select_booster(const std::string& name) {
    TiloMagicOneCsb& booster = g->magic->magic_map[name];
    booster.own_count = 5;
    booster.gaming_enabled = true;
    booster.selected = true;
}

void booster_turns(benchmark::State& state, const std::string& name) {
    bench::game("tilo_booster_turn_bench");
    PanelGame* board = open_booster_level();
    if (board == nullptr) {
        state.SkipWithError("the level does not start");
        return;
    }
    std::vector<double> turns;
    int64_t uses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The stand-in's record of everything shown grows per frame: emptied between uses, as
        // the turn benchmarks do, so that no use pays for moving it to grow.
        eng::Journal::clear();
        std::vector<CellPoint> tile = board->of_screen()->screen_clear->of_get_help_points();
        if (bench::level_ended(*board) || tile.empty()) {
            board = open_booster_level();
            if (board == nullptr) break;
            tile = board->of_screen()->screen_clear->of_get_help_points();
            if (tile.empty()) break;
        }
        select_booster(name);
        const int owned = g->magic->magic_map[name].own_count;
        const eng::Vec2 at = bench::cell_world(*board, tile[0]);
        state.ResumeTiming();
        const bench::CpuClock::time_point t0 = bench::CpuClock::now();
        plat::tap(at.x, at.y);
        const bool rested = settle(*board);
        turns.push_back(
            std::chrono::duration<double, std::micro>(bench::CpuClock::now() - t0).count());
        if (!rested) {
            state.SkipWithError("the board never hands input back");
            break;
        }
        if (g->magic->magic_map[name].own_count < owned) ++uses;
    }
    // Every turn must have used the booster, or the figure means nothing.
    state.counters["uses_per_turn"] =
        turns.empty() ? 0 : static_cast<double>(uses) / static_cast<double>(turns.size());
    if (!turns.empty()) {
        std::nth_element(turns.begin(), turns.begin() + static_cast<long>(turns.size() / 2),
                         turns.end());
        state.counters["turn_median_us"] = turns[turns.size() / 2];
        state.counters["turn_worst_us"] = *std::max_element(turns.begin(), turns.end());
    }
}

const bool registered = [] {
    for (const char* name : {"hammer", "bomb", "same"})
        benchmark::RegisterBenchmark((std::string("BoosterTurn/") + name).c_str(), booster_turns,
                                     std::string(name))
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(200);
    return true;
}();

}  // namespace
