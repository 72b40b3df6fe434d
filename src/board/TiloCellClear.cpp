/*
 * Searches one cell's queued hits for a reason or symbol, and turns its straight-line distance
 * from a blast into an effect delay.
 */
#include "board/TiloCellClear.h"

#include <algorithm>
#include <cmath>

bool TiloCellClear::of_has_reason(ClearReason reason) const {
    return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
}

bool TiloCellClear::of_has_symbol(int symbol) const {
    return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
}

void TiloCellClear::of_set_effect_time_post(const CellPoint& cell, const CellPoint& source,
                                            const ClearReason& reason) {
    const double dr = cell.row - source.row;
    const double dc = cell.col - source.col;
    const double distance = std::sqrt(dr * dr + dc * dc);
    const double step = (reason == 3 || reason == 4) ? 0.03 : 0.1;
    // At distance 3 a colour bomb gives 0.3 - 0.1 = 0.2 s; a bomb blast gives 0.09 - 0.1, held at
    // 0.
    const float e = static_cast<float>(std::max(0.0, step * distance - 0.1));

    if (effect_time > e) effect_time = e;
    // Only blasts that travel: a cell also hit for another reason plays at once.
    const bool only_blasts = std::all_of(reasons.begin(), reasons.end(), [](ClearReason r) {
        return r == 3 || r == 4 || r == 5 || r == 8;
    });
    // A fresh record's 0 can't be lowered above, so a blast-only cell takes its delay here.
    if (only_blasts && effect_time < 0.0001f) effect_time = e;
}
