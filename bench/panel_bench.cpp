// The top panel's share of a busy clear pass: 20 cleared cells, each a score refresh of the
// labels and the bar and one target flight from the board to the targets row; and one frame
// with those 20 flights in the air. Goals: under 0.2 ms for the pass, under 20 us for the frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ReleasePool.h"
#include "engine/Sprite.h"
#include "level/LayerGame.h"
#include "level/PanelUp.h"
#include "play/PanelGame.h"

namespace {

constexpr int kCells = 20;

// The manager and a running scene of bundled level 2 (its one target is jelly, 32 to collect).
struct PanelBench {
    LayerGame* layer = nullptr;

    PanelBench() {
        bench::game("tilo_panel_bench");
        layer = bench::open_level(1);
    }
    PanelUp& panel() { return *layer->panel_up; }
    // Removes the flights still in the air.
    void land_all() {
        eng::Node* effects = layer->panel_game->layer_effect;
        std::vector<eng::Node*> flights;
        for (eng::Node* child : effects->children())
            if (child->local_z_order() == 999) flights.push_back(child);
        for (eng::Node* flight : flights) flight->remove_from_parent();
        eng::ReleasePool::drain();
    }
    void pass() {
        const std::vector<std::string> jelly = {"jelly1.png"};
        for (int i = 0; i < kCells; ++i) {
            panel().of_refresh_base();
            panel().of_refresh_target(false, "");
            benchmark::DoNotOptimize(panel().of_play_target_add(jelly, i % 8, i / 8, nullptr));
        }
    }
};

PanelBench& bench() {
    static PanelBench b;
    return b;
}

void clear_pass(benchmark::State& state) {
    PanelBench& b = bench();
    for (auto _ : state) {
        b.pass();
        state.PauseTiming();
        b.land_all();
        state.ResumeTiming();
    }
}

void flight_frame(benchmark::State& state) {
    PanelBench& b = bench();
    for (auto _ : state) {
        state.PauseTiming();
        b.land_all();
        b.pass();
        eng::Director::instance()->tick();     // the flights' first frame (their 0.1 s delay)
        eng::Director::instance()->tick(0.2);  // into the flight
        state.ResumeTiming();
        eng::Director::instance()->tick();
    }
    b.land_all();
}

// The same frame with no flight in the air: what the frame costs without the panel's flights.
void quiet_frame(benchmark::State& state) {
    PanelBench& b = bench();
    b.land_all();
    for (auto _ : state) eng::Director::instance()->tick();
}

const bool registered = [] {
    benchmark::RegisterBenchmark("Panel/clear_pass_20_cells", clear_pass)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Panel/frame_with_20_flights", flight_frame)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Panel/frame_without_flights", quiet_frame)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
