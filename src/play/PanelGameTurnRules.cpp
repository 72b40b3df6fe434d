// The end-of-turn board rules: once the board has settled after a move, the obstacles' rules run
// one at a time in a fixed order. A rule that changes the board starts another clear pass and
// returns; that pass ends in another settle, which enters the driver again from the top, so the
// rules that may run once per move test their flag first.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "board/TiloTarget.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/Hide.h"
#include "engine/MoveTo.h"
#include "engine/Sequence.h"
#include "engine/Show.h"
#include "engine/Sprite.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "play/EffectGame.h"
#include "play/SpriteTilo.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr ClearReason kReasonPieLast = 8;
constexpr ClearReason kReasonStoneGroupLast = 10;
constexpr ClearReason kReasonWind = 12;
constexpr int kSymbolStone = 9;
constexpr int kSymbolChocolate = 10;
constexpr int kSymbolGoods = 11;
constexpr int kGoodsBug = 1;

bool is_pie_part(const TiloCell& cell) {
    return cell.symbol == kSymbolStone && cell.subtype >= 10 && cell.subtype <= 13;
}
bool is_stone_group_part(const TiloCell& cell) {
    return cell.symbol == kSymbolStone && cell.subtype >= 20 && cell.subtype <= 23;
}

int marked_cells(TiloScreen& screen) {
    return screen.screen_clear != nullptr ? screen.screen_clear->do_clear_auto() : 0;
}

}  // namespace

void PanelGame::of_clear_post(float delay) {
    of_run_step(delay, [this] { do_clear(ClearAction(1)); });
}

bool PanelGame::can_spend_full_charge() const {
    const TiloScreen* screen = of_screen();
    if (g == nullptr || g->magic == nullptr || screen == nullptr) return false;
    if (g->magic->magic_charge_points < g->magic->magic_charge_need) return false;
    // Without a cell for the gift the pass would spend nothing and the rule would ask again at
    // every settle: the charge is kept for a later turn instead.
    std::vector<std::vector<int>> marks(
        static_cast<size_t>(screen->row_count),
        std::vector<int>(static_cast<size_t>(screen->column_count)));
    return !screen->of_get_pos_create_symbol_or_tool(1, -1, marks).empty();
}

bool PanelGame::can_blow_mushrooms() const {
    const TiloScreen* screen = of_screen();
    if (screen == nullptr) return false;
    // A cell whose wind was blown off this turn ignores every blow until the next swap stands
    // the wind again. Armed now, such a mushroom would outlive its last blow and be armed again
    // at every settle, a pass each time, and the board would never come back to the player: the
    // mushrooms wait for a turn in which all of them can take it.
    // Without a mushroom there is nothing to arm. (A mushroom is a stone: the symbol is asked
    // first, as the board's other cells are passed on it.)
    bool any = false;
    for (const TiloCell& cell : screen->cells) {
        if (cell.symbol != kSymbolStone || !cell.is_mushroom()) continue;
        if (cell.wind == 1) return false;
        any = true;
    }
    return any;
}

void PanelGame::do_down_step2() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || g == nullptr) return;
    if (flight_hold > 0) {
        of_run_step(0.01f, [this] { do_down_step2(); });
        return;
    }
    for (TiloCell& cell : screen->cells) cell.can_clear = true;
    TiloTarget* target = screen->target;
    if (target != nullptr) {
        ++target->move_cascades;
        ++target->move_combo_count;
    }

    if (marked_cells(*screen) > 0) return of_clear_post(0.05f);

    if (!color2_done) {
        color2_done = true;
        color2_changing = true;
        bool changed = false;
        // A cell without a second colour (the most) keeps its colour: it is passed here.
        for (int r = 0; r < screen->row_count; ++r)
            for (int c = 0; c < screen->column_count; ++c)
                if (TiloCell* cell = screen->of_cell(r, c);
                    cell->color2 >= 0 && cell->do_color2()) {
                    of_init_symbol_single(r, c);
                    changed = true;
                }
        color2_changing = false;
        if (changed && marked_cells(*screen) > 0) return of_clear_post(0.7f);
    }
    if (!wind_done) {
        wind_done = true;
        if (do_down_deal_wind()) return of_clear_post(0.8f);
    }
    if (!road_done) {
        road_done = true;
        if (do_down_deal_road() && marked_cells(*screen) > 0) return of_clear_post(0.5f);
    }
    if (do_tool_need_ending() == 1) return;  // the wheel's last step starts the next pass
    if (can_blow_mushrooms() && screen->of_reset_mushroom_state()) return of_clear_post(0.5f);
    if (screen->of_reset_pie_bomb_state()) return do_tool_need_ending_pie_bomb();

    if (chocolate_idle_moves >= 1) {
        const CellPoint at = screen->of_get_chocolate_position(chocolate_hit_moves % 2 == 0);
        TiloCell* cell = of_cell(at.row, at.col);
        if (cell != nullptr && cell->kind == 1) {
            const TiloScreen* hidden = g->screen_hide.get();
            if (hidden != nullptr && hidden->row_count == screen->row_count &&
                hidden->column_count == screen->column_count)
                TiloCell::of_copy_dynamic(cell, hidden->of_cell(at.row, at.col));
            cell->symbol = kSymbolChocolate;
            cell->chocolate = 1;
            chocolate_idle_moves = 0;
            of_init_symbol_single(at.row, at.col);
            g->play_sound("music/sound_create_chocolate.mp3");
        }
    }
    if (!bug_up_done && turn_count >= 1 && do_down_deal_bug_up()) {
        bug_up_done = true;
        if (marked_cells(*screen) > 0) return of_clear_post(0.5f);
    }
    if (can_spend_full_charge()) return of_clear_post(0.5f);
    if (panel_game_luck_tool_due(box_done, g->mode_id, g->moves_used)) {
        box_done = true;
        do_down_deal_christmas_create_box();
        marked_cells(*screen);
        return of_clear_post(1.5f);
    }
    if (video_gift_pending && do_down_deal_video_gift_create()) {
        video_gift_pending = false;
        marked_cells(*screen);
        gift_box_kind = -1;
        return of_clear_post(1.5f);
    }
    // Only a covering's anchor opens (the check passes every other cell on the same test, doing
    // nothing): it is asked of those alone, the board being read as it stands after each one.
    bool opened = false;
    for (int r = 0; r < screen->row_count; ++r)
        for (int c = 0; c < screen->column_count; ++c) {
            const TiloCell* cell = screen->of_cell(r, c);
            if (cell->covering == 1 && cell->covering_anchor == 1 &&
                of_covering_check_and_clear_single(r, c))
                opened = true;
        }
    if (opened) {
        do_clear_restore_symbol();
        return of_clear_post(1.5f);
    }

    if (succ_running) return do_finish_succ();
    if (target != nullptr && target->is_passed()) {
        succ_running = true;
        g->targets_met = true;
        target->move_cascades = 0;
        return do_finish_succ();
    }
    do_finish_down();
}

bool PanelGame::do_down_deal_wind() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return false;
    const std::vector<CellPoint> from = screen->of_get_wind_from_positions();
    // No wind on the board: none blows on, and the places for none would be drawn from a list of
    // every cell for nothing (a draw of none draws no number). Most boards have no wind.
    if (from.empty()) return false;
    const std::vector<CellPoint> to =
        screen->of_get_wind_to_positions(static_cast<int>(from.size()));
    for (size_t i = 0; i < from.size(); ++i) {
        const CellPoint old_at = from[i];
        TiloCell* old_cell = of_cell(old_at.row, old_at.col);
        if (old_cell != nullptr && old_cell->wind == 2) {
            old_cell->wind = 1;
            of_reset_wind_single(old_at.row, old_at.col);
        }
        if (i >= to.size()) continue;
        const CellPoint new_at = to[i];
        TiloCell* new_cell = of_cell(new_at.row, new_at.col);
        if (new_cell == nullptr || new_cell->kind != 1) continue;
        new_cell->wind = 2;
        screen->cell_clears[new_at.row][new_at.col].of_add_reason(kReasonWind);
        of_reset_wind_single(new_at.row, new_at.col);
        if (eng::Sprite* mark = sp_wind_matrix[new_at.row][new_at.col]) {
            mark->set_visible(false);
            mark->run_action(
                eng::Sequence::create(eng::DelayTime::create(0.5f), eng::Show::create()));
        }
        if (eng::Sprite* fan = sp_wind_fan_matrix[new_at.row][new_at.col]) {
            // A wind coming back from off the board has no old cell: it appears in place.
            if (is_on_board(old_at.row, old_at.col))
                fan->set_position(of_cell_centre(old_at.row, old_at.col));
            fan->run_action(eng::MoveTo::create(0.3f, of_cell_centre(new_at.row, new_at.col)));
        }
    }
    return !from.empty();
}

bool PanelGame::do_down_deal_road() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return false;
    bool moved = false;
    for (const std::vector<CellPoint>& road : screen->roads) {
        if (!screen->can_move_path(road)) continue;
        const size_t n = road.size();
        const CellPoint first = road[0];
        const CellPoint last = road[n - 1];
        SpriteTilo* kept_tile = sp_symbol_matrix[first.row][first.col];
        TiloCell kept_content;
        TiloCell::of_copy_dynamic(of_cell(first.row, first.col), &kept_content);
        for (size_t j = 0; j + 1 < n; ++j) {
            const CellPoint a = road[j];
            const CellPoint b = road[j + 1];
            TiloCell::of_copy_dynamic(of_cell(b.row, b.col), of_cell(a.row, a.col));
            sp_symbol_matrix[a.row][a.col] = sp_symbol_matrix[b.row][b.col];
        }
        TiloCell::of_copy_dynamic(&kept_content, of_cell(last.row, last.col));
        sp_symbol_matrix[last.row][last.col] = kept_tile;

        // The wrapped tile enters the road's end from outside, unless the road is a loop.
        const bool loop =
            std::abs(first.row - last.row) <= 1 && std::abs(first.col - last.col) <= 1;
        if (kept_tile != nullptr && !loop && n >= 2) {
            const CellPoint before = road[n - 2];
            kept_tile->set_position(of_cell_centre(last.row + (last.row - before.row),
                                                   last.col + (last.col - before.col)));
        }
        for (const CellPoint& p : road)
            if (SpriteTilo* tile = sp_symbol_matrix[p.row][p.col])
                tile->do_move(this, 0.3f, of_cell_centre(p.row, p.col));
        if (g != nullptr) g->play_sound("music/sound_road.mp3");
        moved = true;
    }
    return moved;
}

bool PanelGame::do_down_deal_bug_up() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return false;
    const auto climbs = [](const TiloCell& cell) {
        return cell.kind == 1 && cell.symbol == kSymbolGoods && cell.move_type == kGoodsBug &&
               cell.move_hits == 1;
    };
    // Most boards have no bug that climbs: then none moves, and the look for bugs that would
    // leave the board (it only reads) is not needed to say so.
    if (std::none_of(screen->cells.begin(), screen->cells.end(), climbs)) return false;
    if (!screen->of_get_bug_up_failing().empty()) return false;
    bool moved = false;
    // From the top down, so a bug that climbed is not met again in this turn end.
    for (int r = screen->row_count - 1; r >= 0; --r)
        for (int c = 0; c < screen->column_count; ++c) {
            if (!climbs(*screen->of_cell(r, c))) continue;
            const CellPoint to = screen->of_get_bug_up_to(r, c);
            if (!is_on_board(to.row, to.col)) continue;
            do_exchange(CellPoint(r, c), to, 0.18f);
            moved = true;
        }
    return moved;
}

void PanelGame::do_tool_need_ending_pie_bomb() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    CellPoint anchor;
    std::vector<CellPoint> group;
    for (int r = 0; r < screen->row_count; ++r)
        for (int c = 0; c < screen->column_count; ++c) {
            const TiloCell& cell = *screen->of_cell(r, c);
            TiloCellClear& record = screen->cell_clears[r][c];
            const bool pie = is_pie_part(cell);
            const bool stone = is_stone_group_part(cell);
            if (!pie && !stone) {
                record.of_add_reason(kReasonPieLast);  // the blast hits the whole board
                continue;
            }
            if (!cell.final_blow) continue;
            record.of_add_reason(pie ? kReasonPieLast : kReasonStoneGroupLast);
            if (cell.subtype != 10 && cell.subtype != 20) continue;
            anchor = CellPoint(r, c);
            const eng::Vec2 base = of_cell_centre(r, c);
            const eng::Vec2 centre(base.x + cell_width / 2, base.y + cell_height / 2);
            of_play_pie_bomb_effects(r, c, centre);
            of_play_sound_post(2.8f, "music/word/word_cool.mp3");
            last_shake_time = eng::Clock::now();
            group = {CellPoint(r, c), CellPoint(r, c + 1), CellPoint(r + 1, c),
                     CellPoint(r + 1, c + 1)};
        }
    for (int r = 0; r < screen->row_count; ++r)
        for (int c = 0; c < screen->column_count; ++c) {
            TiloCellClear& record = screen->cell_clears[r][c];
            if (!record.reasons.empty())
                record.of_set_effect_time_post(CellPoint(r, c), anchor, kReasonPieLast);
        }
    ++ii_count_stop_clearing;
    of_run_step(2.5f, [this] {
        of_reduce_ii_count_stop_clearing_count();
        do_clear(ClearAction(1));
    });
    if (!group.empty() && screen->of_get_footcolth_by_region(group))
        for (auto& row : screen->cell_clears)
            for (TiloCellClear& record : row)
                if (!record.reasons.empty()) record.footcloth = 1;
}

// The blast of a 2x2 group: the power gathers on the group's centre at once, the tiles around it
// recoil at 1.9 s and the full-screen blast follows at 2 s, as the pass that clears the board
// runs at 2.5 s.
void PanelGame::of_play_pie_bomb_effects(int anchor_row, int anchor_col, const eng::Vec2& centre) {
    if (effect_game == nullptr) return;
    effect_game->of_play_power_collect(centre.x, centre.y);
    of_run_step(1.9f, [this, anchor_row, anchor_col] {
        if (effect_game) effect_game->of_play_phisical_effect(anchor_row, anchor_col, 24);
    });
    of_run_step(2.0f, [this, centre] {
        if (effect_game) effect_game->of_play_movie_bomb_full_screen(centre.x, centre.y);
    });
}
