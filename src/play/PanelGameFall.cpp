// The per-frame fall and refill. Each frame the model moves one cell step ahead of the tile
// sprites, which interpolate; generator cells take new pieces; matches that form while tiles
// land are cleared a moment later while the rest keeps falling; when everything has landed the
// end-of-turn rules run in the same frame.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "board/TiloTarget.h"
#include "engine/Clock.h"
#include "foundation/PRandom.h"
#include "manager/TiloManager.h"
#include "play/SpriteTilo.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// A tile at rest does not move into a cell cleared less than this long ago; one arriving in
// motion waits the shorter time.
constexpr double kRestClearWait = 0.3;
constexpr double kMotionClearWait = 0.2;
// A match seen during the fall is cleared this long after it was first seen; a due time older
// than the discard age is dropped and the board examined afresh.
constexpr double kAutoClearDelay = 0.3;
constexpr double kAutoClearDiscard = 1.0;
// A falling tile this far (in cell widths) from its place takes no part in a match.
constexpr float kMatchDistance = 0.05f;
constexpr char kLandSound[] = "music/sound_land.mp3";

enum class StepKind { kStraight, kDiagonal, kJump };

StepKind step_kind(CellPoint from, CellPoint to) {
    if (to.col == from.col && to.row < from.row) return StepKind::kStraight;
    if (to.row == from.row - 1 && std::abs(to.col - from.col) == 1) return StepKind::kDiagonal;
    return StepKind::kJump;
}

// The symbol first: the fall asks this of full cells nearly every time.
bool is_empty_feed(const TiloCell* cell) {
    return cell != nullptr && cell->symbol == -1 && cell->is_space() && !cell->generator;
}

// A cell that its own column will fill is left to that column. `cand` is the board's cell at
// `row` (an open cell beside the tile); the walk steps up its column through the board's array.
// An empty cell above is passed unless it is a generator, anything else settles it: content
// that can move fills the cell, a fixed obstacle or a hole shelters it.
[[gnu::always_inline]] inline bool filled_by_own_column_here(const TiloScreen& screen,
                                                             const TiloCell* cand, int row) {
    const TiloCell* up = cand;
    for (int r = row + 1; r < screen.row_count; ++r) {
        up += screen.column_count;
        if (up->wall_down) return false;
        if (!up->is_space()) return up->can_move();
        if (up->generator) return true;
    }
    return false;
}

// The same, a call away, for the search (a tile beside an empty cell asks it once per frame).
bool filled_by_own_column(const TiloScreen& screen, const TiloCell* cand, int row) {
    return filled_by_own_column_here(screen, cand, row);
}

// True when dd_find_pos_to surely finds nothing for a tile resting at (row, col): no portal, the
// cell below is no empty cell to fall into, and neither is either diagonal cell below unless its
// own column fills it (the search's own test; this is what a tile beside a falling column sees,
// frame after frame). Every place the search can return needs one of those, so this only says
// "stays" where the search would, drawing nothing; anything else is left to the search, with its
// checks and its draw. It reads the cells straight from the board's array where the search looks
// each one up.
[[gnu::always_inline]] inline bool surely_stays(const TiloScreen& screen, const TiloCell& here,
                                                int row, int col) {
    if (!here.portal_to.empty()) return false;
    if (row < 1) return true;
    const TiloCell* below = &here - screen.column_count;  // `here` lies in the board's array
    if (is_empty_feed(below)) return false;
    // The walks up the columns beside are made in place: beside a refilling column a tile
    // at rest asks them in every frame, and they take a step or two.
    if (col >= 1 && is_empty_feed(below - 1) &&
        !filled_by_own_column_here(screen, below - 1, row - 1))
        return false;
    return col + 1 >= screen.column_count || !is_empty_feed(below + 1) ||
           filled_by_own_column_here(screen, below + 1, row - 1);
}

// The same, a call away: the scan asks it only of the few tiles its quick test does not pass,
// and kept out of the scan's loop it leaves that loop's registers to the quick test (the visit
// it saves would ask it again).
[[gnu::noinline]] bool surely_stays_out_of_line(const TiloScreen& screen, const TiloCell& here,
                                                int row, int col) {
    return surely_stays(screen, here, row, col);
}

}  // namespace

// The rows of each column whose tile is falling, as bit masks. The first step visits every
// cell and sees each falling tile as it passes it; it gathers them here, and both steps mark
// the cell a tile moves into (a piece dropped into a generator included). The second step then
// goes straight to the falling tiles instead of looking at every cell again: nothing else
// changes the tiles between the steps or during them. A row marked whose tile turns out not
// to fall is simply passed. The columns with a row marked are kept as a mask too: most frames
// of a fall move tiles in a few columns only, and the second step goes to those straight.
struct PanelGame::FallingTiles {
    uint32_t rows(int col) const { return rows_[static_cast<size_t>(col)]; }
    uint32_t columns() const { return columns_; }
    void mark(int row, int col) {
        rows_[static_cast<size_t>(col)] |= 1u << row;
        columns_ |= 1u << col;
    }
    void mark_rows(int col, uint32_t rows) {
        rows_[static_cast<size_t>(col)] |= rows;
        columns_ |= static_cast<uint32_t>(rows != 0) << col;
    }

private:
    static_assert(TiloScreen::kMaxRows < 32 && TiloScreen::kMaxColumns < 32,
                  "a column's rows and the board's columns fit one mask each");
    uint32_t rows_[TiloScreen::kMaxColumns] = {};
    uint32_t columns_ = 0;
};

namespace {

// True when the cells straight and diagonally below a cell all hold a symbol: none of them is
// an empty cell to fall into. `below` is the cell under it in the board's array; kLeft and
// kRight say whether the column has a neighbour on that side.
template <bool kLeft, bool kRight>
[[gnu::always_inline]] inline bool rests_on_full_cells(const TiloCell* below) {
    return below->symbol != -1 && (!kLeft || below[-1].symbol != -1) &&
           (!kRight || below[1].symbol != -1);
}

// Where the tile on `here`, the board's cell at (row, col), goes next, as
// PanelGame::dd_find_pos_to. The fall's scans hold the cell already and ask this straight; the
// cells below and beside it are read through the board's array, so only a portal's exit is
// looked up.
CellPoint find_pos_to(const TiloScreen& screen, const TiloCell* here, int row, int col) {
    const int cols = screen.column_count;
    const TiloCell* below = row >= 1 ? here - cols : nullptr;
    if (below != nullptr && !here->wall_down && is_empty_feed(below) && !below->wall_up)
        return CellPoint(row - 1, col);
    for (const CellPoint& exit : here->portal_to)
        if (is_empty_feed(screen.of_cell(exit.row, exit.col))) return exit;
    if (below == nullptr) return CellPoint();

    // The two diagonal cells below, left then right (side 3 and side 2 as seen from below). This
    // runs for every resting tile in every frame of a fall, and nearly always both cells are
    // full: that is found before anything else is set up.
    const TiloCell* left = col >= 1 ? below - 1 : nullptr;
    const TiloCell* right = col + 1 < cols ? below + 1 : nullptr;
    const bool left_open = is_empty_feed(left);
    const bool right_open = is_empty_feed(right);
    if (!left_open && !right_open) return CellPoint();
    // An open cell beside is nearly always one its own column fills (the tile above it falls
    // straight in), which the walk up that column finds on its first cell: asked before the
    // walls, both tests only read.
    CellPoint candidates[2];
    size_t count = 0;
    if (left_open && !filled_by_own_column(screen, left, row - 1) && left->can_down_from(here, 3))
        candidates[count++] = CellPoint(row - 1, col - 1);
    if (right_open && !filled_by_own_column(screen, right, row - 1) &&
        right->can_down_from(here, 2))
        candidates[count++] = CellPoint(row - 1, col + 1);
    if (count == 0) return CellPoint();
    return candidates[static_cast<size_t>(PRandom::next()) % count];
}

CellPoint find_pos_to(const TiloScreen& screen, int row, int col) {
    const TiloCell* here = screen.of_cell(row, col);
    return here != nullptr ? find_pos_to(screen, here, row, col) : CellPoint();
}

// Whether a place the search found lies on the board as PanelGame::is_on_board asks. The
// search returns only cells of `board`, the view's board, so that leaves the view's matrices,
// sized from the board when the view was built; asked here without looking the board up again.
bool on_view_board(const TiloScreen& board, const PanelMatrix<double>& last_clear_time,
                   CellPoint p) {
    return board.is_on_board(p.row, p.col) && static_cast<size_t>(p.row) < last_clear_time.size() &&
           static_cast<size_t>(p.col) < last_clear_time[static_cast<size_t>(p.row)].size();
}

}  // namespace

bool panel_game_fall_surely_stays(const TiloScreen& screen, int row, int col) {
    const TiloCell* here = screen.of_cell(row, col);
    return here != nullptr && surely_stays(screen, *here, row, col);
}

void PanelGame::update(float dt) {
    if (!can_downing && !is_any_fall_waiting()) return;
    // Effects in flight hold the whole fall, tiles in a segment included.
    if (flight_hold > 0 || need_stop_downing > 0) return;
    run_downing_steps(dt, false);
}

void PanelGame::update_downing_visiting_every_cell(float dt) { run_downing_steps(dt, true); }

// Step 1, then step 2 with the same dt; the second goes to the falling tiles the first found.
void PanelGame::run_downing_steps(float dt, bool every_cell) {
    FallingTiles falling;
    const bool scanned =
        every_cell ? scan_resting_tiles<true>(falling) : scan_resting_tiles<false>(falling);
    advance_falling_tiles(dt, scanned && !every_cell ? &falling : nullptr);
}

bool PanelGame::is_any_fall_waiting() const {
    if (!fall_waiting_marked) return false;
    for (const auto& row : sp_symbol_matrix)
        for (const SpriteTilo* tile : row)
            if (tile != nullptr && tile->fall_waiting) return true;
    fall_waiting_marked = false;
    return false;
}

bool PanelGame::is_downing_settled() const {
    const TiloScreen* screen = of_screen();
    if (screen == nullptr) return true;
    for (const TiloCell& cell : screen->cells)
        if (cell.generator && cell.is_space()) return false;
    return !is_any_fall_waiting();
}

bool PanelGame::waits_for_player() const {
    if (touch_lock || can_downing) return false;
    for (const auto& row : sp_symbol_matrix)
        for (const SpriteTilo* tile : row)
            if (tile != nullptr &&
                (tile->falling || tile->fall_waiting || tile->moving || tile->jumping))
                return false;
    return true;
}

void PanelGame::update_downing_step1(float) {
    FallingTiles ignored;
    scan_resting_tiles<false>(ignored);
}

void PanelGame::update_downing_step1_visiting_every_cell() {
    FallingTiles ignored;
    scan_resting_tiles<true>(ignored);
}

// kEveryCell: no cell is passed on the quick tests, each is visited in full.
template <bool kEveryCell>
bool PanelGame::scan_resting_tiles(FallingTiles& moving) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || g == nullptr) return false;
    const double now = eng::Clock::now();
    // The scan visits every cell in every frame of a fall, and nearly every cell needs no more
    // than the quick tests here; the whole visit is a call away, so this loop stays small. The
    // board's size, its cells and the tile matrix's rows are taken once, and a column's cells
    // are stepped through by pointer: nothing in the scan resizes the board or the matrix, it
    // only writes their elements.
    const int rows = screen->row_count;
    const int cols = screen->column_count;
    const std::vector<SpriteTilo*>* tile_rows = sp_symbol_matrix.data();
    // A column's walk, made for each side on which it has a neighbour and for the bottom row
    // apart: the tests on the board's edges are settled when it is compiled, which keeps the few
    // values it needs in registers. The column's falling tiles are gathered in a register and
    // handed over after the walk (nothing reads them before the second step). In most frames no
    // tile waits, which the controller's mark says (only the fall makes a tile wait, and it sets
    // the mark when it does): the walk made for that case does not ask each tile. It is chosen
    // for each column afresh, as a visit in an earlier column may have made a tile wait; one in
    // this column makes only the tile it has passed wait.
    const auto walk_column = [&](int c, auto has_left, auto has_right, auto none_waiting) {
        TiloCell* cell = screen->cells.data() + c;
        uint32_t falling_rows = 0;
        const auto step = [&](int r, auto bottom) {
            SpriteTilo* tile = tile_rows[r][static_cast<size_t>(c)];
            if (tile != nullptr) {
                if (tile->falling) {
                    falling_rows |= 1u << r;
                    return;
                }
                // Nearly every other tile: on a full cell without a portal, not waiting, above
                // three full cells or in the bottom row. It surely stays and nothing is left to
                // do (the whole visit would say the same); this test reads only symbols. Beside
                // a falling column the cells below are not all full, but the tile stays all the
                // same while that column's own tiles fill them: asked only when the first test
                // fails, a call away.
                const bool waits = !none_waiting.value && tile->fall_waiting;
                if (!kEveryCell && cell->symbol != -1 && !waits &&
                    (bottom.value ||
                     rests_on_full_cells<has_left.value, has_right.value>(cell - cols)) &&
                    cell->portal_to.empty())
                    return;
                if (!kEveryCell && cell->symbol != -1 && !waits &&
                    surely_stays_out_of_line(*screen, *cell, r, c))
                    return;
            } else if (!kEveryCell && cell->symbol < 0 && !cell->generator) {
                // Neither content nor a tile, and no generator to refill: nothing to move or
                // to draw (content that can move has a symbol).
                return;
            }
            // The visit moves, draws or refills only content that can move or an empty
            // generator: a stone or a locked tile above a hole, say, is passed on this test.
            if (!kEveryCell && !cell->can_move() && !(cell->generator && cell->is_space())) return;
            visit_cell_at_rest(*screen, r, c, tile, cell, now, moving);
        };
        // The bottom row, then the rows above two cells a round: the walk's own counting and
        // branching is a good part of a cell passed on the quick test (four a round measured
        // more, the rounds' tails costing).
        if (rows > 0) step(0, std::true_type());
#pragma GCC unroll 2
        for (int r = 1; r < rows; ++r) {
            cell += cols;
            step(r, std::false_type());
        }
        moving.mark_rows(c, falling_rows);
    };
    const std::true_type yes;
    const std::false_type no;
    const auto walk_column_for_waits = [&](int c, auto has_left, auto has_right) {
        if (!kEveryCell && !fall_waiting_marked) {
            walk_column(c, has_left, has_right, yes);
        } else {
            walk_column(c, has_left, has_right, no);
        }
    };
    for (int c = 0; c < cols; ++c) {
        const bool has_right = c + 1 < cols;
        if (c == 0) {
            has_right ? walk_column_for_waits(c, no, yes) : walk_column_for_waits(c, no, no);
        } else {
            has_right ? walk_column_for_waits(c, yes, yes) : walk_column_for_waits(c, yes, no);
        }
    }
    return true;
}

// The whole visit of the first step to a cell whose tile, if any, is not falling.
void PanelGame::visit_cell_at_rest(TiloScreen& screen, int r, int c, SpriteTilo* tile,
                                   TiloCell* cell, double now, FallingTiles& moving) {
    if (cell->generator && cell->is_space()) {  // few cells are generators
        std::unique_ptr<TiloCell> piece = g->of_create_cell_new(r, c);
        if (piece == nullptr) return;  // asked again next frame
        TiloCell::of_copy_dynamic(piece.get(), cell);
        of_init_symbol_single(r, c);
        if (SpriteTilo* fresh = sp_symbol_matrix[r][c]) {
            fresh->set_position(of_cell_centre(r + 1, c));
            fresh->dd_init_downing_state(of_cell_centre(r, c));
            moving.mark(r, c);
        }
        return;
    }
    // A tile at rest that surely stays: the search below would find nothing for it either, so
    // all that is left is to clear a waiting mark, which only a tile that can move carries away.
    const bool stays = surely_stays(screen, *cell, r, c);
    if (tile != nullptr && stays) {
        if (tile->fall_waiting && cell->can_move()) tile->fall_waiting = false;
        return;
    }
    if (!cell->can_move()) return;
    if (tile == nullptr) {
        of_init_symbol_single(r, c);
        tile = sp_symbol_matrix[r][c];
    }
    // A cell whose tile is only now drawn may surely stay as well: then no search.
    const CellPoint next = stays ? CellPoint() : find_pos_to(screen, cell, r, c);
    if (!next.is_valid() || !on_view_board(screen, last_clear_time, next)) {
        if (tile != nullptr) tile->fall_waiting = false;
        return;
    }
    if (now - last_clear_time[next.row][next.col] < kRestClearWait) {
        if (tile != nullptr) {
            tile->fall_waiting = true;
            fall_waiting_marked = true;
        }
        return;
    }
    if (tile != nullptr) tile->fall_waiting = false;
    move_one_step(cell, &screen.cells[screen.cell_index(next.row, next.col)], CellPoint(r, c), next,
                  false);
    if (tile != nullptr) moving.mark(next.row, next.col);
}

void PanelGame::dd_move_one_step(CellPoint from, CellPoint to, bool in_motion) {
    const TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    TiloCell* source = screen->of_cell(from.row, from.col);
    TiloCell* target = screen->of_cell(to.row, to.col);
    if (source == nullptr || target == nullptr) return;
    move_one_step(source, target, from, to, in_motion);
}

// The step itself, on the two cells of the board at `from` and `to`. The fall's own steps hold
// both cells already (the search returns only places on the board) and come here straight: the
// fall moves a tile in most of its frames.
void PanelGame::move_one_step(TiloCell* source, TiloCell* target, CellPoint from, CellPoint to,
                              bool in_motion) {
    TiloCell::of_copy_dynamic(source, target);
    source->do_clear_symbol_for_down();

    SpriteTilo* tile = sp_symbol_matrix[from.row][from.col];
    sp_symbol_matrix[from.row][from.col] = nullptr;
    SpriteTilo*& slot = sp_symbol_matrix[to.row][to.col];
    // An empty cell shows no tile; one left behind would stay on screen for ever.
    if (slot != nullptr && slot != tile) slot->remove_from_parent(true);
    slot = tile;
    if (tile == nullptr) return;

    const eng::Vec2 home = of_cell_centre(to.row, to.col);
    const StepKind kind = step_kind(from, to);
    if (kind == StepKind::kJump) {
        tile->set_position(of_cell_centre(to.row + 1, to.col));
        of_map_play_through(from.row, from.col, 2);
        of_map_play_through(to.row, to.col, 1);
        tile->dd_init_downing_state(home);
        return;
    }
    // A straight run keeps its speed from cell to cell; after a diagonal it starts from rest.
    if (in_motion && kind == StepKind::kStraight && tile->fall_dist.x < 0.01f) {
        tile->dd_reset_downing_to(home);
        return;
    }
    tile->set_position(of_cell_centre(from.row, from.col));
    tile->dd_init_downing_state(home);
}

void PanelGame::update_downing_step2(float dt) { advance_falling_tiles(dt, nullptr); }

void PanelGame::advance_falling_tiles(float dt, FallingTiles* known) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    const double now = eng::Clock::now();
    int moving = 0;
    int landed = 0;
    const int rows = screen->row_count;
    const int cols = screen->column_count;
    const uint32_t all_rows = (1u << rows) - 1;
    const uint32_t all_columns = (1u << cols) - 1;
    const double step = dt;
    // Column by column from the bottom up, each cell once; with the masks only the columns and
    // rows with a falling tile, read again after every visit (a tile may move on into one; one
    // that moves into a column or row already passed waits for the next frame, as it would in a
    // walk over every cell).
    uint32_t passed_columns = 0;
    for (;;) {
        const uint32_t columns_left =
            (known != nullptr ? known->columns() : all_columns) & all_columns & ~passed_columns;
        if (columns_left == 0) break;
        const int c = __builtin_ctz(columns_left);
        passed_columns = (2u << c) - 1;
        uint32_t passed = 0;
        for (;;) {
            const uint32_t left =
                (known != nullptr ? known->rows(c) : all_rows) & all_rows & ~passed;
            if (left == 0) break;
            const int r = __builtin_ctz(left);
            passed = (2u << r) - 1;
            SpriteTilo* tile = sp_symbol_matrix[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (tile == nullptr || !tile->falling) continue;
            ++moving;
            if (!tile->dd_update_downing_pos(step)) continue;
            TiloCell* here = &screen->cells[screen->cell_index(r, c)];
            const CellPoint next = find_pos_to(*screen, here, r, c);
            if (!next.is_valid() || !on_view_board(*screen, last_clear_time, next)) {
                tile->fall_waiting = false;
                tile->dd_end_downing();
                ++landed;
                continue;
            }
            if (now - last_clear_time[next.row][next.col] < kMotionClearWait) {
                tile->fall_waiting = true;  // stays on its target, its fall clock frozen
                fall_waiting_marked = true;
                continue;
            }
            tile->fall_waiting = false;
            move_one_step(here, &screen->cells[screen->cell_index(next.row, next.col)],
                          CellPoint(r, c), next, true);
            if (known != nullptr) known->mark(next.row, next.col);  // falling on
        }
    }
    if (landed > 0 && g != nullptr) {
        // Made once: the path is longer than a string holds in place, and tiles land in most
        // frames of a fall.
        static const std::string land_sound(kLandSound);
        g->play_sound(land_sound);
    }

    const bool all_landed = moving > 0 && moving == landed;
    if ((all_landed || (moving == 0 && can_downing)) && is_downing_settled()) {
        can_downing = false;
        do_down_step2();
        return;
    }

    if (landed == 0 || now - downing_start_time <= 0.01) return;
    downing_start_time = now;
    TiloScreenClear* clear = screen->screen_clear.get();
    if (clear == nullptr) return;
    // The board is examined afresh unless a match seen earlier is pending; a pending one is
    // cleared once due. While it waits neither is asked, and the marks below, which only they
    // read (no cell carries one outside this step), are not made either.
    const bool examine = !auto_clear_pending || now - auto_clear_time >= kAutoClearDiscard;
    if (!examine && now < auto_clear_time) return;

    // The matcher leaves out tiles still on their way and bombs that wait for their blast;
    // every other cell's mark is cleared. Every cell is marked for its bomb in one pass in the
    // board's own order; then the falling tiles are looked at, with the masks only in the rows
    // marked for them (every falling tile of the frame is marked there).
    for (TiloCell& k : screen->cells) k.moving = k.tool == 4 && !k.can_clear;
    const float match_distance = kMatchDistance * cell_width;
    uint32_t columns = (known != nullptr ? known->columns() : all_columns) & all_columns;
    for (; columns != 0; columns &= columns - 1) {
        const int c = __builtin_ctz(columns);
        uint32_t left = (known != nullptr ? known->rows(c) : all_rows) & all_rows;
        for (; left != 0; left &= left - 1) {
            const int r = __builtin_ctz(left);
            const SpriteTilo* tile =
                sp_symbol_matrix[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (tile != nullptr && tile->falling &&
                tile->position().distance(tile->fall_to) > match_distance)
                screen->cells[screen->cell_index(r, c)].moving = true;
        }
    }

    if (examine) {
        if (clear->of_have_matched()) {
            auto_clear_pending = true;
            auto_clear_time = now + kAutoClearDelay;
        } else {
            auto_clear_pending = false;
        }
    }
    int marked = 0;
    if (auto_clear_pending && now >= auto_clear_time) {
        auto_clear_pending = false;
        marked = clear->do_clear_auto(true);
    }
    for (TiloCell& cell : screen->cells) cell.moving = false;

    if (marked > 0) {
        if (screen->target != nullptr) ++screen->target->move_combo_count;
        do_clear(ClearAction(1));
        can_downing = true;  // the tiles still in flight keep falling while the pass runs
    }
}

CellPoint PanelGame::dd_find_pos_to(int row, int col) {
    const TiloScreen* screen = of_screen();
    return screen != nullptr ? find_pos_to(*screen, row, col) : CellPoint();
}
