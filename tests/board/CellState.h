#pragma once
// The fields of a cell that clears and blows change, written on one line, so a failing board
// test shows the whole state of the cell it looks at.

#include <string>

#include "board/TiloCell.h"

inline std::string damage_state(const TiloCell& c) {
    return "symbol " + std::to_string(c.symbol) + " subtype " + std::to_string(c.subtype) +
           " hits " + std::to_string(c.hits) + " jelly " + std::to_string(c.jelly) + " lock " +
           std::to_string(c.lock) + " oil " + std::to_string(c.oil) + " moveoil " +
           std::to_string(c.moveoil) + " chocolate " + std::to_string(c.chocolate) + " move_hits " +
           std::to_string(c.move_hits) + " bottle " + std::to_string(c.bottle_color) +
           " bigstone " + std::to_string(c.bigstone_hits) + " wind " + std::to_string(c.wind) +
           " bomb " + std::to_string(c.bomb_state) + " can_clear " + std::to_string(c.can_clear) +
           " second " + std::to_string(c.second_blast) + " activated " +
           std::to_string(c.activated) + " color2 " + std::to_string(c.color2) + " collect " +
           std::to_string(c.collect);
}
