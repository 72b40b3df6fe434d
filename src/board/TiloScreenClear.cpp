#include "board/TiloScreenClear.h"

#include <utility>

#include "board/TiloBoardSettings.h"
#include "board/TiloCell.h"
#include "board/TiloScreen.h"

namespace {

// The four neighbours in the order every blow visits them: right, left, up, down.
constexpr int kAround[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

// The longest run a board can hold, and room for two crossing runs.
constexpr int kMaxRun = TiloScreen::kMaxRows + TiloScreen::kMaxColumns;

bool is_colour(int s) { return s >= 0 && s <= 7; }

// M at a position, -1 off the matrix.
int value_at(const ColorMatrix& M, int row, int col) {
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= M.size()) return -1;
    const std::vector<int>& line = M[static_cast<size_t>(row)];
    return static_cast<size_t>(col) < line.size() ? line[static_cast<size_t>(col)] : -1;
}

void resize_matrix(ColorMatrix& M, int rows, int cols) {
    M.assign(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(cols), -1));
}

// A run of equal values through a start cell: the start, then the equal cells one way, then the
// equal cells the other way. Appends to out and returns the number appended.
int collect_run(const ColorMatrix& M, int rows, int cols, int row, int col, int dr, int dc,
                CellPoint* out) {
    const int v = value_at(M, row, col);
    int n = 0;
    out[n++] = CellPoint(row, col);
    for (int r = row - dr, c = col - dc; r >= 0 && c >= 0 && r < rows && c < cols &&
                                         value_at(M, r, c) == v;
         r -= dr, c -= dc) {
        out[n++] = CellPoint(r, c);
    }
    for (int r = row + dr, c = col + dc; r >= 0 && c >= 0 && r < rows && c < cols &&
                                         value_at(M, r, c) == v;
         r += dr, c += dc) {
        out[n++] = CellPoint(r, c);
    }
    return n;
}

}  // namespace

TiloScreenClear::TiloScreenClear(int row_count, int column_count, TiloScreen* board,
                                 std::vector<CellPoint> swaps)
    : rows(row_count), cols(column_count), screen(board), swap_history(std::move(swaps)) {
    resize_matrix(pool_, rows, cols);
    resize_matrix(cleared_, rows, cols);
    resize_matrix(carpets_, rows, cols);
    resize_matrix(area_marks_, rows, cols);
    area_points_.reserve(static_cast<size_t>(rows * cols));
}

// ---- marking pass ----

int TiloScreenClear::do_clear_auto() { return do_clear_auto(false); }

int TiloScreenClear::do_clear_auto(bool falling) {
    if (!TiloBoardSettings::shared().auto_clear) return 0;
    do_clear_by_status(falling);
    do_exp_around();
    return screen->of_count_clearing();
}

int TiloScreenClear::do_clear_by_status() { return do_clear_by_status(false); }

void TiloScreenClear::fill_color_matrix(ColorMatrix& M) const {
    for (int r = 0; r < rows; ++r) {
        std::vector<int>& line = M[static_cast<size_t>(r)];
        for (int c = 0; c < cols; ++c) {
            const TiloCell& cell = *screen->cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            line[static_cast<size_t>(c)] = cell.moving ? -1 : cell.of_get_color();
        }
    }
}

int TiloScreenClear::do_clear_by_status(bool falling) {
    TiloScreen& s = *screen;
    ColorMatrix& M = pool_;
    fill_color_matrix(M);

    // A colour bomb waits for the other activated tools: it clears whatever colour is left after
    // them.
    bool other_tool_active = false;
    for (int r = 0; r < rows && !other_tool_active; ++r) {
        for (int c = 0; c < cols; ++c) {
            const TiloCell& k = *s.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (k.symbol >= 0 && k.symbol <= 8 && k.can_clear && k.activated && k.tool >= 1 &&
                k.tool <= 7 && k.tool != 5) {
                other_tool_active = true;
                break;
            }
        }
    }

    int tools_queued = 0;
    int second_blasts = 0;
    int counted = 0;
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            const TiloCell& k = *s.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            TiloCellClear& rec = s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)];
            bool match_test = true;
            if (k.symbol >= 0 && k.symbol <= 8 && k.can_clear) {
                if (tools_queued < 3 && k.activated && !falling) {
                    match_test = false;
                    if (!(k.tool == 5 && other_tool_active)) {
                        rec.of_add_reason(1, k.symbol);
                        ++tools_queued;
                    }
                } else if (k.second_blast && second_blasts <= 99) {
                    match_test = false;
                    rec.of_add_reason(1);
                    ++second_blasts;
                }
            }
            if (match_test) {
                if (k.moveoil < 1 && (k.symbol == 12 || k.symbol == 13) && k.exit) {
                    rec.of_add_reason(1);
                } else if (of_match(M, r, c)) {
                    rec.of_add_reason(1, k.symbol);
                }
            }
            if (rec.reasons.empty()) {
                M[static_cast<size_t>(r)][static_cast<size_t>(c)] = -1;
            } else {
                ++counted;
            }
        }
    }

    // Working copies: the colours to be cleared and the carpets.
    for (int r = 0; r < rows; ++r) {
        const auto R = static_cast<size_t>(r);
        cleared_[R] = M[R];
        for (int c = 0; c < cols; ++c) {
            const auto C = static_cast<size_t>(c);
            const TiloCell& k = *s.cells[R][C];
            carpets_[R][C] = (k.kind == 1 && k.footcloth == 1) ? 1 : 0;
            s.tool_create[R][C] = 0;
            s.tool_area_size[R][C] = 0;
        }
    }

    // Carpet spreads along the matched lines it lies on.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (cleared_[static_cast<size_t>(r)][static_cast<size_t>(c)] == -1) continue;
            if (of_footcolth_by_match(carpets_, cleared_, r, c)) {
                s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)].footcloth = 1;
            }
        }
    }

    // Tools, one kind after the other so the bigger shape wins a shared cell.
    for (int pass = 0; pass < 4; ++pass) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (M[static_cast<size_t>(r)][static_cast<size_t>(c)] == -1) continue;
                switch (pass) {
                    case 0:
                        of_match_combine_same_line(M, r, c, 5);
                        break;
                    case 1:
                        of_match_combine_bomb(M, r, c);
                        break;
                    case 2:
                        of_match_combine_fish(M, r, c);
                        break;
                    default:
                        of_match_combine_same_line(M, r, c, 1);
                        break;
                }
            }
        }
    }

    // The cleared area around each new tool: its size feeds the charge meter, and carpet on any
    // of it covers all of it.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const auto R = static_cast<size_t>(r), C = static_cast<size_t>(c);
            if (s.tool_create[R][C] <= 0) continue;
            const long size =
                PR::of_find_area(cleared_, r, c, area_marks_, rows, cols, area_points_);
            s.tool_area_size[R][C] = static_cast<int>(size);
            bool carpet = false;
            for (const PRPoint& p : area_points_) {
                if (carpets_[static_cast<size_t>(p.x)][static_cast<size_t>(p.y)] == 1) {
                    carpet = true;
                    break;
                }
            }
            if (!carpet) continue;
            for (const PRPoint& p : area_points_) {
                s.cell_clears[static_cast<size_t>(p.x)][static_cast<size_t>(p.y)].footcloth = 1;
            }
        }
    }
    return counted;
}

// ---- matches ----

bool TiloScreenClear::of_match(const ColorMatrix& M, int row, int col) const {
    if (!TiloBoardSettings::shared().auto_match) return false;
    if (row < 0 || col < 0 || row >= rows || col >= cols) return false;
    const int v = value_at(M, row, col);
    if (v == -1) return false;

    int n = 0;
    for (int c = col - 1; c >= 0 && value_at(M, row, c) == v; --c) ++n;
    for (int c = col + 1; c < cols && value_at(M, row, c) == v; ++c) ++n;
    if (n >= 2) return true;
    n = 0;
    for (int r = row - 1; r >= 0 && value_at(M, r, col) == v; --r) ++n;
    for (int r = row + 1; r < rows && value_at(M, r, col) == v; ++r) ++n;
    if (n >= 2) return true;
    return !of_match_box4(M, row, col).empty();
}

std::vector<CellPoint> TiloScreenClear::of_match_box4_left_down(const ColorMatrix& M, int row,
                                                                int col, int color) const {
    if (row < 0 || col < 0 || row + 1 >= rows || col + 1 >= cols) return {};
    if (value_at(M, row, col) != color || value_at(M, row + 1, col) != color ||
        value_at(M, row + 1, col + 1) != color || value_at(M, row, col + 1) != color) {
        return {};
    }
    return {CellPoint(row, col), CellPoint(row + 1, col), CellPoint(row + 1, col + 1),
            CellPoint(row, col + 1)};
}

std::vector<CellPoint> TiloScreenClear::of_match_box4(const ColorMatrix& M, int row,
                                                      int col) const {
    if (row < 0 || col < 0 || row >= rows || col >= cols) return {};
    const int v = value_at(M, row, col);
    if (v == -1) return {};
    // The cell as bottom-left, bottom-right, top-left, top-right corner.
    const int corners[4][2] = {{row, col}, {row, col - 1}, {row - 1, col}, {row - 1, col - 1}};
    for (const auto& corner : corners) {
        std::vector<CellPoint> square = of_match_box4_left_down(M, corner[0], corner[1], v);
        if (!square.empty()) return square;
    }
    return {};
}

int TiloScreenClear::swap_age(const CellPoint& p) const {
    for (size_t i = swap_history.size(); i-- > 0;) {
        if (swap_history[i] == p) return static_cast<int>(i);
    }
    return -1;
}

void TiloScreenClear::of_set_combine_position(CellPoint& current, CellPoint& candidate) const {
    const TiloCell* k = screen->of_cell(candidate.row, candidate.col);
    if (k == nullptr || k->of_get_tool() >= 1) return;
    if (current.is_valid() && swap_age(current) > swap_age(candidate)) return;
    current = candidate;
}

void TiloScreenClear::of_match_combine_set_source_pos(const std::vector<CellPoint>& cells,
                                                      CellPoint& target) {
    for (const CellPoint& p : cells) {
        if (!screen->is_on_board(p.row, p.col)) continue;
        screen->tool_source[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)] = target;
    }
}

void TiloScreenClear::place_run_tool(ColorMatrix& M, const CellPoint* run, int n, int tool_code) {
    CellPoint choice;
    int choice_age = -1;
    for (int i = 0; i < n; ++i) {
        const CellPoint& p = run[i];
        M[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)] = -1;
        // The tool lands on the run cell swapped most recently, else on the last one without a
        // tool; a cell holding a tool keeps it.
        if (screen->cells[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)]->of_get_tool() >=
            1) {
            continue;
        }
        const int age = swap_age(p);
        if (choice.is_valid() && choice_age > age) continue;
        choice = p;
        choice_age = age;
    }
    if (!choice.is_valid()) return;
    screen->tool_create[static_cast<size_t>(choice.row)][static_cast<size_t>(choice.col)] =
        tool_code;
    for (int i = 0; i < n; ++i) {
        screen->tool_source[static_cast<size_t>(run[i].row)][static_cast<size_t>(run[i].col)] =
            choice;
    }
}

bool TiloScreenClear::of_match_combine_same_line(ColorMatrix& M, int row, int col, int need) {
    if (row < 0 || col < 0 || row >= rows || col >= cols || value_at(M, row, col) == -1) {
        return false;
    }
    const int length = need == 5 ? 5 : 4;
    CellPoint run[kMaxRun];

    int n = collect_run(M, rows, cols, row, col, 0, 1, run);
    if (n >= length) {
        // A horizontal four makes a column line.
        place_run_tool(M, run, n, need == 5 ? 5 : 2);
        return true;
    }
    n = collect_run(M, rows, cols, row, col, 1, 0, run);
    if (n >= length) {
        place_run_tool(M, run, n, need == 5 ? 5 : 1);
        return true;
    }
    return false;
}

bool TiloScreenClear::of_match_combine_bomb(ColorMatrix& M, int row, int col) {
    if (row < 0 || col < 0 || row >= rows || col >= cols || value_at(M, row, col) == -1) {
        return false;
    }
    CellPoint across[kMaxRun];
    CellPoint down[kMaxRun];
    const int n = collect_run(M, rows, cols, row, col, 0, 1, across);
    if (n < 3) return false;
    for (int i = 0; i < n; ++i) {
        const CellPoint x = across[i];
        const int m = collect_run(M, rows, cols, x.row, x.col, 1, 0, down);
        if (m < 3) continue;
        // The bomb goes on the crossing cell, whatever it holds.
        for (int j = 0; j < n; ++j) {
            M[static_cast<size_t>(across[j].row)][static_cast<size_t>(across[j].col)] = -1;
            screen->tool_source[static_cast<size_t>(across[j].row)]
                               [static_cast<size_t>(across[j].col)] = x;
        }
        for (int j = 0; j < m; ++j) {
            M[static_cast<size_t>(down[j].row)][static_cast<size_t>(down[j].col)] = -1;
            screen->tool_source[static_cast<size_t>(down[j].row)]
                               [static_cast<size_t>(down[j].col)] = x;
        }
        screen->tool_create[static_cast<size_t>(x.row)][static_cast<size_t>(x.col)] = 4;
        return true;
    }
    return false;
}

bool TiloScreenClear::of_match_combine_fish(ColorMatrix& M, int row, int col) {
    const std::vector<CellPoint> square = of_match_box4(M, row, col);
    if (square.size() != 4) return false;
    place_run_tool(M, square.data(), 4, 6);
    return true;
}

bool TiloScreenClear::of_have_matched() {
    ColorMatrix& M = pool_;
    fill_color_matrix(M);
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            const TiloCell& k = *screen->cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            // The marking pass leaves a fruit under moving oil on its exit: asking about it here
            // too keeps the fall from running passes that clear nothing.
            if (k.is_goods() && k.exit && k.moveoil < 1) return true;
            if (of_match(M, r, c)) return true;
        }
    }
    return false;
}

bool TiloScreenClear::of_footcolth_by_match(const ColorMatrix& carpets, const ColorMatrix& colours,
                                            int row, int col) const {
    if (row < 0 || col < 0 || row >= rows || col >= cols) return false;
    const int v = value_at(colours, row, col);
    if (v == -1) return false;
    for (const auto& d : kAround) {
        for (int r = row + d[0], c = col + d[1];
             r >= 0 && c >= 0 && r < rows && c < cols && value_at(colours, r, c) == v;
             r += d[0], c += d[1]) {
            if (value_at(carpets, r, c) == 1) return true;
        }
    }
    return false;
}

// ---- neighbour blows and resets ----

void TiloScreenClear::blow(int row, int col, ClearReason reason, const TiloCellClear& source) {
    TiloCellClear& to = screen->cell_clears[static_cast<size_t>(row)][static_cast<size_t>(col)];
    to.of_add_reason(reason);
    // A blow plays with the clear that caused it.
    if (source.effect_time > 0.0001f &&
        (to.effect_time < 0.0001f || to.effect_time > source.effect_time)) {
        to.effect_time = source.effect_time;
    }
}

bool TiloScreenClear::do_exp_around() {
    TiloScreen& s = *screen;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            TiloCellClear& rec = s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (rec.reasons.empty()) continue;
            const TiloCell& k = *s.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (k.kind != 1 || k.symbol < 0 || k.symbol > 8 || k.wind > 0) continue;
            const ClearReason sym = k.of_get_clear_symbol_reason(rec);
            const ClearReason lock = k.of_get_clear_lock_reason(rec);
            if (sym == 1 || sym == 5) {
                do_exp_around_stone(r, c, rec);
                do_exp_around_move_stone(r, c, rec);
            }
            if (sym == 1 || sym == 3 || sym == 4 || sym == 5 || lock == 1 || lock == 4) {
                do_exp_around_chocolate(r, c, rec);
                do_exp_around_oil(r, c, rec);
            }
        }
    }
    return true;
}

bool TiloScreenClear::do_exp_around_stone(int row, int col, TiloCellClear& record) {
    for (const auto& d : kAround) {
        const int r = row + d[0], c = col + d[1];
        const TiloCell* k = screen->of_cell(r, c);
        if (k == nullptr || k->kind != 1 || k->symbol != 9 || k->hits <= 0) continue;
        const int sub = k->subtype;
        if (sub == 0) {
            // A coloured stone breaks only beside a clear of its colour.
            if (!is_colour(k->stone_color) || record.of_has_symbol(k->stone_color)) {
                blow(r, c, 1, record);
            }
        } else if (sub >= 20 && sub <= 23) {
            blow(r, c, 2, record);
        } else if (sub == 60) {
            if (k->hits == 1) blow(r, c, 1, record);
        } else if (sub == 40 || sub == 80) {
            continue;
        } else if (sub == 100 && k->bigstone_type >= 1) {
            // Every part passes its blows to the big stone's anchor, which holds the hits.
            if (screen->is_on_board(k->bigstone_row, k->bigstone_col)) {
                blow(k->bigstone_row, k->bigstone_col, 1, record);
            }
        } else {
            blow(r, c, 1, record);
        }
    }
    return true;
}

bool TiloScreenClear::do_exp_around_move_stone(int row, int col, TiloCellClear& record) {
    const TiloCell* source = screen->of_cell(row, col);
    const bool source_tool = source != nullptr && source->tool >= 1 && source->tool <= 7;
    for (const auto& d : kAround) {
        const int r = row + d[0], c = col + d[1];
        TiloCell* k = screen->of_cell(r, c);
        if (k == nullptr || k->kind != 1 || k->symbol != 11 || k->move_hits <= 0) continue;
        if (k->move_type != 0 && k->move_type != 2 && k->move_type != 4) continue;
        if (k->move_type == 4) {
            if (k->move_hits == 2) {
                // An empty bottle fills from a matched tile, not from a tool going off.
                if (source_tool) continue;
                if (k->bottle_color == -1) {
                    int colour = -1;
                    for (int v : record.symbols) {
                        if (v == k->bottle_color) break;
                        if (v >= 0) colour = v;
                    }
                    k->bottle_color = colour;
                }
            } else if (k->move_hits == 1) {
                if (!record.of_has_symbol(k->bottle_color)) continue;
            }
        }
        blow(r, c, 1, record);
    }
    return true;
}

bool TiloScreenClear::do_exp_around_chocolate(int row, int col, TiloCellClear& record) {
    for (const auto& d : kAround) {
        const int r = row + d[0], c = col + d[1];
        const TiloCell* k = screen->of_cell(r, c);
        if (k == nullptr || k->kind != 1 || k->symbol != 10 || k->chocolate <= 0) continue;
        blow(r, c, 1, record);
    }
    return true;
}

bool TiloScreenClear::do_exp_around_oil(int row, int col, TiloCellClear& record) {
    for (const auto& d : kAround) {
        const int r = row + d[0], c = col + d[1];
        const TiloCell* k = screen->of_cell(r, c);
        if (k == nullptr || k->kind != 1 || k->oil <= 0) continue;
        if (!screen->cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)].reasons.empty()) {
            continue;
        }
        blow(r, c, 1, record);
    }
    return true;
}

bool TiloScreenClear::do_exp_around_cake(int row, int col, TiloCellClear& record) {
    for (const auto& d : kAround) {
        const int r = row + d[0], c = col + d[1];
        const TiloCell* k = screen->of_cell(r, c);
        if (k == nullptr || k->kind != 1 || k->symbol != 11 || k->move_hits <= 0) continue;
        blow(r, c, 1, record);
    }
    return true;
}

bool TiloScreenClear::do_clear_wind() {
    for (auto& line : screen->cells) {
        for (auto& k : line) {
            if (k->wind == 1) k->wind = 0;
        }
    }
    return true;
}

void TiloScreenClear::do_clear_cell_by_magic(int row, int col, bool group_part, bool with_fruit) {
    TiloCell* k = screen->of_cell(row, col);
    if (k == nullptr || k->kind != 1 || k->wind > 0) return;
    if (!with_fruit && (k->symbol == 12 || k->symbol == 13) && k->moveoil < 1) return;
    TiloCellClear& rec = screen->cell_clears[static_cast<size_t>(row)][static_cast<size_t>(col)];
    rec.of_add_reason(group_part && k->is_stone_20_23() ? 2 : 1);
}

void TiloScreenClear::do_remove_clear_and_combine_status() {
    TiloScreen& s = *screen;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const auto R = static_cast<size_t>(r), C = static_cast<size_t>(c);
            s.cell_clears[R][C].reset();
            s.tool_create[R][C] = 0;
            s.tool_source[R][C] = CellPoint();
            s.tool_area_size[R][C] = 0;
        }
    }
}
