// Time to make what the board's effects make per cell and per activation: a movie (a layout's
// tree with its timeline, playing) and a particle system from a small definition. Both read a
// file the engine has read before, so keeping files parsed is what keeps them cheap.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/ReleasePool.h"
#include "engine/Timeline.h"

namespace {

const char* const kMovie = "csb_ui999/message/panel_message_show.csb";
const char* const kParticles = "particle/bench_burst.plist";

// A folder of the benchmark's own beside the bundled assets, holding a small particle definition.
std::string own_root() {
    static const std::string root = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / "tilo_bench_parsed_files";
        std::filesystem::create_directories(dir / "particle");
        std::ofstream(dir / kParticles) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>total</key><integer>30</integer>
<key>duration</key><real>0.1</real>
<key>life</key><real>0.5</real>
<key>life_variance</key><real>0.2</real>
<key>angle</key><real>90</real>
<key>angle_variance</key><real>360</real>
<key>speed</key><real>120</real>
<key>speed_variance</key><real>40</real>
<key>start_size</key><real>24</real>
<key>end_size</key><real>4</real>
<key>start_color</key><string>1 0.8 0.3 1</string>
<key>end_color</key><string>1 0.2 0 0</string>
<key>additive</key><true/>
</dict></plist>
)";
        return dir.string();
    }();
    return root;
}

void set_up() {
    eng::Director::instance()->reset();
    eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT, own_root()});
}

void BM_MovieFromLayout(benchmark::State& state) {
    set_up();
    for (auto _ : state) {
        eng::Node* root = eng::LayoutLoader::create_node(kMovie);
        eng::Timeline* timeline = eng::LayoutLoader::create_timeline(kMovie);
        root->run_action(timeline);
        timeline->play(0, false);
        root->stop_all_actions();
        eng::ReleasePool::drain_all();
        eng::Journal::clear();  // it would grow by a few entries per movie
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_MovieFromLayout)->Unit(benchmark::kMicrosecond);

void BM_ParticleSystemFromDefinition(benchmark::State& state) {
    set_up();
    for (auto _ : state) {
        eng::ParticleSystem* p = eng::ParticleSystem::create(kParticles);
        eng::ReleasePool::drain_all();
        eng::Journal::clear();  // it would grow by a few entries per movie
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_ParticleSystemFromDefinition)->Unit(benchmark::kMicrosecond);

}  // namespace
