#pragma once
// The clear record of one board position for one clear phase: the hits the rules queued on it and
// what the play controller needs to show and finish them. The board holds one per position
// (TiloScreen::cell_clears); the rules append, the controller applies the record and resets it.

#include <vector>

#include "board/CellPoint.h"

// Why a cell is hit: 1 match / own tool / direct hit / booster / neighbour blow, 2 blow to a part
// of a 2x2 stone group, 3 line blast, 4 bomb blast, 5 colour bomb, 6 fish, 7 fish pair, 8 last blow
// to an armed pie part, 9 colour-bomb pair, 10 last blow to an armed stone-group part, 11 last
// blow to the armed mushrooms, 12 wind moving in.
using ClearReason = int;

class TiloCellClear {
public:
    std::vector<ClearReason> reasons;  // hits queued in this phase, in queued order
    CellPoint position;                // (-1, -1) after a reset; the rules neither set nor read it
    std::vector<int> symbols;          // the symbol each hit found, index for index with reasons
    int footcloth = 0;                 // lay carpet here once the record has been applied
    float effect_time = 0.0f;          // seconds before the cell's clear effect plays
    int follow_tool = 0;               // 14 / 15: a fish with a bomb / line hit this cell
    CellPoint follow_point;            // where that follow-up blast happens

    // Empties both lists and puts every other field back to its value after construction.
    void reset();
};
