// Time of one clear pass on a busy board: the marking pass with its neighbour blows, applying
// the records cell by cell, and counting the changed cells for the targets. A turn may run many
// passes inside one frame, so a pass should take a few microseconds and allocate nothing once
// the board's records have grown to their size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "board/TiloBoardSettings.h"
#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "foundation/PRandom.h"

// Counts the allocations of the benchmark program, to show a pass makes none.
namespace {
std::size_t g_allocations = 0;
}  // namespace

// GCC takes the malloc inside a replaced operator new for a mismatch with the free below.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// A 9 x 9 board full of matches (lines of three to five, an L, squares) among stones, chocolate,
// moving stones, locks, oil and jelly.
std::string busy_board() {
    return "[row_count]9[row_count][column_count]9[column_count][color_count]5[color_count]"
           "[target_s0]30[target_s0][target_lock]5[target_lock][target_score_star3]9000"
           "[target_score_star3]"
           "[screen][map]\n111111111\n111111111\n111111111\n111111111\n111111111\n111111111\n"
           "111111111\n111111111\n111111111\n[map]"
           "[symbol]\n"
           "0,0,0,1,2,1,2,901,3\n"
           "1,2,3,3,3,3,0,1001,2\n"
           "2,1,2,0,4,4,1,2,1\n"
           "0,1,2,0,4,4,3,3,3\n"
           "0,2,1,0,2,1,0,1101,2\n"
           "3,3,1,2,2,2,2,2,1\n"
           "1,4,4,1,3,0,3,1,0\n"
           "2,4,4,3,1,3,1,902,1\n"
           "0,0,0,1,1,1,0,3,3\n"
           "[symbol]"
           "[jelly]\n111111111\n122222221\n100000001\n100000001\n100000001\n100000001\n"
           "100000001\n122222221\n111111111\n[jelly]"
           "[lock]\n000000000\n001000000\n000000000\n000010000\n000000000\n000000100\n"
           "000000000\n000000000\n100000000\n[lock]"
           "[oil]\n000000000\n000000000\n000000000\n000000000\n001000000\n000000000\n"
           "000000000\n000000000\n000000000\n[oil]"
           "[screen]";
}

struct Fixture {
    TiloScreen screen;
    std::vector<TiloCell> pristine;  // the board before the pass, row-major

    Fixture() : screen(load()) {
        pristine = screen.cells;
        // Let the records grow once, as they do in the first pass of a level.
        screen.screen_clear->do_clear_auto();
        screen.screen_clear->do_remove_clear_and_combine_status();
    }

    static std::string load() {
        PRandom::seed(1);
        TiloBoardSettings::reset();
        return busy_board();
    }

    void restore() { screen.cells = pristine; }

    // Applies every record; before[i] / after[i] are the changed cells, as the targets see them.
    int apply(std::vector<TiloCell>* before, std::vector<TiloCell>* after) {
        int applied = 0;
        for (int r = 0; r < screen.row_count; ++r) {
            for (int c = 0; c < screen.column_count; ++c) {
                TiloCellClear& rec = screen.cell_clears[r][c];
                if (rec.reasons.empty()) continue;
                TiloCell& cell = *screen.of_cell(r, c);
                if (before != nullptr) before->push_back(cell);
                cell.do_clear(rec);
                if (after != nullptr) after->push_back(cell);
                ++applied;
            }
        }
        return applied;
    }
};

void report(benchmark::State& state, std::size_t allocations_before) {
    state.counters["allocations_per_pass"] =
        benchmark::Counter(static_cast<double>(g_allocations - allocations_before) /
                           static_cast<double>(state.iterations()));
}

// The marking pass and the neighbour blows alone; the board stays as it is.
void BM_MarkingPass(benchmark::State& state) {
    Fixture f;
    TiloScreenClear& clear = *f.screen.screen_clear;
    int marked = 0;
    const std::size_t allocations = g_allocations;
    for (auto _ : state) {
        marked = clear.do_clear_auto();
        clear.do_remove_clear_and_combine_status();
    }
    report(state, allocations);
    state.counters["cells_marked"] = marked;
}
BENCHMARK(BM_MarkingPass)->Unit(benchmark::kMicrosecond);

// Putting the board back to its state before the pass: the part of the next benchmark that is
// not the pass.
void BM_RestoreBoard(benchmark::State& state) {
    Fixture f;
    const std::size_t allocations = g_allocations;
    for (auto _ : state) {
        f.restore();
        benchmark::ClobberMemory();
    }
    report(state, allocations);
}
BENCHMARK(BM_RestoreBoard)->Unit(benchmark::kMicrosecond);

// One whole pass: marking, neighbour blows, every record applied, records reset (plus the
// restore above).
void BM_MarkAndApply(benchmark::State& state) {
    Fixture f;
    TiloScreenClear& clear = *f.screen.screen_clear;
    int applied = 0;
    const std::size_t allocations = g_allocations;
    for (auto _ : state) {
        f.restore();
        clear.do_clear_auto();
        applied = f.apply(nullptr, nullptr);
        clear.do_remove_clear_and_combine_status();
    }
    report(state, allocations);
    state.counters["cells_applied"] = applied;
}
BENCHMARK(BM_MarkAndApply)->Unit(benchmark::kMicrosecond);

// The cells one pass changes, before and after, as the targets are told of them.
struct PassChanges {
    std::vector<TiloCell> before, after;

    PassChanges() {
        Fixture f;
        f.screen.screen_clear->do_clear_auto();
        f.apply(&before, &after);
    }
};

// Counting targets and score for every cell the pass changed.
void BM_CountTargets(benchmark::State& state) {
    const PassChanges changes;
    const std::vector<TiloCell>& before = changes.before;
    const std::vector<TiloCell>& after = changes.after;
    TiloTarget target(busy_board());
    target.move_clear_steps = 1;
    const std::size_t allocations = g_allocations;
    for (auto _ : state) {
        for (std::size_t i = 0; i < before.size(); ++i) {
            std::int64_t points = target.of_cal(before[i], after[i]);
            target.of_cal_score_by_config(before[i], after[i], points);
            target.of_add_score(points);
        }
        benchmark::DoNotOptimize(target.is_passed());
    }
    report(state, allocations);
    state.counters["cells_counted"] = static_cast<double>(before.size());
}
BENCHMARK(BM_CountTargets)->Unit(benchmark::kMicrosecond);

// The icons that fly for the same cells (display names: these are texts and do allocate).
void BM_TargetIcons(benchmark::State& state) {
    const PassChanges changes;
    const std::vector<TiloCell>& before = changes.before;
    const std::vector<TiloCell>& after = changes.after;
    TiloTarget target(busy_board());
    for (auto _ : state) {
        for (std::size_t i = 0; i < before.size(); ++i) {
            benchmark::DoNotOptimize(target.of_get_target_play_imgs_symbol(before[i], after[i]));
        }
    }
}
BENCHMARK(BM_TargetIcons)->Unit(benchmark::kMicrosecond);

// ---- a clear pass beside a bare resolver ----
//
// BM_ClearPass over BM_BareResolver, both from one run of this program, is what the game's rules
// cost over the least a three-in-a-row game must do with the same board.

// One clear pass as the play controller runs it: marking with the neighbour blows, then for every
// marked cell a copy of it, the record applied, and the pair counted for targets and score; the
// records reset last.
struct ClearPass {
    Fixture f;
    TiloTarget target{busy_board()};
    TiloCell before;

    // Out of line, as BareResolver::run, so that a profiler sees each pass as one call.
    [[gnu::noinline]] int run() {
        TiloScreenClear& clear = *f.screen.screen_clear;
        clear.do_clear_auto();
        int applied = 0;
        const int width = f.screen.column_count;
        for (int r = 0; r < f.screen.row_count; ++r) {
            TiloCellClear* records = f.screen.cell_clears[static_cast<size_t>(r)].data();
            TiloCell* line = f.screen.cells.data() + static_cast<size_t>(r * width);
            for (int c = 0; c < width; ++c) {
                TiloCellClear& rec = records[c];
                if (rec.reasons.empty()) continue;
                TiloCell& cell = line[c];
                // The play controller copies each cell before it applies the record, since the
                // targets count the change from the two: this copy is the game's work, not set-up.
                before = cell;
                cell.do_clear(rec);
                std::int64_t points = target.of_cal(before, cell);
                target.of_cal_score_by_config(before, cell, points);
                target.of_add_score(points);
                ++applied;
            }
        }
        clear.do_remove_clear_and_combine_status();
        return applied;
    }
};

// The same job done bare: the colours of the busy board in one flat array, runs of three or more
// across and up, every run cell cleared and counted by colour, jelly under it lost. Nothing else
// of the game's rules.
struct BareResolver {
    static constexpr int kSide = 9;
    static constexpr int kCells = kSide * kSide;
    int colour[kCells];
    int jelly[kCells];
    int pristine_colour[kCells];
    int pristine_jelly[kCells];
    std::int64_t cleared[8] = {};
    std::int64_t jelly_cleared = 0;
    std::int64_t score = 0;

    BareResolver() {
        Fixture f;
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                const TiloCell& k = *f.screen.of_cell(r, c);
                pristine_colour[r * kSide + c] = k.of_get_color();
                pristine_jelly[r * kSide + c] = k.jelly;
            }
        }
        restore();
    }

    void restore() {
        std::memcpy(colour, pristine_colour, sizeof colour);
        std::memcpy(jelly, pristine_jelly, sizeof jelly);
    }

    [[gnu::noinline]] int run() {
        bool hit[kCells] = {};
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide;) {
                const int v = colour[r * kSide + c];
                int e = c + 1;
                while (e < kSide && colour[r * kSide + e] == v) ++e;
                if (v >= 0 && e - c >= 3) {
                    for (int i = c; i < e; ++i) hit[r * kSide + i] = true;
                }
                c = e;
            }
        }
        for (int c = 0; c < kSide; ++c) {
            for (int r = 0; r < kSide;) {
                const int v = colour[r * kSide + c];
                int e = r + 1;
                while (e < kSide && colour[e * kSide + c] == v) ++e;
                if (v >= 0 && e - r >= 3) {
                    for (int i = r; i < e; ++i) hit[i * kSide + c] = true;
                }
                r = e;
            }
        }
        int n = 0;
        for (int i = 0; i < kCells; ++i) {
            if (!hit[i]) continue;
            ++cleared[colour[i]];
            score += 60;
            colour[i] = -1;
            if (jelly[i] > 0) {
                --jelly[i];
                ++jelly_cleared;
            }
            ++n;
        }
        return n;
    }
};

// Each pass needs its board as it was before the last one, and putting it back costs more than
// some passes (BM_RestoreBoard). So the two benchmarks below time the pass alone: the board is
// put back between clock reads, and the cost of the two reads themselves, measured first, is
// taken off every sample. Both sides are timed the same way, so their ratio holds.
class PassClock {
public:
    PassClock() {
        double least = 1.0;
        for (int i = 0; i < 1000; ++i) {
            const auto a = Clock::now();
            const auto b = Clock::now();
            least = std::min(least, seconds(a, b));
        }
        overhead_ = least;
    }
    template <class Pass>
    void time(benchmark::State& state, Pass&& pass) {
        state.SetIterationTime(measure(pass));
    }
    // The seconds one run of pass takes, the clock's own cost taken off.
    template <class Pass>
    double measure(Pass&& pass) {
        const auto a = Clock::now();
        pass();
        const auto b = Clock::now();
        return std::max(0.0, seconds(a, b) - overhead_);
    }

private:
    using Clock = std::chrono::steady_clock;
    static double seconds(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    }
    double overhead_ = 0.0;
};

void BM_ClearPass(benchmark::State& state) {
    ClearPass pass;
    PassClock clock;
    int applied = 0;
    const std::size_t allocations = g_allocations;
    for (auto _ : state) {
        pass.f.restore();
        clock.time(state, [&] { applied = pass.run(); });
    }
    report(state, allocations);
    state.counters["cells_applied"] = applied;
}
BENCHMARK(BM_ClearPass)->UseManualTime()->Unit(benchmark::kNanosecond);

void BM_BareResolver(benchmark::State& state) {
    BareResolver bare;
    PassClock clock;
    int cleared = 0;
    for (auto _ : state) {
        bare.restore();
        clock.time(state, [&] {
            cleared = bare.run();
            benchmark::DoNotOptimize(bare.colour);
        });
    }
    state.counters["cells_cleared"] = cleared;
}
BENCHMARK(BM_BareResolver)->UseManualTime()->Unit(benchmark::kNanosecond);

// The two above, taken in turn within each iteration: a shared machine's speed drifts between
// two benchmarks run one after the other, but hardly within a few microseconds, so the ratio of
// the two sums (times_bare_resolver) is the steady figure. The iteration time is the pass's.
void BM_ClearPassOverBareResolver(benchmark::State& state) {
    ClearPass pass;
    BareResolver bare;
    PassClock clock;
    double pass_seconds = 0.0, bare_seconds = 0.0;
    for (auto _ : state) {
        pass.f.restore();
        const double p = clock.measure([&] { benchmark::DoNotOptimize(pass.run()); });
        bare.restore();
        bare_seconds += clock.measure([&] {
            benchmark::DoNotOptimize(bare.run());
            benchmark::DoNotOptimize(bare.colour);
        });
        pass_seconds += p;
        state.SetIterationTime(p);
    }
    state.counters["times_bare_resolver"] = bare_seconds > 0 ? pass_seconds / bare_seconds : 0.0;
}
BENCHMARK(BM_ClearPassOverBareResolver)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace
