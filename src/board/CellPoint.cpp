/*
 * Builds side neighbours unfiltered: from (0, 0), two hold a -1.
 */
#include "board/CellPoint.h"

std::vector<CellPoint> CellPoint::get_around(int row, int col) {
    return {CellPoint(row, col + 1), CellPoint(row, col - 1), CellPoint(row + 1, col),
            CellPoint(row - 1, col)};
}
