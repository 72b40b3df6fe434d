#pragma once
// The match and clear engine of one board: it marks what clears (queues reasons in the board's
// clear records) and never removes anything itself. Created and owned by its TiloScreen.

#include <cstdint>
#include <vector>

#include "board/CellPoint.h"

class TiloScreen;

// What a swap or double tap does: 0 refused (the tiles swap back); 1 plain move (a match, a moved
// double-tap tool or a double tap on one); 2 line and line; 3 bomb and bomb; 4 bomb and line;
// 5 colour bomb and a coloured cell; 6 colour bomb and line; 7 colour bomb and bomb; 8 two colour
// bombs; 9 fish and colour bomb; 10 fish and line; 11 fish and bomb; 12 fish and fish; 13 wheel
// and a coloured cell; 14 wheel and line; 15 wheel and bomb; 16 wheel and colour bomb; 17 wheel
// and fish; 18 two wheels. A line is a row or a column line alike.
using ClearAction = std::uint8_t;

class TiloScreenClear {
public:
    int rows = 0;                         // board rows
    int cols = 0;                         // board columns
    TiloScreen* screen = nullptr;         // the board it works on (not owned)
    std::vector<CellPoint> swap_history;  // every swapped or double-tapped cell, oldest first

    TiloScreenClear(int row_count, int column_count, TiloScreen* board,
                    std::vector<CellPoint> swaps = {});
};
