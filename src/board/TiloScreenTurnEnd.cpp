// The board's turn-end queries: which cells the wind, the 2x2 groups, mushrooms, generators,
// reshuffle, bugs, chocolate, timer bombs and lotuses concern once the tiles have landed, and the
// tests the move itself asks (tutorial touches, pending activations, carpet in a region).

#include <algorithm>

#include "board/TiloScreen.h"
#include "foundation/PRandom.h"

namespace {

// A wind counts five moves off the board before it comes back.
constexpr int kWindMovesAway = 5;

// The cell's kind is not tested here, so a caller that cares has to check it. A bug with more than
// one hit left does not match.
bool is_single_bug(const TiloCell& k) {
    return k.symbol == 11 && k.move_type == 1 && k.move_hits == 1;
}

bool is_pie_part(const TiloCell& k) { return k.symbol == 9 && k.subtype >= 10 && k.subtype <= 13; }

bool contains(const std::vector<CellPoint>& list, CellPoint p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

}  // namespace

// Not a plain query: every wind count that has reached five is erased from wind_counts, so a
// second call in the same turn no longer reports it. Each erased count adds a default CellPoint,
// which stands for a wind with no cell to leave from. With counts {5, 2, 6} the result starts with
// two such points, {2} stays behind, and the cells with wind 2 follow.
std::vector<CellPoint> TiloScreen::of_get_wind_from_positions() {
    std::vector<CellPoint> out;
    // Walking from the back keeps the indexes still to be visited valid after an erase.
    for (size_t i = wind_counts.size(); i-- > 0;) {
        if (wind_counts[i] >= kWindMovesAway) {
            wind_counts.erase(wind_counts.begin() + static_cast<long>(i));
            out.emplace_back();
        }
    }
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* k = of_cell(r, c);
            if (k->kind == 1 && k->wind == 2) out.emplace_back(r, c);
        }
    }
    return out;
}

std::vector<CellPoint> TiloScreen::of_get_wind_to_positions(int n) const {
    std::vector<CellPoint> candidates;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* k = of_cell(r, c);
            if (k->kind == 1 && k->wind == 0 && !is_pie_part(*k)) candidates.emplace_back(r, c);
        }
    }
    return pick_random(std::move(candidates), n);
}

// Handles one group per call, the first found from row 0 upwards. The anchor is the group's lower
// left cell, as rows count upwards, and the loops stop one short of the last row and column so
// that all four cells exist. The hits are not changed here, so until the marked group is cleared
// another call finds the same one again.
bool TiloScreen::of_reset_pie_bomb_state() {
    for (int r = 0; r + 1 < row_count; ++r) {
        for (int c = 0; c + 1 < column_count; ++c) {
            const TiloCell* anchor = of_cell(r, c);
            if (anchor->symbol != 9 || (anchor->subtype != 10 && anchor->subtype != 20)) continue;
            TiloCell* group[4] = {of_cell(r, c), of_cell(r + 1, c), of_cell(r + 1, c + 1),
                                  of_cell(r, c + 1)};
            // The group goes only as a whole: with hits 2, 1, 1, 1 nothing is marked and the scan
            // moves on to the next anchor.
            if (!std::all_of(group, group + 4, [](const TiloCell* k) { return k->hits == 1; })) {
                continue;
            }
            for (TiloCell* k : group) k->final_blow = true;
            return true;
        }
    }
    return false;
}

// All mushrooms go together or none does. The first pass only looks, so a single mushroom with two
// hits left returns false before anything is marked; a board without mushrooms returns false too.
// The second pass writes the flag and adds a clear reason for each mushroom, so a repeated call
// would add the reasons again.
bool TiloScreen::of_reset_mushroom_state() {
    bool any = false;
    for (const TiloCell& k : cells) {
        if (!k.is_mushroom()) continue;
        if (k.hits > 1) return false;
        any = true;
    }
    if (!any) return false;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            TiloCell* k = of_cell(r, c);
            if (!k->is_mushroom()) continue;
            k->final_blow = true;
            cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)].reasons.push_back(11);
        }
    }
    return true;
}

void TiloScreen::of_add_no_new_moves_count() {
    for (TiloCell& k : cells) {
        if (k.kind == 1 && k.generator && k.new_by_moves) ++k.new_moves;
    }
}

// Tool 10, whose timer of_get_bomb_timer_zero_position reads, falls outside the range 0 to 9, so
// those tiles are not candidates.
std::vector<CellPoint> TiloScreen::of_get_adjust_arrays_random() const {
    std::vector<CellPoint> candidates;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* k = of_cell(r, c);
            if (k->can_move() && k->symbol >= 0 && k->symbol <= 8 && k->tool >= 0 && k->tool <= 9 &&
                k->moveoil <= 0) {
                candidates.emplace_back(r, c);
            }
        }
    }
    // The count has to be taken before the list is moved into pick_random.
    const int all = static_cast<int>(candidates.size());
    return pick_random(std::move(candidates), all);
}

// Lists the single bugs with no way left but off the board, from the highest row down; bugs above
// top_row are not considered.
std::vector<CellPoint> TiloScreen::of_get_bug_up_failing() const {
    std::vector<CellPoint> out;
    // Nothing but holes above row `from` in column c.
    auto open_above = [this](int from, int c) {
        for (int r = from + 1; r < row_count; ++r) {
            if (of_cell(r, c)->kind != 0) return false;
        }
        // For the last row the loop has no steps, so a bug there counts as open above.
        return true;
    };
    for (int r = std::min(top_row, row_count - 1); r >= 0; --r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* k = of_cell(r, c);
            if (!is_single_bug(*k)) continue;
            bool escapes = k->kind != 0 && open_above(r, c);
            // A bug in the top row has no cell above it to look at.
            const TiloCell* up = of_cell(r + 1, c);
            // Second way out: the cell above is the last real one of the column and cannot move,
            // so the bug leaves past it. If that cell can move, of_get_bug_up_to offers it as the
            // bug's next place instead.
            if (!escapes && up != nullptr) {
                escapes = up->kind != 0 && open_above(r + 1, c) && !up->can_move();
            }
            if (escapes) out.emplace_back(r, c);
        }
    }
    return out;
}

// A default CellPoint means that the bug stays where it is. It looks past at most one cell that
// cannot move: from row 3, with row 4 stuck, it may go to row 5 but not to row 6.
CellPoint TiloScreen::of_get_bug_up_to(int row, int col) const {
    const TiloCell* k = of_cell(row, col);
    if (k == nullptr || k->kind != 1 || !is_single_bug(*k) || row + 1 >= row_count) {
        return CellPoint();
    }
    if (of_cell(row + 1, col)->can_move()) return CellPoint(row + 1, col);
    // Row + 2 can lie beyond the last row, hence the null test; row + 1 was already checked above.
    const TiloCell* two_up = of_cell(row + 2, col);
    if (two_up != nullptr && two_up->can_move()) return CellPoint(row + 2, col);
    return CellPoint();
}

// Picks one neighbour of a chocolate, or also of a cell of kind 5 when with_sources is set. A
// default CellPoint means there is no place to grow.
CellPoint TiloScreen::of_get_chocolate_position(bool with_sources) const {
    std::vector<CellPoint> near;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* k = of_cell(r, c);
            const bool source = (k->kind == 1 && k->symbol == 10 && k->chocolate > 0) ||
                                (with_sources && k->kind == 5);
            if (!source) continue;
            // A cell next to two sources is listed twice: twice the chance.
            for (const CellPoint& n : CellPoint::get_around(r, c)) {
                const TiloCell* to = of_cell(n.row, n.col);
                if (to != nullptr && to->can_move() && to->symbol >= 0 && to->symbol <= 8 &&
                    to->moveoil <= 0) {
                    near.push_back(n);
                }
            }
        }
    }
    std::vector<CellPoint> plain;
    for (const CellPoint& p : near) {
        if (of_cell(p.row, p.col)->tool == 0) plain.push_back(p);
    }
    // Tiles without a tool are preferred; tiles with one are used only when no plain tile is near.
    // The duplicates in the list survive this split, so the doubled chance does too.
    const std::vector<CellPoint>& from = plain.empty() ? near : plain;
    if (from.empty()) return CellPoint();
    return from[static_cast<size_t>(PRandom::below(static_cast<int>(from.size())))];
}

std::vector<CellPoint> TiloScreen::of_get_bomb_timer_zero_position() const {
    std::vector<CellPoint> out;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* k = of_cell(r, c);
            if (k->kind == 1 && k->symbol >= 0 && k->symbol <= 7 && k->tool == 10 &&
                k->timer <= 0) {
                out.emplace_back(r, c);
            }
        }
    }
    return out;
}

// The flag matters to of_is_target_area, which turns down a stone of subtype 90 while its
// lotus_touched is 0.
void TiloScreen::of_lotus_set_do_touch() {
    for (TiloCell& k : cells) {
        if (k.is_lotus()) k.lotus_touched = 1;
    }
}

// The board test comes first because row and col index help_screen directly. Active help points
// take precedence and need both marks, the screen mask and the list. Otherwise the magic points
// limit the touch only while helping_magic_gaming is not empty, and without either any cell on the
// board may be touched.
bool TiloScreen::of_check_help_region_can_clicked(int row, int col) const {
    if (!is_on_board(row, col)) return false;
    const CellPoint p(row, col);
    if (has_help && !help_points.empty()) {
        return help_screen[static_cast<size_t>(row)][static_cast<size_t>(col)] == 1 &&
               contains(help_points, p);
    }
    return helping_magic_gaming.empty() || contains(helping_magic_gaming_points, p);
}

// Type and stage must match in the same entry. The list searched is the one passed in, not the
// board's own tool_needs.
bool TiloScreen::is_have_tool_need_doing(const std::vector<ToolNeeding>& needs, ToolDoingType type,
                                         int stage) const {
    return std::any_of(needs.begin(), needs.end(), [type, stage](const ToolNeeding& n) {
        return n.doing == type && n.stage == stage;
    });
}

// One carpeted cell is enough; points without a cell are skipped and an empty region gives false.
// of_get_fish_positions uses the answer to decide whether uncarpeted cells serve goal 37.
bool TiloScreen::of_get_footcolth_by_region(const std::vector<CellPoint>& region) const {
    return std::any_of(region.begin(), region.end(), [this](const CellPoint& p) {
        const TiloCell* k = of_cell(p.row, p.col);
        return k != nullptr && k->kind == 1 && k->footcloth == 1;
    });
}
