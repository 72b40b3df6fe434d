// Time to classify moves and to search for one. Every touch asks of_get_action, and every turn
// end asks of_get_help_points whether any move is left before it decides on a reshuffle; a board
// without a move is the search's worst case, as it tries every cell. The search should stay well
// below a tenth of a millisecond.

#include <benchmark/benchmark.h>

#include <string>

#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "foundation/PRandom.h"

namespace {

// A 9 x 9 level whose symbol grid is given row by row, top row first.
std::string level_9x9(const std::string (&rows)[9]) {
    std::string map, symbols;
    for (const std::string& row : rows) {
        map += "111111111\n";
        for (size_t c = 0; c < row.size(); ++c) {
            symbols += row[c];
            symbols += c + 1 < row.size() ? "," : "\n";
        }
    }
    return "[row_count]9[row_count][column_count]9[column_count][color_count]5[color_count]"
           "[screen][map]\n" +
           map + "[map][symbol]\n" + symbols + "[symbol][screen]";
}

// Diagonal stripes of three colours: no swap anywhere makes a match.
std::string dead_board() {
    const std::string rows[9] = {"201201201", "120120120", "012012012", "201201201", "120120120",
                                 "012012012", "201201201", "120120120", "012012012"};
    return level_9x9(rows);
}

// Random colours everywhere; the classification benchmark puts a few tools on it.
std::string busy_board() {
    const std::string rows[9] = {"*********", "*********", "*********", "*********", "*********",
                                 "*********", "*********", "*********", "*********"};
    return level_9x9(rows);
}

void ClassifyEveryNeighbouringPair(benchmark::State& state) {
    PRandom::seed(7);
    TiloScreen screen(busy_board());
    const int tools[][3] = {{1, 1, 1}, {2, 5, 2}, {4, 4, 4}, {6, 3, 6}, {7, 7, 5}, {3, 2, 7}};
    for (const auto& t : tools) {
        TiloCell* k = screen.of_cell(t[0], t[1]);
        k->tool = t[2];
        if (t[2] == 5 || t[2] == 7) k->symbol = 8;
        if (t[2] == 4) k->bomb_state = 1;
    }
    TiloScreenClear& clear = *screen.screen_clear;
    for (auto _ : state) {
        int sum = 0;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (c + 1 < 9) sum += clear.of_get_action(r, c, r, c + 1);
                if (r + 1 < 9) sum += clear.of_get_action(r, c, r + 1, c);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 144);
}
BENCHMARK(ClassifyEveryNeighbouringPair)->Unit(benchmark::kMicrosecond);

void SearchAMoveOnADeadBoard(benchmark::State& state) {
    TiloScreen screen(dead_board());
    TiloScreenClear& clear = *screen.screen_clear;
    if (!clear.of_get_help_points().empty()) state.SkipWithError("the board has a move");
    for (auto _ : state) {
        std::vector<CellPoint> hint = clear.of_get_help_points();
        benchmark::DoNotOptimize(hint.data());
    }
}
BENCHMARK(SearchAMoveOnADeadBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
