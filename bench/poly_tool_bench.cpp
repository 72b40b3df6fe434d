// The triangle tool's batch on a picture of 301 triangles (two atlas folders): every triangle is
// drawn through an off-screen canvas and saved as a PNG, one every 0.05 s of engine time. The
// figure is the CPU per triangle, frames and file writes included.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "engine/Scene.h"
#include "play/PolyTool.h"

namespace {

constexpr int kTriangles = 301;

// The picture's files in a folder of the benchmark's own, which is also the writable folder.
std::string own_folder() {
    static const std::string dir = [] {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / "tilo_bench_poly_tool";
        std::filesystem::create_directories(root / "pic");
        std::string svg = "<svg><style>.st0{fill:#3C8DE0;}</style>\n";
        for (int i = 0; i < kTriangles; ++i) {
            const int x = (i % 20) * 12, y = (i / 20) * 12;
            svg += "<polygon class=\"st0\" points=\"" + std::to_string(x) + "," +
                   std::to_string(y) + " " + std::to_string(x + 10) + "," + std::to_string(y) +
                   " " + std::to_string(x) + "," + std::to_string(y + 10) + "\"/>\n";
        }
        std::ofstream(root / "pic/many.svg") << svg + "</svg>\n";
        // A PNG header of the picture's own size: the tool reads only that.
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (unsigned v : {230u, 190u})
            for (int shift = 24; shift >= 0; shift -= 8)
                png += static_cast<char>((v >> shift) & 0xff);
        png += std::string(5, '\0');
        std::ofstream(root / "pic/many.png", std::ios::binary) << png;
        return root.string() + "/";
    }();
    return dir;
}

void BM_PolyToolBatch301Triangles(benchmark::State& state) {
    eng::Director* director = eng::Director::instance();
    director->reset();
    eng::FileUtils::set_asset_roots({own_folder()});
    eng::FileUtils::set_writable_path(own_folder() + "out/");
    std::filesystem::create_directories(own_folder() + "out");
    eng::Scene* scene = eng::Scene::create();
    director->run_with_scene(scene);
    director->tick();
    for (auto _ : state) {
        PolyTool tool;
        tool.of_save_triangle_png(scene, 0, {"pic/many"}, true);
        while (!director->idle()) director->tick();
        eng::Journal::clear();
    }
    // CPU seconds per triangle (shown with its unit, as "420us").
    state.counters["per_triangle"] = benchmark::Counter(
        kTriangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    director->reset();
    std::error_code ignored;
    std::filesystem::remove_all(own_folder() + "out", ignored);
}
BENCHMARK(BM_PolyToolBatch301Triangles)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
