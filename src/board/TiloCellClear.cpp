#include "board/TiloCellClear.h"

void TiloCellClear::reset() {
    reasons.clear();
    symbols.clear();
    position = CellPoint();
    follow_point = CellPoint();
    footcloth = 0;
    effect_time = 0.0f;
    follow_tool = 0;
}
