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

// A cell that its own column will fill is left to that column.
bool filled_by_own_column(const TiloScreen& screen, CellPoint cand) {
    for (int r = cand.row + 1; screen.is_on_board(r, cand.col); ++r) {
        const TiloCell* up = screen.of_cell(r, cand.col);
        if (up->wall_down) return false;
        if (up->is_space() && up->generator) return true;
        if (up->can_move()) return true;
        if (!up->is_space()) return false;  // a fixed obstacle or a hole shelters the cell
    }
    return false;
}

// True when dd_find_pos_to surely finds nothing for a tile resting at (row, col): no portal, and
// none of the three cells below (straight and diagonal) is an empty cell to fall into. Every
// place the search can return needs one of those, so this only says "stays" where the search
// would; anything else is left to the search, with its checks and its draw. It reads the cells
// straight from the board's array where the search looks each one up.
[[gnu::always_inline]] inline bool surely_stays(const TiloScreen& screen, const TiloCell& here,
                                                int row, int col) {
    if (!here.portal_to.empty()) return false;
    if (row < 1) return true;
    const TiloCell* below = &here - screen.column_count;  // `here` lies in the board's array
    if (is_empty_feed(below)) return false;
    if (col >= 1 && is_empty_feed(below - 1)) return false;
    return col + 1 >= screen.column_count || !is_empty_feed(below + 1);
}

}  // namespace

// The cells the fall's steps have to visit in one frame, as bit masks over the rows of each
// column. Each step looks at every cell in every frame of a fall, and nearly every tile there
// is falling or rests on full cells where it surely stays: the masks let the first step go
// straight to the few cells with something to do, and the second to the falling tiles. Built
// from the board and the tile matrix when the frame's steps start and written again for every
// cell the steps themselves change (a piece dropped in, a tile drawn, a tile moved), so a cell
// a step would act on is never left out; nothing else changes the board or the tiles between
// the two steps or during them. A cell named by the masks that turns out to need nothing is
// simply passed.
struct PanelGame::FallCells {
    FallCells(const TiloScreen& screen, const PanelMatrix<SpriteTilo*>& tiles, bool any_waiting) {
        const TiloCell* cell = screen.cells.data();
        const auto cols = static_cast<size_t>(screen.column_count);
        for (int r = 0; r < screen.row_count; ++r) {
            const uint32_t bit = 1u << r;
            const SpriteTilo* const* row = tiles[static_cast<size_t>(r)].data();
            for (size_t c = 0; c < cols; ++c, ++cell) {
                // Nearly every cell is full, has no portal and shows its tile: a few reads.
                if (cell->symbol == -1 && cell->is_space()) {
                    if (cell->generator) {
                        unsure_[c] |= bit;
                    } else {
                        open_[c + 1] |= bit;
                    }
                }
                if (!cell->portal_to.empty()) unsure_[c] |= bit;
                const SpriteTilo* tile = row[c];
                if (tile == nullptr) {
                    if (cell->symbol >= 0) visit_[c] |= bit;
                } else if (tile->falling) {
                    falling_[c] |= bit;
                } else if (any_waiting && tile->fall_waiting) {
                    visit_[c] |= bit;
                }
            }
        }
    }
    // The rows of column `col` where a resting tile may not stay: an empty cell to fall into
    // straight or diagonally below it, an empty generator, or a cell with portals. A resting
    // tile anywhere else surely stays (as surely_stays would say).
    uint32_t rows_unsure(int col) const {
        const auto c = static_cast<size_t>(col);
        return (open_[c] | open_[c + 1] | open_[c + 2]) << 1 | unsure_[c];
    }
    // Those rows, the rows whose content shows no tile yet and those whose resting tile waits:
    // all the first step may act on (an empty cell without a tile has nothing to move or draw).
    uint32_t rows_to_visit(int col) const {
        return rows_unsure(col) | visit_[static_cast<size_t>(col)];
    }
    // The rows of column `col` whose tile is falling: all the second step acts on.
    uint32_t rows_falling(int col) const { return falling_[static_cast<size_t>(col)]; }

    void note(const TiloCell& cell, const SpriteTilo* tile, int row, int col) {
        const uint32_t bit = 1u << row;
        const auto c = static_cast<size_t>(col);
        set(open_[c + 1], bit, is_empty_feed(&cell));
        set(unsure_[c], bit, (cell.generator && cell.is_space()) || !cell.portal_to.empty());
        set(visit_[c], bit, tile == nullptr ? cell.symbol >= 0 : tile->fall_waiting);
        set(falling_[c], bit, tile != nullptr && tile->falling);
    }

private:
    static void set(uint32_t& mask, uint32_t bit, bool on) { mask = on ? mask | bit : mask & ~bit; }

    static_assert(TiloScreen::kMaxRows < 32, "a column's rows fit one mask");
    // open_[c + 1]: the empty cells of column c that a tile falls into; open_[0] and the entry
    // after the last column stay empty, so the neighbours of the edge columns read as full.
    uint32_t open_[TiloScreen::kMaxColumns + 2] = {};
    uint32_t unsure_[TiloScreen::kMaxColumns] = {};   // empty generators and cells with portals
    uint32_t visit_[TiloScreen::kMaxColumns] = {};    // content without a tile, or waiting
    uint32_t falling_[TiloScreen::kMaxColumns] = {};  // tiles in a fall segment
};

namespace {

// Where a tile at (row, col) of the board goes next, as PanelGame::dd_find_pos_to. The fall's
// scans, which hold the board already, ask it straight.
CellPoint find_pos_to(const TiloScreen& board, int row, int col) {
    const TiloScreen* screen = &board;  // the search below reads it as the rules do
    const TiloCell* here = screen->of_cell(row, col);
    if (here == nullptr) return CellPoint();

    if (row >= 1 && !here->wall_down) {
        const TiloCell* below = screen->of_cell(row - 1, col);
        if (is_empty_feed(below) && !below->wall_up) return CellPoint(row - 1, col);
    }
    for (const CellPoint& exit : here->portal_to)
        if (is_empty_feed(screen->of_cell(exit.row, exit.col))) return exit;
    if (row < 1) return CellPoint();

    // The two diagonal cells below, left then right (side 3 and side 2 as seen from below). This
    // runs for every resting tile in every frame of a fall, and nearly always both cells are
    // full: that is found before anything else is set up.
    const TiloCell* left = screen->of_cell(row - 1, col - 1);
    const TiloCell* right = screen->of_cell(row - 1, col + 1);
    const bool left_open = is_empty_feed(left);
    const bool right_open = is_empty_feed(right);
    if (!left_open && !right_open) return CellPoint();
    CellPoint candidates[2];
    size_t count = 0;
    if (left_open && left->can_down_from(here, 3) &&
        !filled_by_own_column(*screen, CellPoint(row - 1, col - 1)))
        candidates[count++] = CellPoint(row - 1, col - 1);
    if (right_open && right->can_down_from(here, 2) &&
        !filled_by_own_column(*screen, CellPoint(row - 1, col + 1)))
        candidates[count++] = CellPoint(row - 1, col + 1);
    if (count == 0) return CellPoint();
    return candidates[static_cast<size_t>(PRandom::next()) % count];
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

// Step 1, then step 2 with the same dt, on one set of masks that the first step keeps right.
void PanelGame::run_downing_steps(float dt, bool every_cell) {
    const TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    // No tile waits while fall_waiting_marked is clear: then the waiting marks are not read.
    FallCells cells(*screen, sp_symbol_matrix, fall_waiting_marked);
    scan_resting_tiles(cells, every_cell);
    advance_falling_tiles(dt, every_cell ? nullptr : &cells);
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
    for (int r = 0; r < screen->row_count; ++r)
        for (int c = 0; c < screen->column_count; ++c) {
            const TiloCell* cell = screen->of_cell(r, c);
            if (cell->generator && cell->is_space()) return false;
        }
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

void PanelGame::update_downing_step1(float dt) { downing_step1(dt, false); }

void PanelGame::update_downing_step1_visiting_every_cell() { downing_step1(0, true); }

void PanelGame::downing_step1(float, bool every_cell) {
    const TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    FallCells cells(*screen, sp_symbol_matrix, fall_waiting_marked);
    scan_resting_tiles(cells, every_cell);
}

namespace {

// The whole visit of the first step to cell (r, c), whose tile (if any) is not falling: a piece
// dropped into an empty generator, a tile drawn for content without one, a departure, a wait.
// `quiet` when the masks hold that a tile resting there surely stays. Kept out of the scan's
// loop, which passes nearly every cell without it.
[[gnu::noinline]] void visit_resting_cell(PanelGame& game, TiloScreen& screen,
                                          PanelGame::FallCells& resting, int r, int c, bool quiet,
                                          double now) {
    TiloCell* cell = &screen.cells[screen.cell_index(r, c)];
    SpriteTilo* tile = game.sp_symbol_matrix[r][c];
    if (cell->generator && cell->is_space()) {  // few cells are generators
        std::unique_ptr<TiloCell> piece = g->of_create_cell_new(r, c);
        if (piece == nullptr) return;  // asked again next frame
        TiloCell::of_copy_dynamic(piece.get(), cell);
        game.of_init_symbol_single(r, c);
        if (SpriteTilo* fresh = game.sp_symbol_matrix[r][c]) {
            fresh->set_position(game.of_cell_centre(r + 1, c));
            fresh->dd_init_downing_state(game.of_cell_centre(r, c));
        }
        resting.note(*cell, game.sp_symbol_matrix[r][c], r, c);
        return;
    }
    // A tile that surely stays: the search below would find nothing for it either, so all that
    // is left is to clear a waiting mark, which only a tile that can move carries away.
    const bool stays = quiet || surely_stays(screen, *cell, r, c);
    if (tile != nullptr && stays) {
        if (tile->fall_waiting && cell->can_move()) tile->fall_waiting = false;
        return;
    }
    if (!cell->can_move()) return;
    if (tile == nullptr) {
        game.of_init_symbol_single(r, c);
        tile = game.sp_symbol_matrix[r][c];
        resting.note(*cell, tile, r, c);
    }
    // A cell whose tile is only now drawn may surely stay as well: then no search.
    const CellPoint next = stays ? CellPoint() : find_pos_to(screen, r, c);
    if (!next.is_valid() || !game.is_on_board(next.row, next.col)) {
        if (tile != nullptr) tile->fall_waiting = false;
        return;
    }
    if (now - game.last_clear_time[next.row][next.col] < kRestClearWait) {
        if (tile != nullptr) {
            tile->fall_waiting = true;
            game.fall_waiting_marked = true;
        }
        return;
    }
    if (tile != nullptr) tile->fall_waiting = false;
    game.dd_move_one_step(CellPoint(r, c), next, false);
    resting.note(*cell, game.sp_symbol_matrix[r][c], r, c);
    resting.note(*screen.of_cell(next.row, next.col), game.sp_symbol_matrix[next.row][next.col],
                 next.row, next.col);
}

}  // namespace

void PanelGame::scan_resting_tiles(FallCells& resting, bool every_cell) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || g == nullptr) return;
    const double now = eng::Clock::now();
    const int rows = screen->row_count;
    const int cols = screen->column_count;
    const uint32_t all_rows = (1u << rows) - 1;
    for (int c = 0; c < cols; ++c) {
        // Column by column from the bottom up, each cell once, as the rules visit them; the
        // masks are read again after every visit, which may have emptied a cell.
        uint32_t passed = 0;
        for (;;) {
            const uint32_t todo = (every_cell ? all_rows : resting.rows_to_visit(c)) & all_rows;
            const uint32_t left = todo & ~passed;
            if (left == 0) break;
            const int r = __builtin_ctz(left);
            passed = (2u << r) - 1;
            const SpriteTilo* tile =
                sp_symbol_matrix[static_cast<size_t>(r)][static_cast<size_t>(c)];
            const bool quiet = !every_cell && (resting.rows_unsure(c) >> r & 1u) == 0;
            if (tile != nullptr && (tile->falling || (quiet && !tile->fall_waiting))) continue;
            visit_resting_cell(*this, *screen, resting, r, c, quiet, now);
        }
    }
}

void PanelGame::dd_move_one_step(CellPoint from, CellPoint to, bool in_motion) {
    TiloCell* source = of_cell(from.row, from.col);
    TiloCell* target = of_cell(to.row, to.col);
    if (source == nullptr || target == nullptr) return;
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

void PanelGame::advance_falling_tiles(float dt, FallCells* known) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    const double now = eng::Clock::now();
    int moving = 0;
    int landed = 0;
    const int rows = screen->row_count;
    const int cols = screen->column_count;
    const uint32_t all_rows = (1u << rows) - 1;
    for (int c = 0; c < cols; ++c) {
        // Column by column from the bottom up, each cell once; with the masks only the rows
        // with a falling tile, read again after every visit (a tile may move on into one).
        uint32_t passed = 0;
        for (;;) {
            const uint32_t left =
                (known != nullptr ? known->rows_falling(c) : all_rows) & all_rows & ~passed;
            if (left == 0) break;
            const int r = __builtin_ctz(left);
            passed = (2u << r) - 1;
            SpriteTilo* tile = sp_symbol_matrix[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (tile == nullptr || !tile->falling) continue;
            ++moving;
            if (!tile->dd_update_downing_pos(dt)) continue;
            const CellPoint next = find_pos_to(*screen, r, c);
            if (!next.is_valid() || !is_on_board(next.row, next.col)) {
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
            dd_move_one_step(CellPoint(r, c), next, true);
            if (known == nullptr) continue;
            known->note(*screen->of_cell(r, c), sp_symbol_matrix[r][c], r, c);
            known->note(*screen->of_cell(next.row, next.col), sp_symbol_matrix[next.row][next.col],
                        next.row, next.col);
        }
    }
    if (landed > 0 && g != nullptr) g->play_sound(kLandSound);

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

    // The matcher leaves out tiles still on their way and bombs that wait for their blast.
    for (TiloCell& cell : screen->cells) cell.moving = false;
    for (int r = 0; r < screen->row_count; ++r)
        for (int c = 0; c < screen->column_count; ++c) {
            TiloCell* cell = screen->of_cell(r, c);
            const SpriteTilo* tile = sp_symbol_matrix[r][c];
            if (tile != nullptr && tile->falling &&
                tile->position().distance(tile->fall_to) > kMatchDistance * cell_width)
                cell->moving = true;
            if (cell->tool == 4 && !cell->can_clear) cell->moving = true;
        }

    if (!auto_clear_pending || now - auto_clear_time >= kAutoClearDiscard) {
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
