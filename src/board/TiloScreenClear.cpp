#include "board/TiloScreenClear.h"

#include <utility>

TiloScreenClear::TiloScreenClear(int row_count, int column_count, TiloScreen* board,
                                 std::vector<CellPoint> swaps)
    : rows(row_count), cols(column_count), screen(board), swap_history(std::move(swaps)) {}
