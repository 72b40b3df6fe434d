// Time to build a board from each bundled level text: a level is loaded at every start and every
// retry, so one load should stay far below a millisecond.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/TiloScreen.h"
#include "engine/FileUtils.h"
#include "foundation/PRandom.h"

namespace {

void load_level(benchmark::State& state, const std::string& text) {
    PRandom::seed(1);
    for (auto _ : state) {
        TiloScreen screen(text);
        benchmark::DoNotOptimize(screen.cells.data());
    }
}

// The largest board a level may ask for, every cell dealt a random colour.
std::string largest_board() {
    std::string text =
        "[row_count]20[row_count][column_count]20[column_count]"
        "[color_count]6[color_count][screen][map]\n";
    for (int r = 0; r < 20; ++r) text += std::string(20, '1') + "\n";
    text += "[map][jelly]\n";
    for (int r = 0; r < 20; ++r) text += std::string(20, '2') + "\n";
    return text + "[jelly][screen]";
}

const bool registered = [] {
    eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT});
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TILO_ASSET_ROOT "/level")) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string text = eng::FileUtils::get_string("level/" + name);
        benchmark::RegisterBenchmark(("LevelLoad/" + name).c_str(), load_level, text)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("LevelLoad/largest_board", load_level, largest_board())
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
