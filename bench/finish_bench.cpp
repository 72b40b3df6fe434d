// The result panel of a won level: building it (the win dialog with its glows, the character and
// the star chest) and the frames of a 100-coin count-up (ten chunks flying into the wallet), per
// frame. Goal: the average count-up frame under 1 % of a 16.7 ms frame (167 us).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "board/TiloTarget.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "level/LayerGame.h"
#include "level/PanelFinish.h"
#include "level/PanelUp.h"
#include "manager/TiloManager.h"

namespace {

constexpr int kCountUpFrames = 96;  // 1.6 s: ten chunks 0.1 s apart, each landing after 0.5 s

struct FinishBench {
    std::unique_ptr<TiloManager> own;
    LayerGame* layer = nullptr;

    FinishBench() {
        eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT});
        std::error_code ignored;
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path(ignored) / "tilo_finish_bench";
        std::filesystem::create_directories(dir, ignored);
        eng::FileUtils::set_writable_path(dir.string());
        if (g == nullptr) {
            own = std::make_unique<TiloManager>();
            g = own.get();
        }
        g->of_init_app_data();
    }
    // A fresh scene of bundled level 2 with its targets met and 100 coins collected.
    void open_won_level() {
        g->of_init_model("001");
        g->of_start(1);
        eng::Scene* scene = LayerGame::createScene();
        if (eng::Director::instance()->running_scene() == nullptr)
            eng::Director::instance()->run_with_scene(scene);
        else
            eng::Director::instance()->replace_scene(scene);
        eng::Director::instance()->tick();
        layer = dynamic_cast<LayerGame*>(scene->child_by_name(LayerGame::kLayerName));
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
