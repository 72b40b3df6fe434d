#pragma once
// Pure rules of the board view, kept apart from the node tree so they can be checked as tables:
// the cell size and the centring of the cell grid in its panel, the shape the tiles are clipped
// to, the level-start record, and the small numbers the cell pictures show.

#include "board/CellPoint.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

class TiloScreen;

// The side of one square cell: the panel's width shared by the longer of the two board sides.
float board_cell_size(float panel_width, int rows, int columns);

// Where the cell grid's lower-left corner goes before centring: the columns centred in the
// panel's width, the bottom row on the panel's bottom edge.
eng::Vec2 board_origin_uncentred(float panel_width, float cell_size, int columns);

// The centring shift over the empty rows and columns (every cell of kind 0) at the board's
// edges: half the surplus of empty columns on one side moves the grid sideways, half the surplus
// of empty top rows over empty bottom rows moves it up. kinds is [row][column], row 0 at the
// bottom. A board without any cell does not move.
eng::Vec2 board_centring_shift(const std::vector<std::vector<int>>& kinds, float cell_size);

// Which cells the tiles show in ([row][column], 1 shown): every playable cell; the cell below
// it when no content leaves it through a portal and the cell two below is not a generator (a
// one-cell gap stays visible for falling tiles); the cell above it when it receives nothing
// through a portal and is no generator.
std::vector<std::vector<int>> board_clip_mask(const TiloScreen& screen);

// The payload of the level-start record: in the side mode ("003") the level is the position in
// the five-level set, and "M" is 1.
std::string level_start_payload(const std::string& mode_id, const std::string& player_id,
                                int64_t level, int64_t set_position, int64_t coins);

// How full a charge stone's ring is, in percent: the charge gathered towards the board's charge
// need (a need below 1 shows a full ring).
float charge_ring_percent(int charge_need, int hits);

// The next number a covering's label shows when it counts down towards the model's count: one
// lower per call, never below the model's count.
int covering_label_step(int shown, int remaining);

// The lower-left part (anchor) of the 2x2 group a stone part belongs to: parts 11 and 21 lie
// above it, 12 and 22 above and right, 13 and 23 right of it. Other subtypes are their own
// anchor.
CellPoint stone_group_anchor(int row, int col, int subtype);

// The movie of a factory by its hits: 1 for 1 or 2 hits, 2 for 3 hits, 3 for 4 hits, 0 (none)
// otherwise.
int factory_movie_stage(int hits);
