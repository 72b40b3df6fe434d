// The front end's two waits that a player sits through on this machine's side of the clock: the
// boot from launch to the play button (the home screen's build and its whole preload chain, run
// frame by frame as the engine runs it), and one build of the level map (the scene, its layout,
// positions, buttons in view, marker and top bar). Virtual time does not count: a frame costs what
// its work costs. The boot's virtual length is reported as "frames".

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/AssetPolicy.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "engine/Scene.h"
#include "engine/SkeletonData.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "foundation/PUI.h"
#include "frontend/LayerMenu.h"
#include "frontend/LayerStageMap.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"

namespace {

// A writable folder of the benchmark's own, the bundled assets, the fake platform side and a
// manager behind `g`, for as long as the object lives.
class FrontendWorld {
public:
    FrontendWorld() {
        folder_ = (std::filesystem::temp_directory_path() /
                   ("tilo_bench_" + std::to_string(reinterpret_cast<uintptr_t>(this))))
                      .string();
        std::filesystem::create_directories(folder_);
        eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT});
        eng::FileUtils::set_writable_path(folder_ + "/");
        eng::AssetPolicy::set_strict(false);
        platform_.install();
        fresh_manager();
    }
    ~FrontendWorld() {
        eng::Director::instance()->reset();
        g = nullptr;
        manager_.reset();
        platform_.uninstall();
        eng::FileUtils::wait_for_writes();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void fresh_manager() {
        g = nullptr;
        manager_ = std::make_unique<TiloManager>();
        g = manager_.get();
    }

private:
    std::string folder_;
    plat::FakeOrvelPub platform_;
    std::unique_ptr<TiloManager> manager_;
};

bool play_button_shown() {
    eng::Scene* scene = eng::Director::instance()->running_scene();
    eng::Node* play = scene != nullptr ? PUI::of_find_by_name(scene, "button_play") : nullptr;
    return play != nullptr && play->visible();
}

void BootToPlayButton(benchmark::State& state) {
    FrontendWorld world;
    eng::Director& director = *eng::Director::instance();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director.reset();
        eng::SpriteFrameCache::clear();
        eng::SkeletonData::clear_shared();
        eng::Clock::reset();
        eng::Journal::clear();
        plat::Registry::clear_calls();
        world.fresh_manager();
        state.ResumeTiming();

        director.run_with_scene(LayerMenu::createScene());
        frames = 0;
        while (!play_button_shown() && frames < 600) {
            director.tick();
            ++frames;
        }
    }
    state.counters["frames"] = frames;
}

// A map over a stage list of `levels` levels (the bundled list, stretched when asked for more).
void MapBuild(benchmark::State& state) {
    FrontendWorld world;
    eng::Director& director = *eng::Director::instance();
    g->of_init_app_data();
    for (const char* atlas : {"tex/ui_map", "tex/ui_coin", "tex/ui_treasure,e"})
        PUI::of_add_cache(atlas);
    for (int i = 0; i < 10; ++i) {
        const std::string stem = "spine/longmap/longmap" + std::to_string(i);
        g->map_skeletons.push_back(eng::SkeletonData::shared(stem + ".json", stem + ".atlas"));
    }
    g->of_init_model("001");
    const size_t levels = static_cast<size_t>(state.range(0));
    while (g->stage->points.size() < levels) g->stage->points.push_back(g->stage->points.back());
    director.run_with_scene(eng::Scene::create());
    director.tick();

    for (auto _ : state) {
        state.PauseTiming();
        eng::Journal::clear();
        plat::Registry::clear_calls();
        state.ResumeTiming();
        director.replace_scene(LayerStageMap::createScene());
        // The switch, then of_init 0.02 s later.
        for (int i = 0; i < 3; ++i) director.tick();
    }
    state.counters["levels"] = static_cast<double>(g->stage->points.size());
}

BENCHMARK(BootToPlayButton)->Unit(benchmark::kMillisecond);
BENCHMARK(MapBuild)->Arg(8)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
