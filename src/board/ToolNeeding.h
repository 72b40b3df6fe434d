#pragma once
// One pending tool activation, handed from the rules to the play and effect code. The board keeps
// them in its lists (TiloScreen::tool_needs, tool_needs_wheel, tool_need_same_same).

#include <vector>

#include "board/CellPoint.h"

namespace eng {
class Node;
}

// The kind of an activation: 0 none, 1 row line, 2 column line, 3 line and line, 4 bomb, 5 small
// bomb, 6 big bomb, 7 / 8 bomb and line over three rows / columns, 9 colour bomb, 10 colour bomb
// with line, 11 colour bomb with bomb, 12 colour-bomb pair, 13 fish, 14 fish with bomb, 15 fish
// with line, 17 fish with colour bomb, 18..23 wheel kinds; 16 is not used.
using ToolDoingType = int;

class ToolNeeding {
public:
    ToolDoingType doing = 0;  // kind
    CellPoint point;          // the cell the blast starts from
    CellPoint point2;         // colour-bomb pair: the first swapped cell
    CellPoint point3;         // colour-bomb pair: the second swapped cell
    int color = -1;           // colour of the activation, for the effects
    int stage = 0;            // bomb and line: 1 while the first pass is pending, 2 the second
    int fish_color = -1;      // colour of a fish
    int fish_count = 1;       // number of fish targets (3 for a pair fish)
    std::vector<CellPoint> fish_aims;  // fish target cells
    std::vector<eng::Node*> sprites;   // sprites flying to the targets (effects only; not owned)
    int same_color = -1;               // colour a colour-bomb kind clears or converts
    std::vector<CellPoint> same_aims;  // target cells of a colour-bomb kind
    std::vector<CellPoint> pair_aims;  // target cells of the colour-bomb pair
    int wheel_dir = 0;                 // 1 right, 2 below, 3 left, 4 above
    eng::Node* wheel_node = nullptr;   // effect node of a travelling wheel (not owned)
    bool by_wind = false;              // set off by a wind blow: a line blast spares its own cell

    explicit ToolNeeding(ToolDoingType kind = 0) : doing(kind) {}
};
