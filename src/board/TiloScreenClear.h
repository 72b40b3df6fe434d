#pragma once
// The match and clear engine of one board: it marks what clears (queues reasons in the board's
// clear records) and never removes anything itself. Created and owned by its TiloScreen.

#include <vector>

#include "board/CellPoint.h"

class TiloScreen;

class TiloScreenClear {
public:
    int rows = 0;                         // board rows
    int cols = 0;                         // board columns
    TiloScreen* screen = nullptr;         // the board it works on (not owned)
    std::vector<CellPoint> swap_history;  // every swapped or double-tapped cell, oldest first

    TiloScreenClear(int row_count, int column_count, TiloScreen* board,
                    std::vector<CellPoint> swaps = {});
};
