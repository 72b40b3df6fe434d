// Player moves: what a swap of two neighbouring cells or a double tap does (the ClearAction), the
// wall test between two cells, the marking of an accepted move with its eighteen combination
// clears, and the search for a possible move that gives the hint and the reshuffle decision.
//
// do_clear runs after the controller has exchanged the two cells' contents on the model, so
// inside it the cell at p1 holds what came from p2 and the other way round.

#include <cstdlib>
#include <utility>

#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"

namespace {

TiloCellClear& record_at(TiloScreen& s, CellPoint p) {
    return s.cell_clears[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)];
}

// The tool a cell brings into a swap: none for a tool already set off and for a bomb that has
// blasted once; a column line counts as a line like a row line.
int swap_tool(const TiloCell& k) {
    const int tool = k.of_get_tool();
    if (k.activated) return 0;
    if (tool == 4 && k.bomb_state != 1) return 0;
    return tool == 2 ? 1 : tool;
}

bool neighbours(int row1, int col1, int row2, int col2) {
    return (col1 == col2 && std::abs(row1 - row2) == 1) ||
           (row1 == row2 && std::abs(col1 - col2) == 1);
}

// The side of from on which to lies: 1 right, 2 below, 3 left, 4 above.
int direction_to(CellPoint from, CellPoint to) {
    if (to.col > from.col) return 1;
    if (to.row < from.row) return 2;
    if (to.col < from.col) return 3;
    return 4;
}

bool holds_line(const TiloScreen& s, CellPoint p) {
    const int tool = s.of_cell(p.row, p.col)->of_get_tool();
    return tool == 1 || tool == 2;
}

bool holds(const TiloScreen& s, CellPoint p, int tool) {
    return s.of_cell(p.row, p.col)->of_get_tool() == tool;
}

bool both_on_board(const TiloScreen& s, CellPoint p1, CellPoint p2) {
    return s.is_on_board(p1.row, p1.col) && s.is_on_board(p2.row, p2.col);
}

// Of the two cells, the one that holds the tool (the other one when neither does).
CellPoint holder(const TiloScreen& s, CellPoint p1, CellPoint p2, int tool) {
    return holds(s, p1, tool) ? p1 : p2;
}

ToolNeeding& add_need(TiloScreen& s, ToolDoingType kind, CellPoint point, int color) {
    s.tool_needs.emplace_back(kind);
    ToolNeeding& need = s.tool_needs.back();
    need.point = point;
    need.color = color;
    return need;
}

// Every cell of the board holding the symbol, row-major.
std::vector<CellPoint> cells_of_symbol(const TiloScreen& s, int symbol) {
    std::vector<CellPoint> out;
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            if (s.of_cell(r, c)->symbol == symbol) out.emplace_back(r, c);
        }
    }
    return out;
}

}  // namespace

// ---- classification ----

ClearAction TiloScreenClear::of_get_action(int row1, int col1, int row2, int col2) {
    if (row1 == row2 && col1 == col2) {
        const TiloCell* k = screen->of_cell(row1, col1);
        return k != nullptr && k->can_move_exchange() && k->is_can_double_tool() ? 1 : 0;
    }
    screen->of_get_color_matrix(colours_);
    return of_get_action(row1, col1, row2, col2, colours_, false);
}

ClearAction TiloScreenClear::of_get_action(int row1, int col1, int row2, int col2, ColorMatrix& M,
                                           bool strict) {
    const TiloCell* a = screen->of_cell(row1, col1);
    const TiloCell* b = screen->of_cell(row2, col2);
    if (a == nullptr || b == nullptr || !neighbours(row1, col1, row2, col2)) return 0;
    if (strict && (!a->can_move_exchange() || !b->can_move_exchange() ||
                   of_exists_bar(row1, col1, row2, col2))) {
        return 0;
    }

    const int ta = swap_tool(*a), tb = swap_tool(*b);
    // Tool pairs, either way round: line 1, bomb 4, colour bomb 5, fish 6, wheel 7. Each pair
    // of kinds names one combination, so the order in which they are tried does not matter.
    static const ClearAction combos[8][8] = {
        // -  line  -  -  bomb same fish wheel
        {0, 0, 0, 0, 0, 0, 0, 0},       // -
        {0, 2, 0, 0, 4, 6, 10, 14},     // line
        {0, 0, 0, 0, 0, 0, 0, 0},       // -
        {0, 0, 0, 0, 0, 0, 0, 0},       // -
        {0, 4, 0, 0, 3, 7, 11, 15},     // bomb
        {0, 6, 0, 0, 7, 8, 9, 16},      // colour bomb
        {0, 10, 0, 0, 11, 9, 12, 17},   // fish
        {0, 14, 0, 0, 15, 16, 17, 18},  // wheel
    };
    if (ta >= 1 && ta <= 7 && tb >= 1 && tb <= 7 && combos[ta][tb] != 0) return combos[ta][tb];
    const int ca = a->of_get_color(), cb = b->of_get_color();
    if ((ta == 5 && cb >= 0) || (tb == 5 && ca >= 0)) return 5;
    if ((ta == 7 && cb >= 0) || (tb == 7 && ca >= 0)) return 13;

    const auto r1 = static_cast<size_t>(row1), c1 = static_cast<size_t>(col1);
    const auto r2 = static_cast<size_t>(row2), c2 = static_cast<size_t>(col2);
    bool matched = false;
    if (r1 < M.size() && c1 < M[r1].size() && r2 < M.size() && c2 < M[r2].size()) {
        std::swap(M[r1][c1], M[r2][c2]);
        matched = of_match(M, row1, col1) || of_match(M, row2, col2);
        std::swap(M[r1][c1], M[r2][c2]);
    }
    return matched || a->is_can_double_tool() || b->is_can_double_tool() ? 1 : 0;
}

bool TiloScreenClear::of_exists_bar(int row1, int col1, int row2, int col2) const {
    const TiloCell* a = screen->of_cell(row1, col1);
    if (a == nullptr || screen->of_cell(row2, col2) == nullptr) return true;
    // The loader bars both places it separates, so the first cell answers for both.
    if (col1 == col2 && row2 == row1 - 1) return a->wall_down;
    if (col1 == col2 && row2 == row1 + 1) return a->wall_up;
    if (row1 == row2 && col2 == col1 + 1) return a->wall_right;
    if (row1 == row2 && col2 == col1 - 1) return a->wall_left;
    return true;
}

// ---- marking a move ----

int TiloScreenClear::do_clear(CellPoint p1, CellPoint p2, ClearAction action) {
    TiloScreen& s = *screen;
    if (action == 0 || action > 18 || !both_on_board(s, p1, p2)) return 0;
    swap_history.push_back(p1);
    swap_history.push_back(p2);
    s.tool_needs.clear();
    s.tool_needs_wheel.clear();
    do_remove_clear_status_all();

    switch (action) {
        case 1:
            if (p1 == p2) {
                record_at(s, p1).of_add_reason(1);
                break;
            }
            do_clear_by_status(false);
            for (const auto& [tool_cell, other] : {std::pair(p1, p2), std::pair(p2, p1)}) {
                if (!s.of_cell(tool_cell.row, tool_cell.col)->is_can_double_tool()) continue;
                TiloCellClear& rec = record_at(s, tool_cell);
                // A moved double-tap tool goes off even without a match, and takes along the
                // carpet of the place it came from.
                if (rec.reasons.empty()) rec.of_add_reason(1);
                if (s.of_cell(other.row, other.col)->footcloth == 1) rec.footcloth = 1;
            }
            break;
        case 2:
            do_clear_line_line(p1, p2);
            break;
        case 3:
            do_clear_bomb_bomb(p1, p2);
            break;
        case 4:
            do_clear_bomb_line(p1, p2);
            break;
        case 5:
            do_clear_same(p1, p2);
            break;
        case 6:
            do_clear_same_line(p1, p2);
            break;
        case 7:
            if (s.same_bomb_type == 2 || s.same_bomb_type == 3) {
                do_clear_same_bomb2(p1, p2);
            } else {
                do_clear_same_bomb(p1, p2);
            }
            break;
        case 8:
            do_clear_same_same(p1, p2);
            break;
        case 9:
            do_clear_fish_same(p1, p2);
            break;
        case 10:
            do_clear_fish_line(p1, p2);
            break;
        case 11:
            do_clear_fish_bomb(p1, p2);
            break;
        case 12:
            do_clear_fish_fish(p1, p2);
            break;
        case 18:
            do_clear_wheel_wheel(p1, p2);
            break;
        default:  // 13 to 17
            do_clear_wheel_pub(p1, p2, action);
            break;
    }
    of_footcloth_by_exchange_tool(action, p1, p2);
    do_exp_around();
    return s.of_count_clearing();
}

void TiloScreenClear::do_remove_clear_status_all() {
    TiloScreen& s = *screen;
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            TiloCell* k = s.of_cell(r, c);
            k->can_clear = true;
            k->second_blast = false;
            k->activated = false;
            k->combined = false;
            s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)].reset();
            s.tool_create[static_cast<size_t>(r)][static_cast<size_t>(c)] = 0;
        }
    }
}

void TiloScreenClear::of_footcloth_by_exchange_tool(ClearAction action, CellPoint p1,
                                                    CellPoint p2) {
    TiloScreen& s = *screen;
    if (action < 2 || action > 18 || !s.of_get_footcolth_by_region({p1, p2})) return;
    for (CellPoint p : {p1, p2}) {
        if (TiloCell* k = s.of_cell(p.row, p.col)) k->footcloth = 1;
    }
    for (auto& row : s.cell_clears) {
        for (TiloCellClear& rec : row) {
            if (!rec.reasons.empty()) rec.footcloth = 1;
        }
    }
}

// ---- combination clears ----

bool TiloScreenClear::do_clear_line_line(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    TiloScreen& s = *screen;
    for (CellPoint p : {p1, p2}) {
        s.of_cell(p.row, p.col)->combined = true;
        record_at(s, p).of_add_reason(1);
    }
    do_tool_line_row(p2, false);
    do_tool_line_col(p2, false);
    // The cross is marked already; the activation only drives its effect.
    add_need(s, 3, p2, s.of_cell(p2.row, p2.col)->symbol);
    return true;
}

bool TiloScreenClear::do_clear_bomb_bomb(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    TiloScreen& s = *screen;
    // Each bomb, hit at state 3, arms its double blast when the record is applied.
    for (CellPoint p : {p1, p2}) {
        s.of_cell(p.row, p.col)->bomb_state = 3;
        record_at(s, p).of_add_reason(1);
    }
    return true;
}

bool TiloScreenClear::do_clear_bomb_line(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    TiloScreen& s = *screen;
    const CellPoint line = holds_line(s, p1) ? p1 : p2;
    const int color = s.of_cell(line.row, line.col)->symbol;
    for (CellPoint p : {p1, p2}) {
        TiloCell* k = s.of_cell(p.row, p.col);
        k->combined = true;
        k->tool = 0;
    }
    for (int r = p2.row - 1; r <= p2.row + 1; ++r) {
        for (int c = p2.col - 1; c <= p2.col + 1; ++c) {
            if (s.is_on_board(r, c)) record_at(s, CellPoint(r, c)).of_add_reason(4);
        }
    }
    ToolNeeding& need = add_need(s, p1.row == p2.row ? 7 : 8, p2, color);
    need.stage = 1;
    return true;
}

namespace {

// The colour bomb's cell goes off with the colour of the other cell as the activation's colour.
void same_with(TiloScreenClear& clear, CellPoint p1, CellPoint p2, ToolDoingType kind) {
    TiloScreen& s = *clear.screen;
    const CellPoint bomb = holder(s, p1, p2, 5);
    const CellPoint other = bomb == p1 ? p2 : p1;
    const int color = s.of_cell(other.row, other.col)->symbol;
    s.of_cell(bomb.row, bomb.col)->combined = true;
    record_at(s, bomb).of_add_reason(1);
    ToolNeeding& need = add_need(s, kind, bomb, color);
    need.same_color = color;
    need.same_aims = cells_of_symbol(s, color);
}

}  // namespace

bool TiloScreenClear::do_clear_same(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    same_with(*this, p1, p2, 9);
    return true;
}

bool TiloScreenClear::do_clear_same_line(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    same_with(*this, p1, p2, 10);
    return true;
}

bool TiloScreenClear::do_clear_same_bomb2(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    same_with(*this, p1, p2, 11);
    return true;
}

bool TiloScreenClear::do_clear_same_bomb(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    TiloScreen& s = *screen;
    const CellPoint same = holder(s, p1, p2, 5);
    const CellPoint bomb_at = same == p1 ? p2 : p1;
    TiloCell* bomb = s.of_cell(bomb_at.row, bomb_at.col);
    const int color = bomb->symbol;
    s.of_cell(same.row, same.col)->combined = true;
    record_at(s, same).of_add_reason(1);
    // The bomb becomes a second colour bomb that goes off in a later pass.
    bomb->symbol = 8;
    bomb->tool = 5;
    bomb->activated = true;
    bomb->can_clear = false;
    ToolNeeding& need = add_need(s, 11, same, color);
    need.same_color = color;
    need.same_aims = cells_of_symbol(s, color);
    return true;
}

bool TiloScreenClear::do_clear_same_same(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    TiloScreen& s = *screen;
    for (CellPoint p : {p1, p2}) {
        s.of_cell(p.row, p.col)->combined = true;
        record_at(s, p).of_add_reason(9);
    }
    ToolNeeding& pair = *s.tool_need_same_same;
    pair.doing = 12;
    pair.point = p2;
    pair.point2 = p1;
    pair.point3 = p2;
    pair.pair_aims.clear();
    for (int c = 0; c < s.column_count; ++c) {
        for (int r = 0; r < s.row_count; ++r) {
            const CellPoint p(r, c);
            if (p != p1 && p != p2 && s.of_cell(r, c)->can_clear_by_same_same()) {
                pair.pair_aims.push_back(p);
            }
        }
    }
    return true;
}

bool TiloScreenClear::do_clear_fish_same(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    TiloScreen& s = *screen;
    const CellPoint same = holder(s, p1, p2, 5);
    const CellPoint fish = same == p1 ? p2 : p1;
    const int color = s.of_cell(fish.row, fish.col)->symbol;
    s.of_cell(same.row, same.col)->combined = true;
    record_at(s, same).of_add_reason(1);
    ToolNeeding& need = add_need(s, 17, same, color);
    need.same_color = color;
    need.same_aims = s.of_get_same_aims(color, p1, p2);
    return true;
}

namespace {

// A fish swapped with a line (kind 15) or a bomb (kind 14): one fish carrying the tool, and a
// small bomb where they met.
void fish_with(TiloScreenClear& clear, CellPoint p1, CellPoint p2, ToolDoingType kind) {
    TiloScreen& s = *clear.screen;
    const CellPoint fish = holder(s, p1, p2, 6);
    const int color = s.of_cell(fish.row, fish.col)->symbol;
    for (CellPoint p : {p1, p2}) {
        s.of_cell(p.row, p.col)->combined = true;
        record_at(s, p).of_add_reason(1);
    }
    // The fish's target is chosen before it joins the list.
    std::vector<CellPoint> aims = s.of_get_fish_positions(p1, p2, 1, kind);
    ToolNeeding& need = add_need(s, kind, p2, color);
    need.fish_color = color;
    need.fish_aims = std::move(aims);
    add_need(s, 5, p2, color);
}

}  // namespace

bool TiloScreenClear::do_clear_fish_line(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    fish_with(*this, p1, p2, 15);
    return true;
}

bool TiloScreenClear::do_clear_fish_bomb(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    fish_with(*this, p1, p2, 14);
    return true;
}

bool TiloScreenClear::do_clear_fish_fish(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    TiloScreen& s = *screen;
    s.of_cell(p1.row, p1.col)->combined = true;
    record_at(s, p1).of_add_reason(1);
    // Not combined: the second fish goes off as a pair fish when its record is applied.
    record_at(s, p2).of_add_reason(7);
    add_need(s, 4, p2, 0);
    return true;
}

bool TiloScreenClear::do_clear_wheel_pub(CellPoint p1, CellPoint p2, ClearAction action) {
    if (!both_on_board(*screen, p1, p2)) return false;
    TiloScreen& s = *screen;
    record_at(s, p1).of_add_reason(1);
    record_at(s, p2).of_add_reason(1);
    const CellPoint wheel = holder(s, p1, p2, 7);
    TiloCell* k = s.of_cell(wheel.row, wheel.col);
    switch (action) {
        case 13:
            k->wheel_tool = 0;
            break;
        case 14:
            k->wheel_tool = 1;
            break;
        case 15:
            k->wheel_tool = 4;
            break;
        case 16:
            k->wheel_tool = 2;
            break;
        case 17:
            k->wheel_tool = 5;
            break;
        default:
            break;
    }
    k->wheel_dir = direction_to(wheel, wheel == p1 ? p2 : p1);
    return true;
}

bool TiloScreenClear::do_clear_wheel(CellPoint p1, CellPoint p2) {
    return do_clear_wheel_pub(p1, p2, 13);
}

bool TiloScreenClear::do_clear_wheel_line(CellPoint p1, CellPoint p2) {
    return do_clear_wheel_pub(p1, p2, 14);
}

bool TiloScreenClear::do_clear_wheel_bomb(CellPoint p1, CellPoint p2) {
    return do_clear_wheel_pub(p1, p2, 15);
}

bool TiloScreenClear::do_clear_wheel_same(CellPoint p1, CellPoint p2) {
    return do_clear_wheel_pub(p1, p2, 16);
}

bool TiloScreenClear::do_clear_wheel_fish(CellPoint p1, CellPoint p2) {
    return do_clear_wheel_pub(p1, p2, 17);
}

bool TiloScreenClear::do_clear_wheel_wheel(CellPoint p1, CellPoint p2) {
    if (!both_on_board(*screen, p1, p2)) return false;
    TiloScreen& s = *screen;
    for (const auto& [p, other] : {std::pair(p1, p2), std::pair(p2, p1)}) {
        TiloCell* k = s.of_cell(p.row, p.col);
        record_at(s, p).of_add_reason(1);
        k->wheel_tool = 3;
        k->wheel_dir = direction_to(p, other);
    }
    return true;
}

// ---- the hint ----

std::vector<CellPoint> TiloScreenClear::of_get_help_points() {
    TiloScreen& s = *screen;
    if (s.has_help && !s.help_points.empty()) return s.help_points;
    if (!s.helping_magic_gaming.empty() && !s.helping_magic_gaming_points.empty()) {
        const std::vector<CellPoint>& points = s.helping_magic_gaming_points;
        // One cell to touch is shown as a swap of the cell with itself.
        if (points.size() == 1) return {points[0], points[0]};
        return points;
    }
    // The lowest, leftmost possible move: across before up, both before a double tap.
    s.of_get_color_matrix(colours_);
    ColorMatrix& M = colours_;
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            if (of_get_action(r, c, r, c + 1, M, true) != 0) return {{r, c}, {r, c + 1}};
            if (of_get_action(r, c, r + 1, c, M, true) != 0) return {{r, c}, {r + 1, c}};
            const TiloCell* k = s.of_cell(r, c);
            if (k->can_move_exchange() && k->is_can_double_tool()) return {{r, c}};
        }
    }
    return {};
}
