// Whole turns of play on each bundled level: a hinted swap made by touch, then 1/60 s frames
// through the level scene and the stand-in until the board waits for the player again (the
// swap, the clear passes, the fall, the refill, the cascades and the end-of-turn rules). A level
// that ends is started again, outside the timing. Levels 9 to 11 hold the obstacles (coverings,
// charge stones, factories, wheels and the rest).
//
// How it is measured: a turn is timed in the thread's CPU time, the clock read once when the
// swap starts and once when the board has settled, so the machine's other work does not count
// and the clock's own cost (a system call of about 1 us) is paid twice per turn, not per frame.
// Frames are timed on the steady clock, read in user space for about 30 ns, so a frame's figure
// is wall time: its median is sound, its worst may hold a moment the thread was not running.
// Two reads a frame would add 20-25 us to a turn of 400 frames, so turns take turns: one is
// timed whole with no clock read inside it, the next frame by frame, and the turn figures come
// from the first kind only. The counters give the median and the worst turn (CPU) and frame
// (wall). Goals: a
// median turn under 1 % of a 16.7 ms frame, and a frame of a whole-board fall under 50 us. A turn
// after which the board never hands input back (120 s of frames) is counted in stuck_turns and
// left out of the figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "foundation/PRandom.h"
#include "level/LayerGame.h"
#include "manager/TiloManager.h"
#include "platform/Drive.h"
#include "play/PanelGame.h"
#include "play/SpriteTilo.h"

namespace {

using bench::CpuClock;
// Frames are many and short: their clock must cost next to nothing to read.
using FrameClock = std::chrono::steady_clock;
constexpr int kMaxTurnFrames = 60 * 120;

struct Bench {
    Bench() { bench::game("tilo_turn_bench"); }
};

void bench_once() { static Bench b; }

// The level set up again and opened in a fresh level scene, taken through its start (the
// pre-level dialog's play, the target panel) until the player may touch.
PanelGame* open_level(int level) {
    LayerGame* layer = bench::open_level(level - 1);
    if (!bench::start_play(layer)) return nullptr;
    return layer->panel_game.get();
}

template <class Duration>
double micros(Duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

bool turn_over(const PanelGame& board) {
    return bench::board_at_rest(board) || bench::level_ended(board);
}

// Frames until the board rests or the level ends, each frame's time recorded. The rest check, a
// scan of the tile matrix, stays outside the frames' figures.
int run_turn(PanelGame*& board, std::vector<double>& frames) {
    for (int i = 0; i < kMaxTurnFrames; ++i) {
        const FrameClock::time_point start = FrameClock::now();
        eng::Director::instance()->tick();
        frames.push_back(micros(FrameClock::now() - start));
        if (turn_over(*board)) return i + 1;
    }
    return -1;
}

// The same frames with no clock read between them, for a turn timed whole.
int run_turn_untimed_frames(PanelGame*& board) {
    for (int i = 0; i < kMaxTurnFrames; ++i) {
        eng::Director::instance()->tick();
        if (turn_over(*board)) return i + 1;
    }
    return -1;
}

// The level opened afresh and its opening pass settled, outside the timing.
PanelGame* restart_untimed(benchmark::State& state, int level) {
    state.PauseTiming();
    PanelGame* board = open_level(level);
    std::vector<double> ignored;
    if (board != nullptr) run_turn(board, ignored);
    state.ResumeTiming();
    return board;
}

void whole_turns(benchmark::State& state, int level) {
    bench_once();
    PRandom::seed(17);
    PanelGame* board = open_level(level);
    if (board == nullptr || !bench::board_at_rest(*board)) {
        // The start's first pass may still run: let it settle.
        std::vector<double> ignored;
        if (board == nullptr || run_turn(board, ignored) < 0) {
            state.SkipWithError("the level does not start");
            return;
        }
    }
    std::vector<double> turns;
    std::vector<double> frames;
    int64_t frame_count = 0;
    int64_t turn_count = 0;
    int64_t stuck_turns = 0;
    for (auto _ : state) {
        if (turn_count % 64 == 63) {
            state.PauseTiming();
            eng::Journal::clear();  // the stand-in's record of everything shown grows per frame
            state.ResumeTiming();
        }
        std::vector<CellPoint> move = board->of_screen()->screen_clear->of_get_help_points();
        if (bench::level_ended(*board) || move.empty()) {
            board = restart_untimed(state, level);
            if (board == nullptr) break;
            continue;
        }
        const CpuClock::time_point t0 = CpuClock::now();
        const eng::Vec2 from = bench::cell_world(*board, move[0]);
        if (move.size() >= 2) {
            plat::drag(from, bench::cell_world(*board, move[1]));
        } else {
            plat::tap(from.x, from.y);
            plat::tap(from.x, from.y);
        }
        const bool frame_by_frame = turn_count % 2 == 1;
        const size_t frames_before = frames.size();
        const int ran = frame_by_frame ? run_turn(board, frames) : run_turn_untimed_frames(board);
        const double turn_us = micros(CpuClock::now() - t0);
        if (ran < 0) {
            // A board that never hands input back is a fault of the game, counted and shown
            // beside the figures; its frames are left out of them and the level starts again.
            ++stuck_turns;
            frames.resize(frames_before);
            board = restart_untimed(state, level);
            if (board == nullptr) break;
            continue;
        }
        if (!frame_by_frame) turns.push_back(turn_us);
        frame_count += ran;
        ++turn_count;
    }
    state.counters["frames_per_turn"] =
        turn_count == 0 ? 0 : static_cast<double>(frame_count) / static_cast<double>(turn_count);
    state.counters["turn_median_us"] = median(turns);
    if (stuck_turns > 0) state.counters["stuck_turns"] = static_cast<double>(stuck_turns);
    state.counters["turn_worst_us"] =
        turns.empty() ? 0 : *std::max_element(turns.begin(), turns.end());
    state.counters["frame_median_us"] = median(frames);
    state.counters["frame_worst_us"] =
        frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
}

// Every movable piece of the board taken away at once: the frames of the whole board falling in
// from the generators until it settles. The fall is timed whole in CPU time (frame_mean_cpu_us is
// that time over its frames), each frame on the steady clock as in a turn.
void whole_board_fall(benchmark::State& state, int level) {
    bench_once();
    PRandom::seed(23);
    PanelGame* board = open_level(level);
    std::vector<double> frames;
    double fall_cpu_us = 0;
    if (board == nullptr) {
        state.SkipWithError("the level does not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        eng::Journal::clear();
        std::vector<double> ignored;
        run_turn(board, ignored);
        TiloScreen* screen = board->of_screen();
        for (int r = 0; r < screen->row_count; ++r)
            for (int c = 0; c < screen->column_count; ++c) {
                TiloCell* cell = screen->of_cell(r, c);
                if (!cell->can_move()) continue;
                cell->do_clear_symbol_for_down();
                if (SpriteTilo*& tile = board->sp_symbol_matrix[r][c]) {
                    tile->remove_from_parent(true);
                    tile = nullptr;
                }
            }
        board->touch_lock = true;  // as after a clear pass
        board->can_downing = true;
        state.ResumeTiming();
        const CpuClock::time_point t0 = CpuClock::now();
        for (int i = 0; i < kMaxTurnFrames && board->can_downing; ++i) {
            const FrameClock::time_point start = FrameClock::now();
            eng::Director::instance()->tick();
            frames.push_back(micros(FrameClock::now() - start));
        }
        fall_cpu_us += micros(CpuClock::now() - t0);
    }
    state.counters["frame_mean_cpu_us"] =
        frames.empty() ? 0 : fall_cpu_us / static_cast<double>(frames.size());
    state.counters["frame_median_us"] = median(frames);
    state.counters["frame_worst_us"] =
        frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
}

// TILO_TURN_ITERATIONS=N runs each turn benchmark for exactly N iterations: the same turns from
// the same seed, so that instruction counts (callgrind) of two builds compare turn for turn.
int64_t fixed_turn_iterations() {
    const char* text = std::getenv("TILO_TURN_ITERATIONS");
    const long long n = text != nullptr ? std::atoll(text) : 0;
    return n > 0 ? static_cast<int64_t>(n) : 0;
}

const bool registered = [] {
    const int64_t fixed = fixed_turn_iterations();
    for (int level = 1; level <= 11; ++level) {
        benchmark::internal::Benchmark* turn = benchmark::RegisterBenchmark(
            ("Turn/level_" + std::to_string(level)).c_str(), whole_turns, level);
        turn->Unit(benchmark::kMicrosecond);
        if (fixed > 0) turn->Iterations(fixed);
        benchmark::RegisterBenchmark(("WholeBoardFall/level_" + std::to_string(level)).c_str(),
                                     whole_board_fall, level)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
