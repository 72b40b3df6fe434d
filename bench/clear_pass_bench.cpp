// Time of one clear pass on a busy board: the marking pass with its neighbour blows, applying
// the records cell by cell, and counting the changed cells for the targets. A turn may run many
// passes inside one frame, so a pass should take a few microseconds and allocate nothing once
// the board's records have grown to their size.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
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
        for (const auto& row : screen.cells) {
            for (const auto& cell : row) pristine.push_back(*cell);
        }
        // Let the records grow once, as they do in the first pass of a level.
        screen.screen_clear->do_clear_auto();
        screen.screen_clear->do_remove_clear_and_combine_status();
    }

    static std::string load() {
        PRandom::seed(1);
        TiloBoardSettings::reset();
        return busy_board();
    }

    void restore() {
        std::size_t i = 0;
        for (auto& row : screen.cells) {
            for (auto& cell : row) *cell = pristine[i++];
        }
    }

    // Applies every record; before[i] / after[i] are the changed cells, as the targets see them.
    int apply(std::vector<TiloCell>* before, std::vector<TiloCell>* after) {
        int applied = 0;
        for (int r = 0; r < screen.row_count; ++r) {
            for (int c = 0; c < screen.column_count; ++c) {
                TiloCellClear& rec = screen.cell_clears[r][c];
                if (rec.reasons.empty()) continue;
                TiloCell& cell = *screen.cells[r][c];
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

}  // namespace
