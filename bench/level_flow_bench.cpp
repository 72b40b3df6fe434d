// Time from a level's start in the manager to the board taking touches: the level scene built
// (board view, panels), the pre-level dialog from level 5 played, the target panel shown for its
// 3 s and the pre-level step's half second, all frames ticked at 60 per second; and a pause and
// its resume on a started level. Goal: under 5 ms of CPU for the whole level start.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/Director.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "level/DialogPause.h"
#include "level/DialogSelect.h"
#include "level/LayerGame.h"
#include "manager/TiloManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct Bench {
    Bench() {
        bench::game("tilo_level_flow_bench");
        g->doclear_first = false;  // the first pass would wait for the fall to hand input back
        eng::Director::instance()->run_with_scene(eng::Scene::create());
        eng::Director::instance()->tick(kFrame);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// Builds the level's scene and ticks it until input is on; the layer, or null when it stalls.
LayerGame* start_to_input(int level) {
    g->of_init_model("001");
    if (g->of_start(level - 1) != 1) return nullptr;
    eng::Scene* scene = LayerGame::createScene();
    if (scene == nullptr) return nullptr;
    eng::Director::instance()->replace_scene(scene);
    eng::Director::instance()->tick(kFrame);
    auto* layer = dynamic_cast<LayerGame*>(scene->child_by_name(LayerGame::kLayerName));
    if (layer == nullptr) return nullptr;
    for (eng::Node* child : std::vector<eng::Node*>(layer->children()))
        if (auto* select = dynamic_cast<DialogSelect*>(child)) select->on_play();
    for (int frame = 0; frame < 600 && !layer->input_enabled; ++frame)
        eng::Director::instance()->tick(kFrame);
    return layer->input_enabled ? layer : nullptr;
}

void level_start(benchmark::State& state, int level) {
    bench();
    g->doclear_first = false;
    for (auto _ : state) {
        if (start_to_input(level) == nullptr) {
            state.SkipWithError("the level does not reach input");
            return;
        }
        eng::ReleasePool::drain();
    }
}

void pause_and_resume(benchmark::State& state) {
    bench();
    g->doclear_first = false;
    LayerGame* layer = start_to_input(2);
    if (layer == nullptr) {
        state.SkipWithError("the level does not reach input");
        return;
    }
    for (auto _ : state) {
        layer->do_pause();
        DialogPause* pause = nullptr;
        for (eng::Node* child : layer->children())
            if (auto* d = dynamic_cast<DialogPause*>(child))
                if (!d->closing()) pause = d;
        if (pause == nullptr) {
            state.SkipWithError("the pause was refused");
            return;
        }
        pause->on_resume();
        eng::Director::instance()->tick(kFrame);
        eng::ReleasePool::drain();
    }
}

const bool registered = [] {
    for (int level : {1, 2, 6})
        benchmark::RegisterBenchmark(("LevelFlow/start_to_input/" + std::to_string(level)).c_str(),
                                     level_start, level)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LevelFlow/pause_and_resume", pause_and_resume)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
