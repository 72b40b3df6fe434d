#pragma once
// Pure rules of the board's obstacles and their effects, kept apart from the node tree so they
// can be checked as tables: the charge bar's gain, the offsets of a factory's pieces, a wheel's
// path and the tool it leaves, and the particle budget of a crowded clear pass.

#include "board/CellPoint.h"
#include "board/ToolNeeding.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <vector>

// The charge after a tool made from a match of charge `value`: value squared is added, and the
// bar never holds more than four times what it needs.
int charge_after_gain(int current, int value, int need);

// Where the k-th piece of a factory starts, in cells from the factory's centre: up-left,
// up-right, down-right, down-left, then up-left again.
eng::Vec2 factory_piece_offset(int k);

// The cells a wheel rolls over, its own cell first. A short wheel (kind 18) takes the two cells
// beyond it; the long ones walk to the board's edge and go on from the opposite edge up to the
// cell beside it. Directions: 1 left, 2 up, 3 right, 4 down (row 0 at the bottom). Cells off the
// board are dropped.
std::vector<CellPoint> wheel_path(int rows, int cols, CellPoint start, ToolDoingType kind,
                                  int direction);

// The tool a wheel leaves in each coloured cell it passes: a line across its way for kinds 18,
// 19, 21 and 23, a bomb for 20, a fish for 22; 0 for other kinds.
int wheel_tool_left(ToolDoingType kind, int direction);

// The particle count of a burst when `clearing` cells clear at once on a board of `rows` rows:
// thinned by 1.2, 1.5, 2 and 2.2 beyond one, two, three and four times the rows.
int particle_budget(int total, int64_t clearing, int rows);
