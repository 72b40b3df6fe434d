#pragma once
// The clear record of one board position for one clear phase: the hits the rules queued on it and
// what the play controller needs to show and finish them. The board holds one per position
// (TiloScreen::cell_clears); the rules append, the controller applies the record and resets it.
// Records gather the hits of every marking pass of a phase; nothing is removed while marking.

#include <cstring>
#include <type_traits>
#include <vector>

#include "board/CellPoint.h"

// Why a cell is hit: 1 match / own tool / direct hit / fruit on an exit / booster / neighbour
// blow, 2 blow to a part of a 2x2 stone group, 3 line blast, 4 bomb blast, 5 colour bomb, 6 fish,
// 7 fish pair, 8 last blow to an armed pie part, 9 colour-bomb pair, 10 last blow to an armed
// stone-group part, 11 last blow to the armed mushrooms, 12 wind moving in.
using ClearReason = int;

// The record's plain fields, kept apart so that a reset puts them back as one block in two wide
// stores (every record of the board is reset after each clear phase).
struct TiloCellClearFields {
    CellPoint position;        // (-1, -1) after a reset; the rules neither set nor read it
    CellPoint follow_point;    // where the follow-up blast of follow_tool happens
    int footcloth = 0;         // lay carpet here once the record has been applied
    int follow_tool = 0;       // 14 / 15: a fish with a bomb / line hit this cell
    float effect_time = 0.0f;  // seconds before the cell's clear effect plays
    // This cell, as a source, has passed its blows on in this phase: to stones and moving
    // obstacles, and to chocolate and oil. Every marking step of a phase ends with the neighbour
    // blows; a source passes each kind once, however many steps see its record.
    bool blew_obstacles = false;
    bool blew_layers = false;
};

static_assert(std::is_trivially_copyable<TiloCellClearFields>::value &&
                  sizeof(TiloCellClearFields) == 32,
              "a record's plain fields reset as one block of two wide stores");

class TiloCellClear : public TiloCellClearFields {
public:
    std::vector<ClearReason> reasons;  // hits queued in this phase, in queued order
    // The symbol a hit found, index for index with reasons. Only matches, activated tools and
    // colour-bomb hits record one; a hit without one holds -1 once a later hit records a symbol,
    // and has no entry after the last recorded one.
    std::vector<int> symbols;

    // Queues a hit that records no symbol.
    void of_add_reason(ClearReason reason) { reasons.push_back(reason); }
    // Queues a hit together with the symbol it found (symbol i belongs to reason i).
    void of_add_reason(ClearReason reason, int symbol) {
        // (A record without reasons needs no filling: most hits of a pass find one like that.)
        if (!reasons.empty() && symbols.size() < reasons.size()) {
            symbols.resize(reasons.size(), -1);
        }
        reasons.push_back(reason);
        symbols.push_back(symbol);
    }
    // Whether any queued hit is this reason.
    bool of_has_reason(ClearReason reason) const;
    // Whether a hit recorded this symbol.
    bool of_has_symbol(int symbol) const;

    // Lowers the delay of the cell's clear effect to that of a blast from source reaching cell:
    // farther cells play later, lines and bombs spread faster than other blasts; a cell hit for
    // another reason keeps the delay it has.
    void of_set_effect_time_post(const CellPoint& cell, const CellPoint& source,
                                 const ClearReason& reason);

    // Empties both lists and puts every other field back to its value after construction. Inline:
    // every record of the board is reset after each clear phase.
    void reset() {
        reasons.clear();
        symbols.clear();
        // The block's bytes, padding included: two wide stores where field by field takes four
        // (a reset of the board's records is bound by its stores).
        static constexpr TiloCellClearFields kFresh{};
        std::memcpy(static_cast<TiloCellClearFields*>(this), &kFresh, sizeof kFresh);
    }
};
