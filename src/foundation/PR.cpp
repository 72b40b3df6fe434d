/*
 * A flood fill in two passes: the first turns the values into marks relative to the start cell,
 * the second walks outward over the equal ones. The walk reads only the marks, which thus serve as
 * comparison result and visited set at once. Its stack is a vector, so a large region costs heap
 * memory and not call depth.
 */
#include "foundation/PR.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kSame = 0;
constexpr int kReached = 2;
constexpr int kOther = 3;

}  // namespace

long PR::of_find_area(const std::vector<std::vector<int>>& values, long row, long col,
                      std::vector<std::vector<int>>& marks, long rows, long columns,
                      std::vector<PRPoint>& points) {
    // The negative test comes first: the casts below would turn -1 into a huge index.
    if (row < 0 || col < 0 || row >= rows || col >= columns) return 0;
    if (static_cast<size_t>(row) >= values.size() || static_cast<size_t>(col) >= values[row].size())
        return 0;

    const int v = values[row][col];
    if (marks.size() < static_cast<size_t>(rows)) marks.resize(rows);
    for (long r = 0; r < rows; ++r) {
        std::vector<int>& line = marks[r];
        if (line.size() < static_cast<size_t>(columns)) line.resize(columns);
        const bool has_row = static_cast<size_t>(r) < values.size();
        for (long c = 0; c < columns; ++c) {
            const bool has_cell = has_row && static_cast<size_t>(c) < values[r].size();
            line[c] = has_cell && values[r][c] == v ? kSame : kOther;
        }
    }

    // A cell may be pushed again before it is reached; every pop pushes its unreached
    // neighbours anew, which keeps the order of the walk: the last one pushed is taken first.
    points.clear();
    long count = 0;
    std::vector<std::pair<long, long>> stack;
    stack.emplace_back(row, col);
    while (!stack.empty()) {
        // A copy, since pop_back ends the life of the stack's element.
        const auto [r, c] = stack.back();
        stack.pop_back();
        if (marks[r][c] != kReached) {
            points.push_back(PRPoint{static_cast<float>(r), static_cast<float>(c)});
            ++count;
        }
        marks[r][c] = kReached;
        // In a 2 x 2 grid of equal values, a start at (0,0) reaches (0,1), (1,1), (1,0); the first
        // push of (1,0) is popped last and not counted again.
        if (r > 0 && marks[r - 1][c] == kSame) stack.emplace_back(r - 1, c);
        if (r < rows - 1 && marks[r + 1][c] == kSame) stack.emplace_back(r + 1, c);
        if (c > 0 && marks[r][c - 1] == kSame) stack.emplace_back(r, c - 1);
        if (c < columns - 1 && marks[r][c + 1] == kSame) stack.emplace_back(r, c + 1);
    }
    return count;
}
