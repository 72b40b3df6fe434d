/*
 * Computes obstacle and effect values from the arguments alone, without touching the board or any
 * shared state. The functions are independent and can be called in any order; a wheel's path and
 * the tool it leaves must be asked for with the same kind and direction to agree.
 */
#include "play/BoardObstacleRules.h"

#include <algorithm>

int charge_after_gain(int current, int value, int need) {
    // The square is taken in 64 bits so a large value cannot overflow before the cap applies. With
    // current 5 and need 4, value 3 gives 14, while value 4 gives 21 and is cut to 16.
    const int64_t gained = static_cast<int64_t>(current) + static_cast<int64_t>(value) * value;
    const int64_t cap = 4 * static_cast<int64_t>(need);
    return static_cast<int>(std::min(gained, cap));
}

eng::Vec2 factory_piece_offset(int k) {
    switch (k) {
        case 1:
            return eng::Vec2(0.3f, 0.3f);
        case 2:
            return eng::Vec2(0.3f, -0.3f);
        case 3:
            return eng::Vec2(-0.3f, -0.3f);
        default:
            return eng::Vec2(-0.3f, 0.3f);
    }
}

std::vector<CellPoint> wheel_path(int rows, int cols, CellPoint start, ToolDoingType kind,
                                  int direction) {
    int dr = 0, dc = 0;
    switch (direction) {
        case 1:
            dc = -1;
            break;
        case 2:
            dr = 1;
            break;
        case 3:
            dc = 1;
            break;
        case 4:
            dr = -1;
            break;
        default:
            break;
    }
    std::vector<CellPoint> path{start};
    // An unknown direction yields just the start cell, returned before the bounds filter below.
    if (dr == 0 && dc == 0) return path;
    if (kind == 18) {
        for (int step = 1; step <= 2; ++step)
            path.push_back(CellPoint(start.row + dr * step, start.col + dc * step));
    } else {
        // The whole line, wrapping at the edge: every other cell of the row or column once.
        const int length = dc != 0 ? cols : rows;
        for (int step = 1; step < length; ++step) {
            // The remainder of a negative number is negative in C++, so rows or cols is added
            // before the second remainder. On 9 columns, a step left from column 0 gives -1, then
            // 8.
            const int r = ((start.row + dr * step) % rows + rows) % rows;
            const int c = ((start.col + dc * step) % cols + cols) % cols;
            path.push_back(CellPoint(r, c));
        }
    }
    // Only a short wheel's steps can leave the board, since the long path wraps; an off-board
    // start is dropped here too.
    path.erase(std::remove_if(path.begin(), path.end(),
                              [&](const CellPoint& p) {
                                  return p.row < 0 || p.col < 0 || p.row >= rows || p.col >= cols;
                              }),
               path.end());
    return path;
}

int wheel_tool_left(ToolDoingType kind, int direction) {
    switch (kind) {
        case 18:
        case 19:
        case 21:
        case 23:
            // Travel along a row (1 or 3) leaves 2, travel along a column leaves 1.
            return direction == 1 || direction == 3 ? 2 : 1;
        case 20:
            return 4;
        case 22:
            return 6;
        default:
            return 0;
    }
}

int particle_budget(int total, int64_t clearing, int rows) {
    const int64_t r = rows;
    // The tests are strict and run from the largest threshold down, so the first match is the
    // strongest thinning. With 9 rows and a total of 100, clearing 37 cells gives 45 and clearing
    // 36 gives 50. Fractions are cut off.
    if (clearing > 4 * r) return static_cast<int>(total / 2.2);
    if (clearing > 3 * r) return total / 2;
    if (clearing > 2 * r) return static_cast<int>(total / 1.5);
    if (clearing > r) return static_cast<int>(total / 1.2);
    return total;
}
