// The result panel of a won level: building it (the win dialog with its glows, the character and
// the star chest) and the frames of a 100-coin count-up (ten chunks flying into the wallet), per
// frame. Goal: the average count-up frame under 1 % of a 16.7 ms frame (167 us).

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "board/TiloTarget.h"
#include "engine/Director.h"
#include "level/LayerGame.h"
#include "level/PanelFinish.h"
#include "level/PanelUp.h"
#include "manager/TiloManager.h"

namespace {

constexpr int kCountUpFrames = 96;  // 1.6 s: ten chunks 0.1 s apart, each landing after 0.5 s

struct FinishBench {
    LayerGame* layer = nullptr;

    FinishBench() { bench::game("tilo_finish_bench"); }
    // A fresh scene of bundled level 2 with its targets met and 100 coins collected.
    void open_won_level() {
        layer = bench::open_level(1);
        for (const auto& single : g->target->of_get_target_list())
            *single->progress = *single->goal;
        layer->panel_up->coin_counter = 100;
    }
};

FinishBench& bench() {
    static FinishBench b;
    return b;
}

void result_panel(benchmark::State& state) {
    FinishBench& b = bench();
    for (auto _ : state) {
        state.PauseTiming();
        b.open_won_level();
        state.ResumeTiming();
        b.layer->of_show_result();
    }
}

void count_up_frame(benchmark::State& state) {
    FinishBench& b = bench();
    for (auto _ : state) {
        state.PauseTiming();
        b.open_won_level();
        b.layer->of_show_result();
        for (int i = 0; i < 180; ++i) eng::Director::instance()->tick();  // the dialog's opening
        b.layer->panel_finish->on_next();
        state.ResumeTiming();
        for (int i = 0; i < kCountUpFrames; ++i) eng::Director::instance()->tick();
    }
    state.counters["cpu_us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCountUpFrames * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("Finish/result_panel_win", result_panel)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Finish/count_up_100_coins", count_up_frame)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
