#pragma once
// A board position: row 0 is the bottom row, column 0 the left column; (-1, -1) stands for no
// position. A plain value, passed by value and kept in lists.

#include <vector>

class CellPoint {
public:
    int row = -1;
    int col = -1;

    CellPoint() = default;
    CellPoint(int r, int c) : row(r), col(c) {}

    // True unless this is the "no position" value (-1, -1).
    bool is_valid() const { return row >= 0 && col >= 0; }

    // The four neighbours in this order: right, left, up, down. Board bounds are not tested:
    // callers skip positions outside their board.
    static std::vector<CellPoint> get_around(int row, int col);

    bool operator==(const CellPoint& o) const { return row == o.row && col == o.col; }
    bool operator!=(const CellPoint& o) const { return !(*this == o); }
};
