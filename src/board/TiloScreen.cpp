/*
 * Builds one board from its level text and then answers queries on it. The constructor clamps the
 * header numbers, sizes every grid from them, and only then lets of_load and of_load_help fill the
 * grids through a loader that is handed this board. The queries that choose places for new tools
 * or symbols gather the cells that pass a test and share pick_random for the draw. They leave the
 * board as it is; the one that reserves positions notes them in the caller's marks.
 */
#include "board/TiloScreen.h"

#include <algorithm>

#include "board/TiloBoardSettings.h"
#include "board/TiloScreenLoader.h"
#include "foundation/PF.h"
#include "foundation/PRandom.h"

TiloScreen::TiloScreen(const std::string& level_text) {
    // Header.
    const long rows = PF::to_long(PF::key(level_text, "row_count"));
    const long cols = PF::to_long(PF::key(level_text, "column_count"));
    const long colours = PF::to_long(PF::key(level_text, "color_count"));
    const long charge = PF::to_long(PF::key(level_text, "charge_screen_tool_need"));
    const std::string bear_type = PF::key_format(level_text, "jelly_bear_png_type");

    // The clamping is done in long and narrowed afterwards, so an oversized number ends at the
    // limit instead of wrapping. A count of 0 becomes 4 rows, 3 columns or 3 colours.
    row_count = static_cast<int>(std::min<long>(std::max<long>(rows, 4), kMaxRows));
    column_count = static_cast<int>(std::min<long>(std::max<long>(cols, 3), kMaxColumns));
    color_count = static_cast<int>(std::min<long>(std::max<long>(colours, 3), 6));
    // The charge meter adds to this value; a bound keeps every sum in range.
    charge_screen_tool_need = charge < 1 ? 100 : static_cast<int>(std::min<long>(charge, 100000));
    jelly_bear_png_type = (bear_type == "bear" || bear_type == "apple") ? bear_type : "bear";
    // Rows count upwards from 0, so the highest index is the top of the board.
    top_row = row_count - 1;

    const auto R = static_cast<unsigned>(row_count);
    const auto C = static_cast<unsigned>(column_count);
    // Both layers are flat arrays, one row after another; of_get_color_matrix walks the first in
    // that order.
    cells.assign(static_cast<size_t>(R) * C, TiloCell());
    cells_under.assign(static_cast<size_t>(R) * C, TiloCell());
    cell_clears = PF::create_matrix<TiloCellClear>(R, C, TiloCellClear());

    map_top_half.assign(C, 0);
    // Every cell starts as 1, the value that keeps tools off it while has_help is set, until the
    // help text is loaded.
    help_screen = PF::create_matrix<int>(R, C, 1);
    tool_create = PF::create_matrix<int>(R, C, 0);
    tool_area_size = PF::create_matrix<int>(R, C, 0);
    tool_source = PF::create_matrix<CellPoint>(R, C, CellPoint());
    tool_need_same_same = std::make_unique<ToolNeeding>(0);
    for (DropSchedule* s :
         {&new_cell_data, &new_cell_data_step_5, &new_cell_data_step_10, &new_cell_data_step_15,
          &new_cell_data_step_20, &new_cell_data_step_25, &new_cell_data_step_30}) {
        *s = PF::create_matrix<std::vector<int>>(R, C, std::vector<int>());
    }

    // Needs the sizes and all the grids above, since the loader writes into them. The help comes
    // second, and the generator scan below needs the loaded cells.
    of_load(PF::key(level_text, "screen"));
    of_load_help(PF::key(level_text, "help"));

    screen_clear = std::make_unique<TiloScreenClear>(row_count, column_count, this);

    for (const TiloCell& c : cells) {
        if (c.kind != 1 || !c.generator || c.new_type <= 0) continue;
        // A generator that deals by moves counts only its first type. With new_type 2 and
        // new_type2 1 it is a fruit generator only when new_by_moves is off.
        const bool fruit = c.new_by_moves ? c.new_type == 1 : (c.new_type == 1 || c.new_type2 == 1);
        if (fruit) has_fruit_generator = true;
    }
}

TiloScreen::~TiloScreen() = default;

// Runs in three stages: the layer loaders fill the cells, of_format_all settles each cell once all
// its layers are in, and the coverings and drop schedules follow. A new layer that formatting must
// take into account belongs before of_format_all.
void TiloScreen::of_load(const std::string& screen_text) {
    TiloScreenLoader loader(row_count, column_count, this);
    auto section = [&screen_text](const char* name) { return PF::key_format(screen_text, name); };

    const std::string covering = section("covering");
    loader.load_s_map(section("map"));
    loader.load_s_map_top_half(section("map_top_half"));
    loader.load_s_jelly(section("jelly"));
    loader.load_s_new(section("new"));
    loader.load_s_from(section("from"));
    loader.load_s_exit(section("exit"));
    loader.load_s_bar(section("bar"));
    loader.load_s_road(section("road"));

    loader.load_d_symbol(section("symbol"));
    loader.load_d_tool(section("tool"));
    loader.load_d_bomb_timer(section("timer"));
    loader.load_d_color2(section("color2"));
    loader.load_d_lock(section("lock"));
    loader.load_d_oil(section("oil"));
    loader.load_d_coin(section("coin"));
    loader.load_d_wind(section("wind"));
    loader.load_d_moveoil(section("moveoil"));
    loader.load_d_havechocolate(section("havechocolate"));
    loader.load_d_havetool(section("havetool"));
    loader.load_d_haveobstacle(section("haveobstacle"));
    loader.load_d_collect(section("collect_type"));

    std::string auto_move = section("jelly_bear_auto_move");
    // Only the exact text "false" turns this off; an empty or unknown value counts as "true".
    if (auto_move != "false") auto_move = "true";
    loader.load_d_jelly_bear(section("jelly_bear"), auto_move);
    loader.load_d_factory_symbol(section("factory_symbol"));
    loader.load_d_charge_need_color(section("charge_need_color"), section("charge_tool"));
    loader.load_d_stone_0_color(section("stone_0_color"));
    loader.load_d_firefly(section("firefly"));
    loader.load_d_mushroom(section("mushroom"));
    loader.load_d_hardstone(section("hardstone"));
    loader.load_d_move_static_stone(section("move_static_stone"));
    loader.load_d_hard_move_stone(section("hard_move_stone"));
    loader.load_d_footcloth(section("footcloth"));
    loader.load_s_lotus(section("lotus"));
    loader.load_d_bigstone(section("bigstone"));

    of_format_all();

    // Applied after formatting, so of_format_all sees the cells as they were before any covering
    // was laid.
    loader.load_s_covering(covering);

    loader.of_load_data_new(section("new_cell_data"), new_cell_data);
    loader.of_load_data_new(section("new_cell_data_step_5"), new_cell_data_step_5);
    loader.of_load_data_new(section("new_cell_data_step_10"), new_cell_data_step_10);
    loader.of_load_data_new(section("new_cell_data_step_15"), new_cell_data_step_15);
    loader.of_load_data_new(section("new_cell_data_step_20"), new_cell_data_step_20);
    loader.of_load_data_new(section("new_cell_data_step_25"), new_cell_data_step_25);
    loader.of_load_data_new(section("new_cell_data_step_30"), new_cell_data_step_30);
}

void TiloScreen::of_load_help(const std::string& help_text) {
    TiloScreenLoader loader(row_count, column_count, this);
    help_png_begin = PF::key_format(help_text, "help_png_begin");
    const std::string screen = PF::key_format(help_text, "help_screen");
    const std::string points = PF::key_format(help_text, "help_points");
    helping_magic_gaming = PF::key_format(help_text, "helping_magic_gaming");

    // An empty mode, "hammer" and "bomb" are accepted. Any other value drops the picture name too,
    // which leaves has_help false at the end.
    if (!helping_magic_gaming.empty() && helping_magic_gaming != "hammer" &&
        helping_magic_gaming != "bomb") {
        help_png_begin.clear();
        helping_magic_gaming.clear();
    } else {
        const std::string text = PF::key_format(help_text, "helping_magic_gaming_points");
        for (const std::string& line : PF::spilt(text, "\n")) {
            const std::vector<std::string> f = PF::spilt(line, ",");
            // A line "2,3" gives row 2, column 3. Lines with fewer than two fields and points off
            // the board are skipped, so the list holds only valid positions.
            if (f.size() < 2) continue;
            const long r = PF::to_long(f[0]);
            const long c = PF::to_long(f[1]);
            if (r >= 0 && r < row_count && c >= 0 && c < column_count) {
                helping_magic_gaming_points.emplace_back(static_cast<int>(r), static_cast<int>(c));
            }
        }
    }

    loader.load_help_screen(screen);
    loader.load_help_points(points);

    // Without its picture the help is off as a whole, mode included. Points already collected stay
    // in their list, so has_help is the value to test, not the list.
    if (!TiloBoardSettings::shared().of_has_sprite_frame(help_png_begin)) {
        help_png_begin.clear();
        helping_magic_gaming.clear();
    }
    // Must follow the clearing above. A name of four characters or fewer doesn't count as help,
    // even if such a frame exists.
    has_help = help_png_begin.size() > 4;
}

void TiloScreen::of_format_all() {
    for (TiloCell& c : cells) c.of_format();
}

// Stages match exactly: 10 gives a schedule, 11 gives null, so a caller with a computed stage must
// check the result. The pointer refers to a member and lasts only as long as the board.
DropSchedule* TiloScreen::of_get_new_cell_data(int stage) {
    switch (stage) {
        case 0:
            return &new_cell_data;
        case 5:
            return &new_cell_data_step_5;
        case 10:
            return &new_cell_data_step_10;
        case 15:
            return &new_cell_data_step_15;
        case 20:
            return &new_cell_data_step_20;
        case 25:
            return &new_cell_data_step_25;
        case 30:
            return &new_cell_data_step_30;
        default:
            return nullptr;
    }
}

// ---- queries ----

int TiloScreen::symbol_at(int row, int col) const {
    // Off the board reads as -1, which lets of_get_rand_symbol look two cells past any edge
    // without its own bounds checks.
    const TiloCell* c = of_cell(row, col);
    return c != nullptr ? c->symbol : -1;
}

// Draws without replacement, so distinct candidates give distinct results, in the order drawn. The
// list is taken by value because each pick is erased from it. A negative n gives nothing, and an n
// above the candidate count gives them all, shuffled.
std::vector<CellPoint> TiloScreen::pick_random(std::vector<CellPoint> candidates, int n) {
    std::vector<CellPoint> out;
    const size_t want = n < 0 ? 0 : std::min(candidates.size(), static_cast<size_t>(n));
    out.reserve(want);
    while (out.size() < want) {
        const int i = PRandom::below(static_cast<int>(candidates.size()));
        out.push_back(candidates[static_cast<size_t>(i)]);
        candidates.erase(candidates.begin() + i);
    }
    return out;
}

// Picks a colour that wouldn't complete a run of three or a 2x2 square at this cell, judging by
// the neighbours' present symbols. Each colour that would is struck out, and the draw is made
// among the rest.
int TiloScreen::of_get_rand_symbol(int row, int col) const {
    const int l1 = symbol_at(row, col - 1), l2 = symbol_at(row, col - 2);
    const int r1 = symbol_at(row, col + 1), r2 = symbol_at(row, col + 2);
    const int u1 = symbol_at(row + 1, col), u2 = symbol_at(row + 2, col);
    const int d1 = symbol_at(row - 1, col), d2 = symbol_at(row - 2, col);
    const int dl = symbol_at(row - 1, col - 1), dr = symbol_at(row - 1, col + 1);
    const int ul = symbol_at(row + 1, col - 1), ur = symbol_at(row + 1, col + 1);

    bool struck[6] = {};  // color_count is at most 6
    auto strike = [&](int colour) {
        // Two neighbours off the board compare equal as -1, and two stones as 9; neither is a
        // colour to avoid, and neither may index the array.
        if (colour >= 0 && colour < color_count) struck[colour] = true;
    };
    // With 2 on both sides, or 2 in both cells to the left, a 2 here would make three in a row.
    // The next three lines cover the other directions.
    if (l1 == r1 || l1 == l2) strike(l1);
    if (u1 == d1 || u1 == u2) strike(u1);
    if (r1 == r2) strike(r1);
    if (d1 == d2) strike(d1);
    // The side cell, the diagonal and the cell below agree, so the same colour here would close a
    // square. The lines after it test the other three corners.
    if (l1 == dl && l1 == d1) strike(l1);
    if (r1 == dr && r1 == d1) strike(r1);
    if (l1 == ul && l1 == u1) strike(l1);
    if (r1 == ur && r1 == u1) strike(r1);

    // Drawn on every call, even when it goes unused; moving it into the branch below would shift
    // the random numbers of everything that follows.
    const int fallback = PRandom::below(color_count);
    int left[6];
    int n = 0;
    for (int k = 0; k < color_count && k < 6; ++k) {
        // With 4 colours and 0 and 2 struck, left holds 1 and 3 and n is 2, so each has an even
        // chance.
        if (!struck[k]) left[n++] = k;
    }
    if (n == 0) return fallback;
    return left[PRandom::below(n)];
}

std::vector<std::vector<int>> TiloScreen::of_get_color_matrix() const {
    std::vector<std::vector<int>> m;
    of_get_color_matrix(m);
    return m;
}

// Resizes the caller's matrix in place, so passing the same one again reuses its storage.
void TiloScreen::of_get_color_matrix(std::vector<std::vector<int>>& out) const {
    out.resize(static_cast<size_t>(std::max(row_count, 0)));
    const TiloCell* k = cells.data();
    for (auto& line : out) {
        line.resize(static_cast<size_t>(std::max(column_count, 0)));
        // One pointer runs through all cells without being set back per row; this holds only while
        // cells has exactly row_count * column_count entries.
        for (int& v : line) v = (k++)->of_get_color();
    }
}

int TiloScreen::of_count_clearing() const {
    int n = 0;
    for (const auto& row : cell_clears) {
        for (const TiloCellClear& k : row) {
            // Counts positions, not hits: a cell with three queued reasons adds one.
            if (!k.reasons.empty()) ++n;
        }
    }
    return n;
}

int TiloScreen::of_count_symbol(int symbol) const {
    int n = 0;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* place = of_cell(r, c);
            if (place->kind != 1) continue;
            // Under a covering the content lies in the lower layer, so the symbol is read there;
            // the kind is still judged on the upper cell.
            const TiloCell* content = place->covering != 0 ? of_cell_under(r, c) : place;
            if (content->symbol == symbol) ++n;
        }
    }
    return n;
}

bool TiloScreen::is_bear_can_clear(int row, int col) const {
    const TiloCell* anchor = of_cell(row, col);
    // Only the anchor cell holds 1, so asking at another cell of the same bear gives false.
    if (anchor == nullptr || anchor->bear != 1) return false;
    if (anchor->bear_height <= 0) return true;
    // The area reaches up and to the right of the anchor: from (3, 4) with height 2 and width 1 it
    // is (3, 4) and (4, 4). One part off the board, or one kind 1 cell with jelly left, is enough
    // to refuse.
    for (int r = row; r < row + anchor->bear_height; ++r) {
        for (int c = col; c < col + anchor->bear_width; ++c) {
            const TiloCell* k = of_cell(r, c);
            if (k == nullptr) return false;
            if (k->kind == 1 && k->jelly > 0) return false;
        }
    }
    return true;
}

// Tests each point by itself and doesn't compare it with the next, so a true result says nothing
// about whether the points touch.
bool TiloScreen::can_move_path(const std::vector<CellPoint>& road) const {
    if (road.size() < 2) return false;
    for (const CellPoint& p : road) {
        const TiloCell* k = of_cell(p.row, p.col);
        if (k == nullptr || !k->can_move()) return false;
    }
    return true;
}

std::vector<CellPoint> TiloScreen::of_get_finish_succ_tool_active() const {
    std::vector<CellPoint> out;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* k = of_cell(r, c);
            // Tools 8 and up are left out, as are tools held under a lock, oil or wind.
            if (k->kind == 1 && k->symbol >= 0 && k->symbol <= 8 && k->lock <= 0 && k->oil <= 0 &&
                k->wind <= 0 && k->tool >= 1 && k->tool <= 7) {
                out.emplace_back(r, c);
            }
        }
    }
    return out;
}

std::vector<CellPoint> TiloScreen::of_get_finish_succ_tool_create(int n) const {
    if (n <= 0) return {};
    std::vector<CellPoint> candidates;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            if (!of_cell(r, c)->can_create_tool()) continue;
            // While help is on, its cells marked 1 are kept free of new tools.
            if (has_help && help_screen[static_cast<size_t>(r)][static_cast<size_t>(c)] == 1) {
                continue;
            }
            candidates.emplace_back(r, c);
        }
    }
    return pick_random(std::move(candidates), n);
}

std::vector<CellPoint> TiloScreen::of_get_start_game_tool_create(int n) const {
    if (n <= 0) return {};
    // Help cells are barred only when no helping mode is set; with "hammer" or "bomb" they remain
    // candidates, unlike in of_get_finish_succ_tool_create.
    const bool keep_out = has_help && helping_magic_gaming.empty();
    std::vector<CellPoint> candidates;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            if (!of_cell(r, c)->can_create_symbol_or_tool()) continue;
            if (keep_out && help_screen[static_cast<size_t>(r)][static_cast<size_t>(c)] == 1) {
                continue;
            }
            candidates.emplace_back(r, c);
        }
    }
    return pick_random(std::move(candidates), n);
}

std::vector<CellPoint> TiloScreen::of_get_pos_create_symbol_or_tool(
    int n, int symbol, std::vector<std::vector<int>>& marks) const {
    if (n <= 0) return {};
    auto marked = [&marks](int r, int c) {
        // Marks smaller than the board are allowed: a position outside them counts as unmarked,
        // and the loop at the end doesn't write it.
        return static_cast<size_t>(r) < marks.size() &&
               static_cast<size_t>(c) < marks[static_cast<size_t>(r)].size() &&
               marks[static_cast<size_t>(r)][static_cast<size_t>(c)] == 1;
    };
    std::vector<CellPoint> candidates;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* k = of_cell(r, c);
            if (!k->can_create_symbol_or_tool() || marked(r, c)) continue;
            // A cell that already shows the wanted symbol would gain nothing. Cells with -1 stay
            // candidates even when the wanted symbol is -1.
            if (k->symbol == symbol && k->symbol != -1) continue;
            candidates.emplace_back(r, c);
        }
    }
    std::vector<CellPoint> out = pick_random(std::move(candidates), n);
    // Only the picked cells are marked, so a further call with the same marks chooses others.
    for (const CellPoint& p : out) {
        const auto r = static_cast<size_t>(p.row), c = static_cast<size_t>(p.col);
        if (r < marks.size() && c < marks[r].size()) marks[r][c] = 1;
    }
    return out;
}
