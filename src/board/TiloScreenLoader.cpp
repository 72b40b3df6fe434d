/*
 * Turns the text sections of a level into the starting state of a board. Most methods parse one
 * section into rows and columns and write straight into the cells; of_load_data_new fills the grid
 * of code lists passed to it instead. Row 0 is the bottom row. The order of calls matters, because
 * later writes win and many methods test what a cell already holds: the place map has to come
 * first, then symbols and tools, and after them the grids that put stones on chosen places. Lines
 * or tokens that don't fit are mostly skipped without any report.
 */
#include "board/TiloScreenLoader.h"

#include <algorithm>
#include <cctype>

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "foundation/PF.h"
#include "foundation/PRandom.h"

namespace {

// The fields of one line of a coordinate section, each its leading number.
std::vector<int> numbers_of(const std::vector<std::string>& fields) {
    std::vector<int> n;
    n.reserve(fields.size());
    for (const std::string& f : fields) n.push_back(PF::to_int(f));
    return n;
}

// The lines of a coordinate section worth reading: sections under 3 characters are absent, lines
// under 3 characters are skipped.
std::vector<std::string> section_lines(const std::string& text) {
    // The shortest useful line is a pair such as "0,0", three characters long, so neither limit
    // drops a readable line.
    std::vector<std::string> out;
    if (text.size() < 3) return out;
    for (std::string& line : PF::spilt(text, "\n")) {
        if (line.size() >= 3) out.push_back(std::move(line));
    }
    return out;
}

// A playable place that is no part of a 2x2 group: where the placing grids may put a stone.
bool can_place(const TiloCell* c) {
    // Depends on load_d_symbol having run, since that is where the groups get their subtypes. A
    // stone put on one quarter of a group would leave the other three parts pointing at a group
    // that is no longer whole.
    return c->kind == 1 && !c->is_stone_10_13() && !c->is_stone_20_23();
}

// The "no letter" mark has to lie outside the codes themselves; -1 would not do, because "z"
// stands for it.
constexpr int kNoLetter = 0x7fffffff;

// Single letters of the symbol grid and the codes they stand for; "l", "r", "s", "t", "u" and
// "v" stand for nothing.
int letter_code(char letter) {
    // The cast keeps a negative char away from tolower, where it would be undefined behaviour.
    // Case makes no difference: "C" and "c" both give 903, which load_d_symbol reads as a stone
    // with 3 hits.
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'a':
            return 901;
        case 'b':
            return 902;
        case 'c':
            return 903;
        case 'd':
            return 904;
        case 'e':
            return 905;
        case 'f':
            return 910;
        case 'g':
            return 921;
        case 'm':
            return 931;
        case 'h':
            return 1001;
        case 'i':
            return 1002;
        case 'j':
            return 1101;
        case 'k':
            return 1102;
        case 'n':
            return 1120;
        case 'o':
            return 1103;
        case 'p':
            return 1104;
        case 'q':
            return 1105;
        case 'w':
            return 1140;
        case 'x':
            return 12;
        case 'y':
            return 13;
        case 'z':
            return -1;
        default:
            return kNoLetter;
    }
}

// Rows x columns of the jelly bear a token asks for; false for a token that makes no bear.
bool bear_size(const std::string& token, int& rows, int& cols) {
    // The letters a to d give areas twice as wide as high, h to k twice as high as wide, and u to
    // w squares of 1 to 3. On false, rows and cols keep what the caller put there.
    if (token.size() != 1) return false;
    const char t = static_cast<char>(std::tolower(static_cast<unsigned char>(token[0])));
    switch (t) {
        case 'a':
            rows = 1;
            cols = 2;
            return true;
        case 'b':
            rows = 2;
            cols = 4;
            return true;
        case 'c':
            rows = 3;
            cols = 6;
            return true;
        case 'd':
            rows = 4;
            cols = 8;
            return true;
        case 'h':
            rows = 2;
            cols = 1;
            return true;
        case 'i':
            rows = 4;
            cols = 2;
            return true;
        case 'j':
            rows = 6;
            cols = 3;
            return true;
        case 'k':
            rows = 8;
            cols = 4;
            return true;
        case 'u':
            rows = 1;
            cols = 1;
            return true;
        case 'v':
            rows = 2;
            cols = 2;
            return true;
        case 'w':
            rows = 3;
            cols = 3;
            return true;
        default:
            // Digits carry on the squares where "w" stops: "5" gives 5 x 5. The digits 1 to 3 make
            // no bear, as u, v and w cover those sizes.
            if (t >= '4' && t <= '9') {
                rows = cols = t - '0';
                return true;
            }
            return false;
    }
}

}  // namespace

// The loader keeps a plain pointer and never frees the board, so the board has to outlive it and
// have at least the given rows and columns.
TiloScreenLoader::TiloScreenLoader(int rows, int columns, TiloScreen* screen)
    : row_count(rows), column_count(columns), board(screen) {}

bool TiloScreenLoader::on_board(int row, int col) const {
    return row >= 0 && row < row_count && col >= 0 && col < column_count;
}

// Null means off the board. Loops over row_count and column_count use the result unchecked;
// positions read from text must be tested first.
TiloCell* TiloScreenLoader::cell(int row, int col) const {
    return on_board(row, col) ? board->of_cell(row, col) : nullptr;
}

template <typename Fn>
void TiloScreenLoader::each_char_int(const std::string& text, size_t min_length, Fn fn) {
    // A text below min_length leaves the field as it is in every cell. With min_length 0 even an
    // empty text is parsed, and the field is written in all cells.
    if (text.size() < min_length) return;
    const auto m = PF::parse_matrix(text, "", row_count, column_count, 0);
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) fn(*cell(r, c), m[r][c]);
    }
}

// ---- place grids and lists ----

void TiloScreenLoader::load_s_map(std::string text) {
    each_char_int(text, 0, [](TiloCell& c, int v) { c.kind = v; });
    // Empty rows at the top lower the top row; it stays on the row just above the highest row that
    // holds a playable place.
    for (int r = row_count - 1; r >= 0; --r) {
        // With 9 rows of which 7 and 8 hold no playable place, top_row becomes 8, then 7, and the
        // walk stops at row 6. If row 8 has a playable place, top_row is not touched.
        bool playable = false;
        for (int c = 0; c < column_count && !playable; ++c) playable = cell(r, c)->kind == 1;
        if (playable) break;
        board->top_row = r;
    }
}

void TiloScreenLoader::load_s_map_top_half(std::string text) {
    // Parsed as a single row; map_top_half must already have column_count entries, as they are
    // assigned and not appended.
    const auto m = PF::parse_matrix(text, "", 1, column_count, 0);
    for (int c = 0; c < column_count; ++c) board->map_top_half[c] = m[0][c];
}

void TiloScreenLoader::load_s_jelly(std::string text) {
    each_char_int(text, 0, [](TiloCell& c, int v) { c.jelly = v; });
}

void TiloScreenLoader::load_s_new(std::string text) {
    // Without a section every column gets a plain generator in its top row, so tiles can enter
    // everywhere.
    if (text.size() < 3) {
        for (int c = 0; c < column_count; ++c) {
            TiloCell* g = cell(row_count - 1, c);
            g->generator = true;
            g->new_type = 0;
            g->new_n1 = 1;
        }
        return;
    }
    for (const std::string& line : section_lines(text)) {
        const std::vector<std::string> f = PF::spilt(line, ",");
        // A line is either a bare "row,col" pair, which only switches the generator on, or a full
        // one of at least seven fields. Lengths of 3 to 6 are dropped whole.
        if (f.size() != 2 && f.size() < 7) continue;
        const std::vector<int> n = numbers_of(f);
        TiloCell* g = cell(n[0], n[1]);
        if (g == nullptr) continue;
        g->generator = true;
        if (f.size() >= 7) {
            // The fourth field is not read. Ranges are the cell normalisation's business.
            g->new_type = std::max(n[2], 0);
            g->new_type2 = n[4];
            g->new_n1 = n[5];
            // The flag is compared as text: only the exact word "true" sets it, and a 1 counts as
            // false.
            g->new_by_moves = f[6] == "true";
        }
    }
}

void TiloScreenLoader::load_s_from(std::string text) {
    if (text.size() < 3) return;
    // Makes "8,2:3,5" read as the four fields 8,2,3,5, so source and target may be parted by
    // either sign.
    PF::replaceall(text, ":", ",");
    for (const std::string& line : section_lines(text)) {
        const std::vector<std::string> f = PF::spilt(line, ",");
        if (f.size() < 4) continue;
        const std::vector<int> n = numbers_of(f);
        const CellPoint a(n[0], n[1]);
        const CellPoint b(n[2], n[3]);
        if (!on_board(a.row, a.col) || !on_board(b.row, b.col) || a == b) continue;
        TiloCell* from = cell(a.row, a.col);
        TiloCell* to = cell(b.row, b.col);
        if (from->kind != 1 || to->kind != 1) continue;
        // A link is stored at both ends, and the two ends must stay in step. The lists allow one
        // source several targets and one target several sources.
        from->portal_to.push_back(b);
        from->portal_source = true;
        to->portal_from.push_back(a);
        to->portal_target = true;
    }
}

void TiloScreenLoader::load_s_exit(std::string text) {
    // The default exits are the whole bottom row. A section that is present but holds no valid
    // pair leaves the board without exits.
    if (text.size() < 3) {
        for (int c = 0; c < column_count; ++c) cell(0, c)->exit = true;
        return;
    }
    for (const std::string& line : section_lines(text)) {
        const std::vector<int> n = numbers_of(PF::spilt(line, ","));
        if (n.size() < 2) continue;
        if (on_board(n[0], n[1])) cell(n[0], n[1])->exit = true;
    }
}

void TiloScreenLoader::load_s_bar(std::string text) {
    for (const std::string& line : section_lines(text)) {
        const std::vector<int> n = numbers_of(PF::spilt(line, ","));
        if (n.size() < 4) continue;
        const int r1 = n[0], c1 = n[1], r2 = n[2], c2 = n[3];
        if (!on_board(r1, c1) || !on_board(r2, c2)) continue;
        // A wall can only lie between two places that share a side. This also rules out a pair
        // made of the same place twice, so the final else below is certain to mean r2 < r1.
        const bool row_pair = r1 == r2 && (c2 - c1 == 1 || c1 - c2 == 1);
        const bool col_pair = c1 == c2 && (r2 - r1 == 1 || r1 - r2 == 1);
        if (!row_pair && !col_pair) continue;
        TiloCell* a = cell(r1, c1);
        TiloCell* b = cell(r2, c2);
        if (a->kind != 1 || b->kind != 1) continue;
        // Both sides of the wall are written, because of_exists_bar looks at the first cell of a
        // swap only. "2,3,3,3" sets wall_up on (2,3) and wall_down on (3,3); a wall on one side
        // alone would block the swap in one direction and allow it in the other.
        if (c2 > c1) {
            a->wall_right = true;
            b->wall_left = true;
        } else if (c2 < c1) {
            a->wall_left = true;
            b->wall_right = true;
        } else if (r2 > r1) {
            a->wall_up = true;
            b->wall_down = true;
        } else {
            a->wall_down = true;
            b->wall_up = true;
        }
    }
}

void TiloScreenLoader::load_s_road(std::string text) {
    for (const std::string& line : section_lines(text)) {
        const std::vector<int> n = numbers_of(PF::spilt(line, ","));
        if (n.size() < 4) continue;
        std::vector<CellPoint> path;
        // The numbers are taken two by two, so an odd last one is ignored. A point off the board
        // is left out and its neighbours in the list become adjacent on the path.
        for (size_t i = 0; i + 1 < n.size(); i += 2) {
            if (on_board(n[i], n[i + 1])) path.emplace_back(n[i], n[i + 1]);
        }
        if (path.size() < 2) continue;
        for (const CellPoint& p : path) cell(p.row, p.col)->road = true;
        board->roads.push_back(std::move(path));
    }
}

void TiloScreenLoader::load_s_covering(std::string text) {
    for (const std::string& line : section_lines(text)) {
        if (line.size() < 7) continue;
        const std::vector<int> n = numbers_of(PF::spilt(line, ","));
        if (n.size() < 6) continue;
        const int r = n[0], c = n[1];
        if (!on_board(r, c)) continue;
        // Stored fields stay in the ranges of a formatted cell, and the area on the board.
        const int h = std::min(std::max(n[2], 0), row_count - r);
        // The size is cut to what is left from the anchor: width 5 at column 7 of 9 gives min(5,
        // 2) = 2. A negative size becomes 0. The loops below rely on this to stay on the board.
        const int w = std::min(std::max(n[3], 0), column_count - c);
        const int kind = std::min(std::max(n[4], 0), 7);
        const int need = std::min(std::max(n[5], 0), 300);
        // If either side is 0, the covering still takes its own single cell.
        const int rows = (h >= 1 && w >= 1) ? h : 1;
        const int cols = (h >= 1 && w >= 1) ? w : 1;

        // A covering over part of another could never lift (its anchor would be lost): skip it.
        bool overlaps = false;
        // Each covered cell has covering set to 1, so one look per cell finds an earlier area. Of
        // two overlapping coverings the one listed first stays.
        for (int y = r; y < r + rows && !overlaps; ++y) {
            for (int x = c; x < c + cols && !overlaps; ++x) overlaps = cell(y, x)->covering != 0;
        }
        if (overlaps) continue;

        for (int y = r; y < r + rows; ++y) {
            for (int x = c; x < c + cols; ++x) {
                TiloCell* k = cell(y, x);
                // Must run while k still holds the tile loaded before, because the lines below
                // replace its symbol, subtype and hits. For the same reason the symbols have to be
                // loaded before this section.
                TiloCell::of_copy_dynamic(k, board->of_cell_under(y, x));
                k->covering = 1;
                // Exactly one cell of the area is the anchor. The others find it through
                // covering_row and covering_col, since size, kind and need are stored there only.
                k->covering_anchor = (y == r && x == c) ? 1 : 0;
                k->covering_row = r;
                k->covering_col = c;
                k->symbol = 9;
                k->subtype = 80;
                k->hits = 1;
            }
        }
        TiloCell* anchor = cell(r, c);
        // The clamped h and w are stored, not rows and cols, so a single-cell covering may carry a
        // size of 0 here.
        anchor->covering_height = h;
        anchor->covering_width = w;
        anchor->covering_kind = kind;
        anchor->covering_need = need;
    }
}

void TiloScreenLoader::load_s_lotus(std::string text) {
    if (text.size() < 3) return;
    const auto m = PF::parse_matrix_string(text, "", row_count, column_count, "0");
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            TiloCell* k = cell(r, c);
            const int v = PF::to_int(m[r][c]);
            // Accepts 1 or 2, which becomes the hits; any other number leaves the cell as it was.
            if (!can_place(k) || v < 1 || v > 2) continue;
            k->symbol = 9;
            k->subtype = 90;
            k->lotus_touched = 0;
            k->hits = v;
            k->stone_color = -1;
            k->tool = 0;
        }
    }
}

// ---- tile grids ----

void TiloScreenLoader::load_d_symbol(std::string text) {
    const auto m = PF::parse_matrix_string(text, ",", row_count, column_count, "*");
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const std::string& token = m[r][c];
            if (token == "*") continue;
            TiloCell* k = cell(r, c);
            int v;
            // Letters are only a short form: "a" and "901" end in the same branch below. Longer
            // tokens, and letters without a code, are read as numbers.
            if (token.size() == 1 && std::isalpha(static_cast<unsigned char>(token[0])) &&
                letter_code(token[0]) != kNoLetter) {
                v = letter_code(token[0]);
            } else {
                v = PF::to_int(token);
            }
            // Set when a code has no meaning or no room. The cell then ends with a random symbol
            // instead of the one its range assigned first.
            bool random_colour = false;
            // Takes negative values too, so the -1 of "z" is stored as the symbol itself.
            if (v <= 99) {
                k->symbol = v;
                k->move_hits = 1;
                if (v == 9) {
                    k->subtype = 0;
                    k->hits = 1;
                }
                if (v == 10) k->chocolate = 1;
            } else if (v >= 900 && v <= 999) {
                // The last two digits choose the stone: 903 gives u = 3, a subtype 0 stone with 3
                // hits, and 910 gives subtype 1 with 1 hit.
                const int u = v % 100;
                // A group grows one row up and one column to the right from here, so its code
                // needs both. In the top row or the last column, 921 and 931 turn into a random
                // symbol.
                const bool room = r < row_count - 1 && c < column_count - 1;
                k->symbol = 9;
                if (u >= 1 && u <= 5) {
                    k->subtype = 0;
                    k->hits = u;
                } else if (u == 10) {
                    k->subtype = 1;
                    k->hits = 1;
                } else if (u == 21 && room) {
                    k->subtype = 10;
                    k->hits = 3;
                } else if (u == 31 && room) {
                    k->subtype = 20;
                    k->hits = 6;
                } else {
                    random_colour = true;
                }
            } else if (v >= 1000 && v <= 1099) {
                const int u = v % 100;
                if (u == 1 || u == 2) {
                    k->symbol = 10;
                    k->chocolate = u;
                } else {
                    random_colour = true;
                }
            } else if (v >= 1100 && v <= 1199) {
                // Same scheme for moving obstacles: 1103 gives move_type 0 with 3 move_hits, 1120
                // gives move_type 1 with 1, and 1140 gives move_type 4 with 2.
                const int u = v % 100;
                if (u == 40) {
                    k->symbol = 11;
                    k->move_hits = 2;
                    k->move_type = 4;
                    k->bottle_color = -1;
                } else if (u == 20) {
                    k->symbol = 11;
                    k->move_hits = 1;
                    k->move_type = 1;
                } else if (u >= 1 && u <= 5) {
                    k->symbol = 11;
                    k->move_hits = u;
                    k->move_type = 0;
                } else {
                    random_colour = true;
                }
            } else {
                random_colour = true;
            }
            // Only the symbol changes: a failed stone code keeps no stone fields of its own.
            if (random_colour) k->symbol = board->of_get_rand_symbol(r, c);
        }
    }
    // Random cells last, so each sees every fixed symbol and the random ones chosen before it.
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            if (m[r][c] == "*") cell(r, c)->symbol = board->of_get_rand_symbol(r, c);
        }
    }
    // 2x2 groups: the anchor is the bottom-left part; the other three parts follow it.
    for (int r = 0; r + 1 < row_count; ++r) {
        for (int c = 0; c + 1 < column_count; ++c) {
            // The three parts lie later in this scan than their anchor and get subtypes other than
            // 10 and 20. An anchor code standing inside a group already laid out is therefore
            // overwritten before the scan reaches it.
            const TiloCell* a = cell(r, c);
            if (a->symbol != 9 || (a->subtype != 10 && a->subtype != 20)) continue;
            const int base = a->subtype;
            // Must equal the hits the anchor received from its code, 3 or 6, so that all four
            // parts start alike.
            const int hits = base == 10 ? 3 : 6;
            const struct { int dr, dc, part; } parts[] = {{1, 0, 1}, {1, 1, 2}, {0, 1, 3}};
            for (const auto& p : parts) {
                TiloCell* k = cell(r + p.dr, c + p.dc);
                k->symbol = 9;
                // For base 20 the cell above the anchor becomes 21, the diagonal one 22 and the
                // right one 23.
                k->subtype = base + p.part;
                k->hits = hits;
            }
        }
    }
}

void TiloScreenLoader::load_d_tool(std::string text) {
    if (text.size() < 10) return;
    const auto m = PF::parse_matrix(text, ",", row_count, column_count, 0);
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            TiloCell* k = cell(r, c);
            // Writes every cell, zeros included, and so wipes tools set earlier. Timers and the
            // placing grids have to be loaded afterwards.
            k->tool = m[r][c];
            // State 1 marks a bomb that has not blasted yet. In any other state swap_tool counts
            // it as no tool, and swapping it would make no combination.
            if (m[r][c] == 4) k->bomb_state = 1;
        }
    }
}

void TiloScreenLoader::load_d_bomb_timer(std::string text) {
    if (text.size() < 10) return;
    const auto m = PF::parse_matrix(text, ",", row_count, column_count, 0);
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            // Only positive numbers act, so cells without a timer keep the tool load_d_tool gave
            // them.
            if (m[r][c] <= 0) continue;
            TiloCell* k = cell(r, c);
            k->tool = 10;
            k->timer = m[r][c];
            k->timer_fresh = false;
        }
    }
}

void TiloScreenLoader::load_d_color2(std::string text) {
    if (text.size() < 10) return;
    const auto m = PF::parse_matrix_string(text, ",", row_count, column_count, "-1");
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            TiloCell* k = cell(r, c);
            if (m[r][c] == "*") {
                int colour = board->of_get_rand_symbol(r, c);
                // Keeps the second colour different from the cell's symbol by stepping down one,
                // with 0 wrapping to the last colour. With 6 colours, a draw of 3 on symbol 3
                // gives 2, and a draw of 0 on symbol 0 gives 5. This needs the symbols to be final
                // already.
                if (colour == k->symbol) colour = colour > 0 ? colour - 1 : board->color_count - 1;
                k->color2 = colour;
            } else {
                k->color2 = PF::to_int(m[r][c]);
            }
        }
    }
}

void TiloScreenLoader::load_d_lock(std::string text) {
    each_char_int(text, 10, [](TiloCell& c, int v) { c.lock = v; });
}

void TiloScreenLoader::load_d_oil(std::string text) {
    each_char_int(text, 10, [](TiloCell& c, int v) { c.oil = v; });
}

void TiloScreenLoader::load_d_coin(std::string text) {
    each_char_int(text, 10, [](TiloCell& c, int v) { c.coin = v; });
}

void TiloScreenLoader::load_d_wind(std::string text) {
    each_char_int(text, 10, [](TiloCell& c, int v) { c.wind = v; });
}

void TiloScreenLoader::load_d_moveoil(std::string text) {
    each_char_int(text, 10, [](TiloCell& c, int v) { c.moveoil = v; });
}

void TiloScreenLoader::load_d_havechocolate(std::string text) {
    each_char_int(text, 10, [](TiloCell& c, int v) { c.havechocolate = v; });
}

void TiloScreenLoader::load_d_havetool(std::string text) {
    each_char_int(text, 10, [](TiloCell& c, int v) { c.havetool = v; });
}

void TiloScreenLoader::load_d_haveobstacle(std::string text) {
    if (text.size() < 10) return;
    const auto m = PF::parse_matrix_string(text, "", row_count, column_count, "0");
    for (int r = 0; r < row_count; ++r) {
        // Kept as the text token, unlike the number grids around it.
        for (int c = 0; c < column_count; ++c) cell(r, c)->haveobstacle = m[r][c];
    }
}

void TiloScreenLoader::load_d_collect(std::string text) {
    each_char_int(text, 10, [](TiloCell& c, int v) { c.collect = v; });
}

void TiloScreenLoader::load_d_footcloth(std::string text) {
    each_char_int(text, 0, [](TiloCell& c, int v) { c.footcloth = v; });
}

void TiloScreenLoader::load_d_bigstone(std::string text) {
    if (text.size() < 10) return;
    const auto m = PF::parse_matrix(text, "", row_count, column_count, 0);
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const int v = m[r][c];
            if (v < 1 || v > 8) continue;
            // Types 1 to 4 cover 2 x 2 cells, types 5 to 8 cover 3 x 3.
            const int s = v <= 4 ? 2 : 3;
            // The bounds are tested first because the loops use cell() unchecked and stop as soon
            // as fits is false. Type 6 at row 7 of 9 fails at once, as 7 + 3 is 10.
            bool fits = r + s <= row_count && c + s <= column_count;
            for (int y = r; y < r + s && fits; ++y) {
                for (int x = c; x < c + s && fits; ++x) {
                    const TiloCell* k = cell(y, x);
                    // Subtype 100 is what an earlier big stone left on its cells, so of two
                    // overlapping ones the first in the scan stays and the second is dropped
                    // whole.
                    fits = k->kind == 1 && !k->is_stone_10_13() && !k->is_stone_20_23() &&
                           !(k->symbol == 9 && k->subtype == 100);
                }
            }
            if (!fits) continue;
            for (int y = r; y < r + s; ++y) {
                for (int x = c; x < c + s; ++x) {
                    TiloCell* k = cell(y, x);
                    k->symbol = 9;
                    k->subtype = 100;
                    k->hits = 1;
                    k->bigstone_type = v;
                    k->bigstone_height = s;
                    k->bigstone_width = s;
                    k->bigstone_row = r;
                    k->bigstone_col = c;
                    // Cleared on the whole area first; the anchor's flag is set once the loops are
                    // done. The other parts reach the anchor through bigstone_row and
                    // bigstone_col.
                    k->bigstone_anchor = 0;
                }
            }
            cell(r, c)->bigstone_anchor = 1;
            // The count for the whole stone sits on the anchor alone: 9 for the small size, 16 for
            // the large one.
            cell(r, c)->bigstone_hits = s == 2 ? 9 : 16;
        }
    }
}

// ---- placing grids ----

void TiloScreenLoader::load_d_jelly_bear(std::string text, std::string auto_move) {
    if (text.size() < 3) return;
    const auto m = PF::parse_matrix_string(text, "", row_count, column_count, "-1");
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            TiloCell* k = cell(r, c);
            int rows = 0, cols = 0;
            // This pass only notes which bears are asked for. Whether they fit is decided below,
            // once the free jelly is known.
            if (k->kind != 1 || !bear_size(m[r][c], rows, cols)) continue;
            k->bear = 1;
            k->bear_height = rows;
            k->bear_width = cols;
        }
    }

    // A bear sits on jelly only, and never on another bear.
    std::vector<std::vector<char>> taken(static_cast<size_t>(row_count),
                                         std::vector<char>(static_cast<size_t>(column_count), 1));
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* k = cell(r, c);
            // 0 is free jelly; 1 is a place that can't take a bear, either by its nature or
            // because one lies there. The jelly grid must be loaded by now, or no bear finds room.
            taken[r][c] = (k->kind == 1 && k->jelly >= 1) ? 0 : 1;
        }
    }
    auto area_free = [&](int r, int c, int h, int w) {
        // The bounds come first, so taken is never read outside its size and callers may ask about
        // areas past the edge.
        if (r < 0 || c < 0 || r + h > row_count || c + w > column_count) return false;
        for (int y = r; y < r + h; ++y) {
            for (int x = c; x < c + w; ++x) {
                if (taken[y][x]) return false;
            }
        }
        return true;
    };
    auto mark = [&](int r, int c, int h, int w, char value) {
        for (int y = r; y < r + h; ++y) {
            for (int x = c; x < c + w; ++x) taken[y][x] = value;
        }
    };

    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            TiloCell* k = cell(r, c);
            if (k->bear != 1 || k->bear_height < 1) continue;
            // The scan runs from the bottom row up and from left to right, and a placed bear marks
            // its area at once. When two bears want the same place, the earlier one keeps it and
            // the later one is removed.
            if (area_free(r, c, k->bear_height, k->bear_width)) {
                mark(r, c, k->bear_height, k->bear_width, 1);
            } else {
                k->bear = 0;
                k->bear_height = 0;
                k->bear_width = 0;
            }
        }
    }

    // Only the exact word "false" switches the shuffle off; an empty text leaves it on.
    if (auto_move != "false") {
        for (int r = 0; r < row_count; ++r) {
            for (int c = 0; c < column_count; ++c) {
                TiloCell* k = cell(r, c);
                if (k->bear != 1 || k->bear_height < 1) continue;
                if (PRandom::next() % 2 == 1) break;  // the rest of this row stays
                const int h = k->bear_height, w = k->bear_width;
                // Only the strip the bear would newly enter is tested, since the rest of the
                // target is its own area. A bear 2 high and 1 wide at (3,4) needs (5,4) to go up,
                // and (3,5) and (4,5) to go right.
                const bool up = area_free(r + h, c, 1, w);
                const bool right = area_free(r, c + w, h, 1);
                int dr = 0, dc = 0;
                if (up && right) {
                    if (PRandom::next() % 2 == 0) {
                        dr = 1;
                    } else {
                        dc = 1;
                    }
                } else if (up) {
                    dr = 1;
                } else if (right) {
                    dc = 1;
                } else {
                    continue;
                }
                // The old area is freed before the new one is marked, because the two overlap
                // unless the bear is one cell deep in that direction; the other way round would
                // free cells it still lies on. Setting 0 is right here, as a bear only ever lay on
                // free jelly.
                mark(r, c, h, w, 0);
                k->bear = 0;
                k->bear_height = 0;
                k->bear_width = 0;
                // The new anchor lies ahead in the scan, so the same bear is met again and may
                // move further, one step per successful draw.
                TiloCell* moved = cell(r + dr, c + dc);
                moved->bear = 1;
                moved->bear_height = h;
                moved->bear_width = w;
                mark(r + dr, c + dc, h, w, 1);
            }
        }
    }
    // Has to come last, when the anchors no longer move.
    of_d_jelly_bear_set_pos();
}

void TiloScreenLoader::of_d_jelly_bear_set_pos() {
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* a = cell(r, c);
            if (a->kind != 1 || a->bear != 1 || a->bear_height < 1) continue;
            for (int y = r; y < r + a->bear_height; ++y) {
                for (int x = c; x < c + a->bear_width; ++x) {
                    // Every cell under a bear learns where the anchor is; height and width stay on
                    // the anchor.
                    TiloCell* k = cell(y, x);
                    if (k == nullptr) continue;
                    k->bear_row = r;
                    k->bear_col = c;
                }
            }
        }
    }
}

void TiloScreenLoader::load_d_factory_symbol(std::string text) {
    if (text.size() < 3) return;
    const auto m = PF::parse_matrix_string(text, "", row_count, column_count, "Z");
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            TiloCell* k = cell(r, c);
            const std::string& t = m[r][c];
            if (!can_place(k) || t == "Z" || t == "z") continue;
            const int v = PF::to_int(t);
            // Here the token is a colour from 0 to 7 and not a hit count; the hits are fixed at 4.
            if (v < 0 || v > 7) continue;
            k->symbol = 9;
            k->subtype = 30;
            k->hits = 4;
            k->stone_color = v;
            k->tool = 0;
        }
    }
}

void TiloScreenLoader::load_d_charge_need_color(std::string text, std::string tool_text) {
    if (text.size() < 3) return;
    const auto m = PF::parse_matrix_string(text, "", row_count, column_count, "Z");
    const auto t = PF::parse_matrix_string(tool_text, "", row_count, column_count, "0");
    // The board keeps the charge need far below the int limit.
    const int hits = board->charge_screen_tool_need + 1;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            TiloCell* k = cell(r, c);
            const std::string& token = m[r][c];
            if (!can_place(k) || token == "Z" || token == "z") continue;
            const int v = PF::to_int(token);
            if (v < 0 || v > 7) continue;
            const int tool_token = PF::to_int(t[r][c]);
            k->symbol = 9;
            k->subtype = 40;
            k->stone_color = v;
            k->tool = 0;
            // One more than the charge needs: a need of 10 gives 11 hits. The board's
            // charge_screen_tool_need has to be set before this grid is loaded.
            k->hits = hits;
            // Tokens 1 and 2 are taken as they are; whatever else stands there, 0 included, gives
            // 4.
            k->charge_tool = tool_token == 1 ? 1 : tool_token == 2 ? 2 : 4;
        }
    }
}

void TiloScreenLoader::load_d_stone_0_color(std::string text) {
    if (text.size() < 3) return;
    const auto m = PF::parse_matrix_string(text, "", row_count, column_count, "Z");
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            TiloCell* k = cell(r, c);
            const std::string& t = m[r][c];
            // Places nothing new: it only colours plain stones that are already there, so
            // load_d_symbol has to run first. A number outside 0 to 7 leaves the stone's colour
            // alone.
            if (k->kind != 1 || k->symbol != 9 || k->subtype != 0 || t == "Z" || t == "z") {
                continue;
            }
            const int v = PF::to_int(t);
            if (v >= 0 && v <= 7) k->stone_color = v;
        }
    }
}

void TiloScreenLoader::load_d_firefly(std::string text) {
    if (text.size() < 3) return;
    const auto m = PF::parse_matrix_string(text, "", row_count, column_count, "0");
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            TiloCell* k = cell(r, c);
            const std::string& t = m[r][c];
            if (!can_place(k) || t == "0") continue;
            // "M" is the short form for the highest count accepted, 200.
            const int v = (t == "M" || t == "m") ? 200 : PF::to_int(t);
            if (v < 1 || v > 200) continue;
            k->symbol = 9;
            k->subtype = 50;
            k->hits = v;
            k->stone_color = -1;
            k->tool = 0;
        }
    }
}

namespace {

// The stone placing grids that differ only in kind and hits range.
struct StonePlacing {
    // 9 makes place_stones fill the stone fields; any other value makes it fill the
    // moving-obstacle fields.
    int symbol;
    int kind;  // subtype for stones, move_type for moving obstacles
    int max_hits;
};

void place_stones(TiloScreenLoader& loader, const std::string& text, const StonePlacing& p) {
    if (text.size() < 3) return;
    const auto m = PF::parse_matrix_string(text, "", loader.row_count, loader.column_count, "0");
    for (int r = 0; r < loader.row_count; ++r) {
        for (int c = 0; c < loader.column_count; ++c) {
            TiloCell* k = loader.board->of_cell(r, c);
            if (!can_place(k)) continue;
            const int v = PF::to_int(m[r][c]);
            // A count above the limit is skipped, not cut down: with max_hits 2, a 3 leaves the
            // tile in place.
            if (v < 1 || v > p.max_hits) continue;
            k->symbol = p.symbol;
            k->tool = 0;
            if (p.symbol == 9) {
                k->subtype = p.kind;
                k->hits = v;
                k->stone_color = -1;
            } else {
                k->move_hits = v;
                k->move_type = p.kind;
            }
        }
    }
}

}  // namespace

// Read as symbol 9, subtype 70, and 1 or 2 hits.
void TiloScreenLoader::load_d_mushroom(std::string text) { place_stones(*this, text, {9, 70, 2}); }

void TiloScreenLoader::load_d_hardstone(std::string text) { place_stones(*this, text, {9, 60, 5}); }

void TiloScreenLoader::load_d_move_static_stone(std::string text) {
    // Symbol 11 takes the other branch: 2 becomes the move_type and the token, 1 to 5, the
    // move_hits.
    place_stones(*this, text, {11, 2, 5});
}

void TiloScreenLoader::load_d_hard_move_stone(std::string text) {
    place_stones(*this, text, {11, 3, 5});
}

// ---- tutorial ----

void TiloScreenLoader::load_help_screen(std::string text) {
    if (text.size() < 10) return;
    board->help_screen = PF::parse_matrix(text, "", row_count, column_count, 0);
}

void TiloScreenLoader::load_help_points(std::string text) {
    for (const std::string& line : section_lines(text)) {
        const std::vector<int> n = numbers_of(PF::spilt(line, ","));
        if (n.size() < 2) continue;
        // Points are appended in the order of the text. of_get_help_points returns this list in
        // place of a searched move when has_help is set and the list isn't empty.
        if (on_board(n[0], n[1])) board->help_points.emplace_back(n[0], n[1]);
    }
}

// ---- drop schedules ----

void TiloScreenLoader::of_load_data_new_replace_repeat(std::string& line) {
    static const std::string kWord = "REPEAT";
    // Rewrites each group in place: "REPEAT(3:J)" becomes "J,J,J,". The unit may hold commas of
    // its own, so one group can repeat a run of several codes.
    size_t at = line.find(kWord);
    while (at != std::string::npos) {
        const size_t open = line.find('(', at);
        const size_t close = open == std::string::npos ? open : line.find(')', open);
        // Without both brackets the text to replace is not delimited: leave the rest alone.
        if (close == std::string::npos) return;
        const std::vector<std::string> parts =
            PF::spilt(line.substr(open + 1, close - open - 1), ":");
        std::string expansion;
        // A group without exactly a count and a unit expands to nothing and disappears from the
        // line.
        if (parts.size() == 2) {
            const long n = std::min<long>(PF::to_long(parts[0]), kMaxRepeat);
            const std::string unit = parts[1] + ",";
            // rest is the length of the line without this group, so the expansion can only use
            // what is left up to kMaxScheduleLine. With room for 10 characters and the unit "J,",
            // fit is 5 however large the count is. The added comma keeps unit.size() at 1 or more,
            // so the division can't be by zero.
            const size_t rest = line.size() - (close + 1 - at);
            const size_t room = rest < kMaxScheduleLine ? kMaxScheduleLine - rest : 0;
            const long fit = static_cast<long>(room / unit.size());
            for (long i = 0; i < std::min(n, fit); ++i) expansion += unit;
        }
        line.replace(at, close + 1 - at, expansion);
        // Starting one past the old place moves the search forward in each round, so the loop ends
        // even if an expansion contains the word again.
        at = line.find(kWord, at + 1);
    }
}

int TiloScreenLoader::schedule_code(const std::string& t) const {
    // Drawn for every token, also for those that don't use it. Moving the draw into the branches
    // would shift the random numbers that later tokens get.
    const int c = PRandom::below(board->color_count);
    if (t == "*") return c;
    if (t == "J") return 11;
    if (t == "K") return 1102;
    if (t == "O") return 1103;
    if (t == "P") return 1104;
    if (t == "Q") return 1105;
    // Five letters in a row map to 1131 to 1135, so "T" alone is 1133. The longer "T1" and its
    // like are told apart by their length.
    if (t.size() == 1 && t[0] >= 'R' && t[0] <= 'V') return 1131 + (t[0] - 'R');
    if (t == "W") return 1140;
    if (t == "X") return 12;
    if (t == "Y") return 13;
    // In the T codes the last digit is the colour and the rest the kind: "T4" with colour 3 gives
    // 9043.
    if (t == "T1") return 9010 + c;
    if (t == "T2") return 9020 + c;
    if (t == "T4") return 9040 + c;
    if (t == "T6") return 9060 + c;
    if (t == "T11") return 9110 + c;
    if (t == "T12") return 9120 + c;
    if (t == "TA") return (PRandom::next() % 2 == 0 ? 9010 : 9020) + c;
    if (t == "TB") {
        // Each kind has the same chance. The order of the table decides which draw gives which
        // kind.
        static const int kinds[] = {9010, 9020, 9060, 9040};
        return kinds[PRandom::next() % 4] + c;
    }
    if (t == "TC") {
        static const int kinds[] = {9010, 9020, 9060, 9040, 9050};
        return kinds[PRandom::next() % 5] + c;
    }
    if (!t.empty() && t[0] == 'B' &&
        std::all_of(t.begin() + 1, t.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        // The number is held between 5 and 30, so it fits in the last two digits with the colour
        // in the hundreds: "B12" with colour 2 gives 8212, and "B99" with the same colour gives
        // 8230.
        const int n = std::min(std::max(PF::to_int(t.substr(1)), 5), 30);
        return 8000 + 100 * c + n;
    }
    return PF::to_int(t);
}

void TiloScreenLoader::of_load_data_new(std::string text,
                                        std::vector<std::vector<std::vector<int>>>& stage) {
    // Five characters is the length of the shortest line with a code in it, such as "0,0,J".
    if (text.size() < 5) return;
    // Without this the last code of a line would keep its "\r", and "J\r" would not match "J" in
    // schedule_code.
    PF::replaceall(text, "\r\n", "\n");
    for (std::string& line : PF::spilt(text, "\n")) {
        // Has to happen before the split, because the expansion is what creates the separate
        // fields.
        of_load_data_new_replace_repeat(line);
        const std::vector<std::string> f = PF::spilt(line, ",");
        if (f.size() < 3) continue;
        const int r = PF::to_int(f[0]);
        const int c = PF::to_int(f[1]);
        if (!on_board(r, c)) continue;
        // The stage grid belongs to the caller and may be smaller than the board, so its own size
        // is checked as well.
        if (static_cast<size_t>(r) >= stage.size() ||
            static_cast<size_t>(c) >= stage[static_cast<size_t>(r)].size()) {
            continue;
        }
        std::vector<int> codes;
        codes.reserve(f.size() - 2);
        for (size_t i = 2; i < f.size(); ++i) codes.push_back(schedule_code(f[i]));
        // Replaces the whole list: if a cell has two lines, the later one counts. "8,0,J,X" leaves
        // 11 and 12 in stage[8][0].
        stage[static_cast<size_t>(r)][static_cast<size_t>(c)] = std::move(codes);
    }
}
