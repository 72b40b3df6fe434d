// Tool blasts: what one pending activation marks on the board. Lines, bombs of three sizes, bomb
// with line, the colour-bomb kinds with their conversions, and fish. Like every rule of the clear
// engine they only queue reasons (and turn cells into tools); the play controller applies them.

#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "foundation/PRandom.h"

namespace {

TiloCellClear& record_at(TiloScreen& s, int row, int col) {
    return s.cell_clears[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

bool has_carpet(const TiloScreen& s, CellPoint p) {
    const TiloCell* k = s.of_cell(p.row, p.col);
    return k != nullptr && k->footcloth == 1;
}

// One cell of a line blast walking outward from source. Once the walk has passed a carpeted
// place (that place included), every cell further out takes carpet along.
void line_hit(TiloScreen& s, int row, int col, CellPoint source, bool& carpet) {
    TiloCellClear& rec = record_at(s, row, col);
    rec.of_add_reason(3);
    rec.of_set_effect_time_post(CellPoint(row, col), source, 3);
    if (s.of_cell(row, col)->footcloth == 1) carpet = true;
    if (carpet) rec.footcloth = 1;
}

void bomb_hit(TiloScreen& s, int row, int col, CellPoint source) {
    if (!s.is_on_board(row, col)) return;
    TiloCellClear& rec = record_at(s, row, col);
    rec.of_add_reason(4);
    rec.of_set_effect_time_post(CellPoint(row, col), source, 4);
}

}  // namespace

bool TiloScreenClear::do_need_tool_clearing(ToolNeeding& need) {
    if (need.doing == 0) return false;
    TiloScreen& s = *screen;
    const bool carpet = has_carpet(s, need.point);
    std::vector<size_t> before;
    if (carpet) {
        before.reserve(static_cast<size_t>(s.row_count * s.column_count));
        for (const auto& row : s.cell_clears) {
            for (const TiloCellClear& rec : row) before.push_back(rec.reasons.size());
        }
    }

    switch (need.doing) {
        case 1:
            do_tool_line_row(need.point, !need.by_wind);
            break;
        case 2:
            do_tool_line_col(need.point, !need.by_wind);
            break;
        case 4:
            do_tool_bomb(need.point, false);
            break;
        case 5:
            do_tool_bomb_little(need.point);
            break;
        case 6:
            do_tool_bomb(need.point, true);
            break;
        default:
            break;
    }
    // Each of these acts on its own kinds only.
    do_tool_same(need);
    do_tool_fish(need);
    do_tool_bomb_line(need);

    // A blast from a carpeted place lays carpet wherever it struck.
    if (carpet) {
        size_t i = 0;
        for (auto& row : s.cell_clears) {
            for (TiloCellClear& rec : row) {
                if (rec.reasons.size() > before[i++]) rec.footcloth = 1;
            }
        }
    }
    do_exp_around();
    return true;
}

bool TiloScreenClear::do_need_tool_ending(ToolNeeding& /*need*/) { return true; }

bool TiloScreenClear::do_tool_line_row(CellPoint p, bool own) {
    TiloScreen& s = *screen;
    if (!s.is_on_board(p.row, p.col)) return false;
    bool carpet = false;
    for (int c = p.col - 1; c >= 0; --c) line_hit(s, p.row, c, p, carpet);
    carpet = false;
    for (int c = p.col + 1; c < s.column_count; ++c) line_hit(s, p.row, c, p, carpet);
    if (own) record_at(s, p.row, p.col).of_add_reason(3);
    return true;
}

bool TiloScreenClear::do_tool_line_col(CellPoint p, bool own) {
    TiloScreen& s = *screen;
    if (!s.is_on_board(p.row, p.col)) return false;
    bool carpet = false;
    for (int r = p.row - 1; r >= 0; --r) line_hit(s, r, p.col, p, carpet);
    carpet = false;
    for (int r = p.row + 1; r < s.row_count; ++r) line_hit(s, r, p.col, p, carpet);
    if (own) record_at(s, p.row, p.col).of_add_reason(3);
    return true;
}

bool TiloScreenClear::do_tool_bomb(CellPoint p, bool big) {
    TiloScreen& s = *screen;
    // A centre off the board still strikes the part of its square that lies on the board.
    const int reach = big ? 2 : 1;
    for (int r = p.row - reach; r <= p.row + reach; ++r) {
        for (int c = p.col - reach; c <= p.col + reach; ++c) {
            if (r != p.row || c != p.col) bomb_hit(s, r, c, p);
        }
    }
    return true;
}

bool TiloScreenClear::do_tool_bomb_little(CellPoint p) {
    TiloScreen& s = *screen;
    bomb_hit(s, p.row, p.col - 1, p);
    bomb_hit(s, p.row, p.col + 1, p);
    bomb_hit(s, p.row + 1, p.col, p);
    bomb_hit(s, p.row - 1, p.col, p);
    return true;
}

bool TiloScreenClear::do_tool_same(ToolNeeding& need) {
    const ToolDoingType kind = need.doing;
    if (kind != 9 && kind != 10 && kind != 11 && kind != 17) return false;
    TiloScreen& s = *screen;
    const bool carpet = has_carpet(s, need.point);
    need.same_aims = s.of_get_same_aims(need.same_color, need.point, need.point);
    for (const CellPoint& p : need.same_aims) {
        TiloCell* k = s.of_cell(p.row, p.col);
        TiloCellClear& rec = record_at(s, p.row, p.col);
        // A locked, oiled or moving-oiled tile is only hit, never converted.
        if (k->lock > 0 || k->oil > 0 || k->moveoil > 0 || kind == 9) {
            rec.of_add_reason(5, need.same_color);
            continue;
        }
        if (kind == 10) {
            k->tool = PRandom::below(2) + 1;
            k->activated = true;
        } else if (kind == 11) {
            if (s.same_bomb_type == 3 || s.same_bomb_type == 2) {
                // Type 3 bombs have had their first blast and go once; type 2 bombs go twice.
                k->tool = 4;
                k->bomb_state = s.same_bomb_type == 3 ? 2 : 1;
                k->activated = true;
            } else {
                rec.of_add_reason(5);
            }
        } else {
            k->tool = 6;
            k->second_blast = true;
            k->activated = true;
        }
        if (carpet) k->footcloth = 1;
    }
    return true;
}

bool TiloScreenClear::do_tool_fish(ToolNeeding& need) {
    const ToolDoingType kind = need.doing;
    if (kind < 13 || kind > 16) return false;
    TiloScreen& s = *screen;
    for (const CellPoint& p : need.fish_aims) {
        if (!s.is_on_board(p.row, p.col)) continue;
        TiloCellClear& rec = record_at(s, p.row, p.col);
        rec.of_add_reason(6);
        // A fish carrying a bomb or a line leaves it on the cell it hits.
        if (kind == 14 || kind == 15) {
            rec.follow_tool = kind;
            rec.follow_point = p;
        }
    }
    return true;
}

bool TiloScreenClear::do_tool_bomb_line(ToolNeeding& need) {
    const CellPoint p = need.point;
    if (need.doing == 7) {
        do_tool_line_row(p, false);
        do_tool_line_row(CellPoint(p.row - 1, p.col), false);
        do_tool_line_row(CellPoint(p.row + 1, p.col), false);
        return true;
    }
    if (need.doing == 8) {
        do_tool_line_col(p, false);
        do_tool_line_col(CellPoint(p.row, p.col - 1), false);
        do_tool_line_col(CellPoint(p.row, p.col + 1), false);
        return true;
    }
    return false;
}
