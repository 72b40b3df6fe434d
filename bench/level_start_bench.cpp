// Time of one whole level start (TiloManager::of_start) of each bundled main-map level, on a real
// writable folder on disk: the level texts read through the asset roots, both boards, the targets,
// the spawn tables, the per-level settings of the models and the progress the start saves. A
// start runs when the player taps a level, retries or goes on to the next one, inside one frame,
// so it should stay under a millisecond.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/FileUtils.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

namespace {

// A fresh folder in the working directory (the build folder, on disk rather than in memory),
// removed when the program ends.
struct DiskFolder {
    std::string path;
    DiskFolder() {
        std::string pattern = (std::filesystem::current_path() / "tilo_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern + "/";
    }
    ~DiskFolder() {
        if (path.empty()) return;
        eng::FileUtils::wait_for_writes();
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The game as the home screen leaves it: application data loaded, the main map chosen.
TiloManager& game() {
    static DiskFolder folder;
    static TiloManager* manager = [] {
        eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT});
        eng::FileUtils::set_writable_path(folder.path);
        // Saves are written behind the frames, as the game's host writes them.
        eng::FileUtils::set_write_behind(true);
        auto* made = new TiloManager();
        g = made;
        made->of_init_app_data();
        made->of_init_model("001");
        return made;
    }();
    return *manager;
}

// Starts the level at the index again and again, as retries of it do.
void start_level(benchmark::State& state, int index) {
    TiloManager& manager = game();
    if (manager.of_start(index) != 1) {
        state.SkipWithError("the level does not start");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(manager.of_start(index));
}

// Starts every level in turn, as going on from one level to the next does: each start is of a
// different level, so the saved last level and fail count change every time.
void start_each_in_turn(benchmark::State& state) {
    TiloManager& manager = game();
    const int count = static_cast<int>(manager.stage->points.size());
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.of_start(index));
        index = (index + 1) % count;
    }
}

// The first start of a fresh profile: none of the start's keys saved yet, and a fail count the
// start puts back to 0, so all three keys are written (the last level, its fail count and the
// tracker's record) in the start's one round of syncs.
void start_first(benchmark::State& state) {
    TiloManager& manager = game();
    const std::string folder = eng::FileUtils::writable_path();
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* key :
             {"ii_last_level", "ii_count_fail_times_current_level", "TiloRavikTrack_savedata"}) {
            eng::FileUtils::remove_file(folder + key);
        }
        manager.last_level = 0;
        manager.fail_count = 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(manager.of_start(0));
    }
}

// Registered while the program's statics are still being built, when the engine's may not be:
// the stage list is read here straight from the bundled folder, and the game is set up only when
// the first benchmark runs.
const bool registered = [] {
    std::ifstream in(TILO_ASSET_ROOT "/screen/stages_001", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    TiloStage stages;
    stages.of_init(text.str());
    for (size_t index = 0; index < stages.points.size(); ++index) {
        const std::string name = "LevelStart/" + stages.points[index].file_name;
        benchmark::RegisterBenchmark(name.c_str(), start_level, static_cast<int>(index))
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("LevelStart/each_in_turn", start_each_in_turn)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LevelStart/first", start_first)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
