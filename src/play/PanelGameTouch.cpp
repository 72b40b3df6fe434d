// Touch, selection and swap: the touches the level scene routes to the board become a selection
// of cells and, once it is complete, one swap (or one double tap). What cannot move is refused
// with its feedback, a swap that does nothing bounces back, and an accepted swap uses a move,
// animates the exchange, lets the clear engine mark its cells and schedules the first clear pass.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/ActionInterval.h"
#include "engine/ClippingNode.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "level/PanelUp.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "play/EffectGame.h"
#include "play/SpriteTilo.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr char kSwitchSound[] = "music/sound_switch.mp3";
constexpr char kPowerCollectSound[] = "music/sound_power_collect.mp3";
constexpr char kPairRowMovie[] = "csb_effect1/effect_samesame_exp_row.csb";
constexpr char kPairColumnMovie[] = "csb_effect1/effect_samesame_exp_col.csb";
// A finger that moved less than this share of a cell has not dragged.
constexpr float kDragStart = 0.05f;
// Delays before the first clear pass: after two colour bombs met, and after any other swap.
constexpr float kPairDelay = 2.5f;
// The exchange itself takes 0.18 s, so a pass that starts after 0.3 s finds both tiles already at
// rest in their new cells.
constexpr float kSwapDelay = 0.3f;
constexpr float kExchangeTime = 0.18f;
constexpr float kRefusedUnlock = 0.5f;

// True only for cells that share an edge: (3,4) with (3,5) passes, while (3,4) with (4,5) and a
// cell with itself both fail. A double tap names one cell twice, so it must not be put to this
// test.
bool side_by_side(CellPoint a, CellPoint b) {
    return (a.col == b.col && std::abs(a.row - b.row) == 1) ||
           (a.row == b.row && std::abs(a.col - b.col) == 1);
}

}  // namespace

// The result is in the space of sp_clip_back, the same space in which touch_begin_pos is kept and
// the cell grid is measured.
eng::Vec2 PanelGame::of_touch_point(eng::Touch* touch) const {
    if (touch == nullptr || sp_clip_back == nullptr) return eng::Vec2(-1, -1);
    return sp_clip_back->convert_to_node_space(touch->location());
}

// The row comes from y and the column from x, and both are divided by the cell height. With a
// height of 60, the point (150, 70) gives row 1, column 2.
CellPoint PanelGame::of_get_cellpoint_by_point(const eng::Vec2& point) const {
    const float size = cell_height > 0 ? cell_height : 1;
    // Truncation towards zero: a point just below or left of the grid gives row or column 0.
    return CellPoint(static_cast<int>(point.y / size), static_cast<int>(point.x / size));
}

CellPoint PanelGame::of_get_cellpoint_by_touch(eng::Touch* touch) const {
    return of_get_cellpoint_by_point(of_touch_point(touch));
}

// The pointer is cleared along with the node, so the touch code can call this several times in one
// pass without reaching a removed light.
void PanelGame::of_remove_touch_light() {
    if (touch_light == nullptr) return;
    touch_light->remove_from_parent(true);
    touch_light = nullptr;
}

void PanelGame::do_touch_apptype_1(eng::Touch* touch, bool is_move, bool is_double_tap) {
    do_touch_apptype_1_at(of_touch_point(touch), is_move, is_double_tap);
}

// Picks the cell a drag from first aims at. A touched cell next to first is taken as it is.
// Otherwise the longer axis of the way from touch_begin_pos decides, so a short drag inside the
// first cell or a fast one that skipped a cell still names a direct neighbour. That neighbour may
// lie off the board, and the caller has to test it.
CellPoint PanelGame::of_get_drag_neighbour(CellPoint first, CellPoint touched,
                                           const eng::Vec2& point) const {
    if (side_by_side(first, touched)) return touched;
    const float dx = point.x - touch_begin_pos.x;
    const float dy = point.y - touch_begin_pos.y;
    // The default CellPoint stands for "no drag yet", and the caller compares against it. With a
    // cell height of 60 the finger has to travel at least 3 units.
    if (std::sqrt(dx * dx + dy * dy) < kDragStart * cell_height) return CellPoint();
    // Later tests override earlier ones, so an exact diagonal swaps horizontally.
    CellPoint to = first;
    if (dy > 0 && std::fabs(dy) >= std::fabs(dx)) to = CellPoint(first.row + 1, first.col);
    if (dy < 0 && std::fabs(dy) >= std::fabs(dx)) to = CellPoint(first.row - 1, first.col);
    if (dx < 0 && std::fabs(dx) >= std::fabs(dy)) to = CellPoint(first.row, first.col - 1);
    if (dx > 0 && std::fabs(dx) >= std::fabs(dy)) to = CellPoint(first.row, first.col + 1);
    return to;
}

// A press (is_move false) stores one selected cell, and a later move supplies its neighbour as the
// second. selected_cells carries that state between calls: a move counts only while it holds
// exactly one cell. Once two cells are there, the rules give the pair an action code, which
// decides whether it bounces back or uses a move.
void PanelGame::do_touch_apptype_1_at(const eng::Vec2& point, bool is_move, bool is_double_tap) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || g == nullptr || touch_lock) return;
    // Cells and sprites trade places at the start of an exchange while the sprites are still
    // travelling, so no new selection starts until they have arrived.
    for (const auto& row : sp_symbol_matrix)
        for (const SpriteTilo* tile : row)
            if (tile != nullptr && tile->swap_moving) return;
    // A total below 1 means the level has no limit of that kind, so the amount left is tested only
    // when there is a total.
    if (g->time_total >= 1 && g->time_left < 1) return;
    if (g->moves_total >= 1 && g->moves_left < 1) return;

    auto refuse = [this] {
        selected_cells.clear();
        of_remove_touch_light();
    };

    const CellPoint touched = of_get_cellpoint_by_point(point);
    idle_ticks = 0;
    of_remove_touch_light();
    if (effect_game != nullptr) {
        const TiloCell* cell = of_cell(touched.row, touched.col);
        if (cell != nullptr && cell->can_move_exchange())
            touch_light = effect_game->of_play_touch_light_clipping(touched.row, touched.col);
    }

    // While a booster waits for its target the touch belongs to it. The return comes whether or
    // not the booster took the cell, so the same touch cannot also begin a swap.
    if (g->magic != nullptr && g->magic->is_have_doing_tool_wait_touch()) {
        if (do_touch_apptype_1_magic(touched.row, touched.col, is_move) && layer_game != nullptr &&
            layer_game->panel_up != nullptr)
            layer_game->panel_up->of_play_girl_magic();
        of_remove_touch_light();
        return;
    }

    CellPoint candidate = touched;
    if (!is_move) {
        touch_begin_pos = point;
        selected_cells.clear();
    } else {
        of_remove_touch_light();
        // Completing or refusing a swap empties the selection, so further moves of the same finger
        // end here until a new press selects a cell.
        if (selected_cells.size() != 1) {
            selected_cells.clear();
            return;
        }
        candidate = of_get_drag_neighbour(selected_cells.front(), touched, point);
        if (candidate == CellPoint()) {
            // The finger stayed where the touch began: a plain tap.
            selected_cells.clear();
            return;
        }
    }

    // The candidate itself.
    TiloCell* cell = of_cell(candidate.row, candidate.col);
    // A drag over the edge of the board gives a candidate without a cell. It has to be turned away
    // here, because the code below indexes sp_symbol_matrix with it directly.
    if (cell == nullptr || !screen->of_check_help_region_can_clicked(candidate.row, candidate.col))
        return refuse();
    if (!cell->can_move_exchange()) {
        for (auto* matrix : {&sp_lock_matrix, &sp_oil_matrix}) {
            const auto r = static_cast<size_t>(candidate.row);
            const auto c = static_cast<size_t>(candidate.col);
            // The sizes are tested before each index, so a matrix without that row or column is
            // passed over.
            if (r < matrix->size() && c < (*matrix)[r].size() && (*matrix)[r][c] != nullptr)
                (*matrix)[r][c]->run_action(EffectGame::create_shake(0.2f, 2, 1));
        }
        if (SpriteTilo* tile = sp_symbol_matrix[static_cast<size_t>(candidate.row)]
                                               [static_cast<size_t>(candidate.col)])
            tile->of_play_cant_swap();
        g->play_sound(EffectGame::kNoSwapSound);
        return;
    }

    // A lone line, bomb or fish with no partner to swap with goes off where it stands.
    if (cell->is_can_double_tool() && screen->screen_clear != nullptr) {
        // Each neighbour is tried against the candidate, and any action other than 0 means a swap
        // there would do something. The tap then stays an ordinary selection. With no such
        // neighbour it is treated as a double tap, which stores the cell twice below.
        ColorMatrix colours = screen->of_get_color_matrix();
        bool partner = false;
        for (const CellPoint& n : CellPoint::get_around(candidate.row, candidate.col))
            if (screen->screen_clear->of_get_action(n.row, n.col, candidate.row, candidate.col,
                                                    colours, true) != 0)
                partner = true;
        if (!partner) is_double_tap = true;
    }

    if (selected_cells.size() == 1) {
        if (!side_by_side(selected_cells.front(), candidate)) {
            selected_cells.clear();
            return;
        }
        selected_cells.push_back(candidate);
    } else {
        selected_cells.assign(1, candidate);
        g->play_sound(kSwitchSound);
        if (!is_double_tap) return;
        selected_cells.push_back(candidate);
    }
    of_remove_touch_light();

    const CellPoint a = selected_cells[0];
    const CellPoint b = selected_cells[1];
    // Only the same cell twice is a double tap. A drag onto a lone tool names two cells: it is
    // a swap like any other, so the wall test and the exchange still apply to it.
    is_double_tap = is_double_tap && a == b;
    TiloScreenClear* rules = screen->screen_clear.get();
    if (rules == nullptr || !is_on_board(a.row, a.col) || !is_on_board(b.row, b.col))
        return refuse();
    // A double tap has no second cell to reach, so neither the neighbour test nor the wall test
    // applies to it.
    if (!is_double_tap && (!side_by_side(a, b) || rules->of_exists_bar(a.row, a.col, b.row, b.col)))
        return refuse();
    // The first cell was tested when it was pressed, but the board can have changed before the
    // drag, so both are asked again.
    if (!of_cell(a.row, a.col)->can_move_exchange() ||
        !of_cell(b.row, b.col)->can_move_exchange()) {
        selected_cells.clear();
        return;
    }

    // The code is worked out while both contents are still in their old cells, and it steers the
    // rest of the method: 0 bounces back, 1 skips the tool reactions, 7 rebuilds both sprites, and
    // 8 gets the long delay.
    const ClearAction action = rules->of_get_action(a.row, a.col, b.row, b.col);
    if (action == 0) {
        // No move is used and the cells keep their contents. The lock covers the bounce and is
        // lifted by do_unlock after 0.5 s.
        touch_lock = true;
        if (effect_game != nullptr) effect_game->of_play_exchange_without_do(a, b);
        of_run_step(kRefusedUnlock, [this] { do_unlock(); });
        selected_cells.clear();
        return;
    }

    PanelUp* panel_up = layer_game != nullptr ? layer_game->panel_up.get() : nullptr;
    if (action != 1 && panel_up != nullptr) panel_up->of_play_girl_tool();
    // These flags let the turn-end rules run once per move. Without this reset a rule that ran
    // after the previous swap would be skipped after this one.
    color2_done = road_done = wind_done = bug_up_done = box_done = false;
    // A watched gift that found no free cell yet stays due until a turn end places it.
    if (gift_box_kind < 1) video_gift_pending = false;
    touch_lock = true;
    selected_cells.clear();
    // do_finish_down ticks the timer bombs only when this is set and then clears it, so one swap
    // costs one tick however many passes follow.
    swapped_this_turn = 1;
    reshuffle_tries = 0;  // a dead board gets its shuffles afresh after every accepted move
    // A count of at least 1 lets the turn-end rules place a chocolate and start again from 0. The
    // parity of the second counter is passed to the choice of its position.
    ++chocolate_idle_moves;
    ++chocolate_hit_moves;

    // The floor of 0 keeps levels without a move limit from going negative. In a limited level,
    // going from 5 to 4 is the first step that sets off the alert below.
    g->moves_left = std::max<int64_t>(0, g->moves_left - 1);
    ++g->moves_used;
    if (g->moves_total >= 1 && g->moves_left <= 4 && panel_up != nullptr)
        panel_up->of_play_moves_left_alert();

    // These totals belong to a single move. The praise at the turn end reads them, so they must
    // start from zero before the first clear.
    if (TiloTarget* target = g->target.get()) {
        target->move_clear_steps = 0;
        target->move_cells_cleared = 0;
        target->move_cascades = 0;
        target->move_combo_count = 0;
    }
    if (screen->tool_need_same_same != nullptr) {
        screen->tool_need_same_same->doing = 0;
        screen->tool_need_same_same->pair_aims.clear();
    }

    // The exchange comes before do_clear, so the rules mark the board with both contents in their
    // new cells. A double tap leaves its cell where it is.
    if (!is_double_tap) do_exchange(a, b, kExchangeTime);
    rules->do_clear(a, b, action);
    if (TiloTarget* target = g->target.get()) {
        target->of_cal_big(action);
        if (panel_up != nullptr)
            if (const TiloCell* at_b = of_cell(b.row, b.col))
                panel_up->of_play_target_add(target->of_get_target_play_imgs_big(action), b.row,
                                             b.col, at_b);
    }
    screen->of_lotus_set_do_touch();
    if (action == 7) {
        of_init_symbol_single(a.row, a.col);
        of_init_symbol_single(b.row, b.col);
    }
    // Only fish needs that have aims but no sprites yet are served, so a need that already has its
    // fish does not get a second set.
    if (effect_game != nullptr)
        for (ToolNeeding& need : screen->tool_needs)
            if (need.doing >= 13 && need.doing <= 16 && !need.fish_aims.empty() &&
                need.sprites.empty())
                effect_game->of_create_fish_active(need);

    rules->do_clear_wind();
    for (int r = 0; r < screen->row_count; ++r)
        for (int c = 0; c < screen->column_count; ++c) of_reset_wind_single(r, c);
    for (int& count : screen->wind_counts) ++count;

    // The effect also chooses the wait. The board stays locked through it, and do_clear receives
    // the action found before the exchange.
    const float delay = play_big_tool_effect(a, b, action);
    screen->of_add_no_new_moves_count();
    of_help_end();
    of_run_step(delay, [this, action] { do_clear(action); });
}

// Swaps the contents and the sprites of two cells together, since the two matrices must keep
// describing the same board. Everything is checked before the first change, so a missing cell or
// tile leaves both untouched. The climbing bugs of the turn end use it too.
void PanelGame::do_exchange(CellPoint a, CellPoint b, float duration) {
    TiloCell* cell_a = of_cell(a.row, a.col);
    TiloCell* cell_b = of_cell(b.row, b.col);
    if (cell_a == nullptr || cell_b == nullptr) return;
    // These are references to the matrix slots, so std::swap changes the matrix itself. Afterwards
    // tile_a is the sprite that came from b, which is why it moves to the centre of a.
    SpriteTilo*& tile_a = sp_symbol_matrix[static_cast<size_t>(a.row)][static_cast<size_t>(a.col)];
    SpriteTilo*& tile_b = sp_symbol_matrix[static_cast<size_t>(b.row)][static_cast<size_t>(b.col)];
    if (tile_a == nullptr || tile_b == nullptr) return;
    TiloCell::do_exchange(cell_a, cell_b);
    std::swap(tile_a, tile_b);
    tile_a->do_move(this, duration, of_cell_centre(a.row, a.col));
    tile_b->do_move(this, duration, of_cell_centre(b.row, b.col));
}

float PanelGame::play_big_tool_effect(CellPoint a, CellPoint b, ClearAction action) {
    if (action == 1) return kSwapDelay;
    PanelUp* panel_up = layer_game != nullptr ? layer_game->panel_up.get() : nullptr;
    if (panel_up != nullptr) panel_up->of_play_girl_xingfen();
    if (action != 8) return kSwapDelay;

    // Both tiles are hidden because the movie, placed halfway between their centres, takes over
    // the picture. Centres at x 30 and 90 put it at 60.
    for (CellPoint p : {a, b})
        if (is_on_board(p.row, p.col))
            if (SpriteTilo* tile =
                    sp_symbol_matrix[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)])
                tile->set_visible(false);
    const eng::Vec2 from = of_cell_centre(a.row, a.col);
    const eng::Vec2 to = of_cell_centre(b.row, b.col);
    const eng::Vec2 mid((from.x + to.x) / 2, (from.y + to.y) / 2);
    PUI::of_create_movie_by_csb_once(layer_effect,
                                     a.row == b.row ? kPairRowMovie : kPairColumnMovie, mid.x,
                                     mid.y, 9, 1.5f * tile_scale_x);
    if (g != nullptr) g->play_sound(kPowerCollectSound);
    return kPairDelay;
}
