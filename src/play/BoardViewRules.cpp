/*
 * Turns board dimensions, cell contents and hit counts into the layout and display values of the
 * board view, without changing the model. Placement works in steps: the cell size comes first, the
 * uncentred origin uses it, and the centring shift is added to that origin. The clip mask is the
 * one function that reads the live screen; the others work on plain values.
 */
#include "play/BoardViewRules.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "foundation/PF.h"

#include <algorithm>
#include <cmath>

namespace {

bool row_empty(const std::vector<int>& row) {
    return std::all_of(row.begin(), row.end(), [](int kind) { return kind == 0; });
}

bool column_empty(const std::vector<std::vector<int>>& kinds, size_t col) {
    return std::all_of(kinds.begin(), kinds.end(), [col](const std::vector<int>& row) {
        // A row too short to reach this column counts as empty there.
        return col >= row.size() || row[col] == 0;
    });
}

// Empty lines counted from one edge up to the first line holding a cell.
template <class Empty>
int count_empty(int lines, Empty empty) {
    // The callback receives the distance from the edge, not a line index, so one loop serves both
    // ends: the top and right callers flip n themselves. A fully empty board returns the full line
    // count.
    int n = 0;
    while (n < lines && empty(n)) ++n;
    return n;
}

}  // namespace

float board_cell_size(float panel_width, int rows, int columns) {
    // The inner 1 prevents a division by zero on a board without rows or columns.
    return panel_width / static_cast<float>(std::max(1, std::max(rows, columns)));
}

eng::Vec2 board_origin_uncentred(float panel_width, float cell_size, int columns) {
    return eng::Vec2((panel_width - cell_size * static_cast<float>(columns)) / 2, 0);
}

eng::Vec2 board_centring_shift(const std::vector<std::vector<int>>& kinds, float cell_size) {
    const int rows = static_cast<int>(kinds.size());
    // The width is taken from the bottom row alone, so a longer row above it does not widen the
    // count.
    const int cols = rows > 0 ? static_cast<int>(kinds[0].size()) : 0;
    auto row_at = [&](int r) { return row_empty(kinds[static_cast<size_t>(r)]); };
    auto col_at = [&](int c) { return column_empty(kinds, static_cast<size_t>(c)); };
    const int bottom = count_empty(rows, row_at);
    const int top = count_empty(rows, [&](int n) { return row_at(rows - 1 - n); });
    const int left = count_empty(cols, col_at);
    const int right = count_empty(cols, [&](int n) { return col_at(cols - 1 - n); });

    eng::Vec2 shift;
    // The halving is done in floats, so an odd surplus moves the grid by half a cell. With one
    // empty column on the left, three on the right and cells of 50, the shift is 50 to the right.
    // An empty board has equal counts on both sides and stays put.
    if (std::abs(left - right) > 0.1) shift.x = static_cast<float>(right - left) / 2 * cell_size;
    if (std::abs(top - bottom) > 0.1) shift.y = static_cast<float>(top - bottom) / 2 * cell_size;
    return shift;
}

std::vector<std::vector<int>> board_clip_mask(const TiloScreen& screen) {
    const int rows = screen.row_count;
    const int cols = screen.column_count;
    auto mask = PF::create_matrix<int>(static_cast<unsigned>(rows), static_cast<unsigned>(cols), 0);
    auto mark = [&mask](int r, int c) { mask[static_cast<size_t>(r)][static_cast<size_t>(c)] = 1; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const TiloCell* cell = screen.of_cell(r, c);
            if (cell == nullptr || cell->kind != 1) continue;
            mark(r, c);
            // For the two bottom rows this asks for a row below the board; a null cell is treated
            // as not being a generator, and r >= 1 keeps the mark itself inside the mask.
            const TiloCell* two_below = screen.of_cell(r - 2, c);
            if (r >= 1 && !cell->portal_source && (two_below == nullptr || !two_below->generator))
                mark(r - 1, c);
            if (r < rows - 1 && !cell->portal_target && !cell->generator) mark(r + 1, c);
        }
    }
    return mask;
}

std::string level_start_payload(const std::string& mode_id, const std::string& player_id,
                                int64_t level, int64_t set_position, int64_t coins) {
    // The mode picks both the M flag and which number goes into G. Mode "003" with player "7",
    // position 3 and 50 coins gives "U:7;M:1;G:3;A:50;I:1".
    const bool side_mode = mode_id == "003";
    return "U:" + player_id + (side_mode ? ";M:1;G:" : ";M:0;G:") +
           PF::tostring(side_mode ? set_position : level) + ";A:" + PF::tostring(coins) + ";I:1";
}

float charge_ring_percent(int charge_need, int hits) {
    if (charge_need < 1) return 100;
    // Hits beyond the first are charge still to be gathered. A need of 10 with 4 hits gives 7
    // gathered, or 70 percent; 1 hit or 0 gives a full ring.
    const int gathered = charge_need - std::max(hits - 1, 0);
    return static_cast<float>(gathered) * 100.0f / static_cast<float>(charge_need);
}

int covering_label_step(int shown, int remaining) {
    // Raising shown to at least 1 keeps the step from going below zero. From 5 towards 3 the
    // result is 4; a label of 2 with 3 remaining jumps straight to 3.
    const int m = std::max(shown, 1);
    return m > remaining ? m - 1 : remaining;
}

CellPoint stone_group_anchor(int row, int col, int subtype) {
    // The ranges are tested before the last digit is used, because other subtypes can end in the
    // same digit. Subtype 22 at row 5, column 4 has its anchor at row 4, column 3.
    const bool group_part = (subtype >= 11 && subtype <= 13) || (subtype >= 21 && subtype <= 23);
    if (!group_part) return CellPoint(row, col);
    switch (subtype % 10) {
        case 1:
            return CellPoint(row - 1, col);
        case 2:
            return CellPoint(row - 1, col - 1);
        case 3:
            return CellPoint(row, col - 1);
        default:
            return CellPoint(row, col);
    }
}

int factory_movie_stage(int hits) {
    if (hits == 1 || hits == 2) return 1;
    if (hits == 3) return 2;
    if (hits == 4) return 3;
    return 0;
}
