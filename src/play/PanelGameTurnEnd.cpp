// The turn end: after the end-of-turn rules found nothing more to do and the targets are not met,
// the turn is counted, a dead board is reshuffled, timer bombs tick and lotuses grow back, and
// either the board goes back to the player or the attempt ends with a fail reason.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "board/TiloTarget.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "level/DialogAskGoon.h"
#include "level/LayerGame.h"
#include "level/PanelUp.h"
#include "manager/TiloManager.h"
#include "manager/TiloUser.h"
#include "play/EffectGame.h"
#include "play/SpriteTilo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kToolTimerBomb = 10;
// Praise follows a move that cleared more than this many symbols or ran this many passes.
constexpr int64_t kPraiseSymbols = 60;
constexpr int64_t kPraisePasses = 4;
// A dead board gets this many shuffles since the last swap or booster before the attempt fails.
constexpr int kShuffleLimit = 2;
constexpr char kFailCountKey[] = "ii_count_fail_times_current_level";
constexpr char kContinueNode[] = "dialog_continue_csb";

PanelUp* top_panel(LayerGame* layer) { return layer != nullptr ? layer->panel_up.get() : nullptr; }

}  // namespace

// The reshuffle steps poll this and put themselves off while a tile is in the air.
bool PanelGame::is_any_tile_jumping() const {
    for (const auto& row : sp_symbol_matrix)
        for (const SpriteTilo* tile : row)
            if (tile != nullptr && tile->jumping) return true;
    return false;
}

// The checks run in a fixed order and the first that applies ends the method. A dead board comes
// before everything, then escaped bugs, bombs, moves and time. Only when none of them applies does
// the last line hand the board back, so a new early return must settle what happens to touch_lock.
void PanelGame::do_finish_down() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || g == nullptr || screen->screen_clear == nullptr) return;
    // reshuffle_tries is not reset here: a reshuffle whose cascade reaches a turn end must not
    // win a dead board two more shuffles. An accepted swap or a booster use resets it.
    ++turn_count;

    // No help points means no swap is possible. The return comes before the timer tick and
    // swapped_this_turn stays set, so the tick is not lost: it falls at the turn end that follows
    // the reshuffle.
    if (screen->screen_clear->of_get_help_points().empty()) {
        if (reshuffle_tries >= kShuffleLimit) {
            of_run_step(2.0f, [this] { do_finish_fail(kFailNoWay); });
            return;
        }
        g->of_track_level(170, 0);
        of_run_step(1.0f, [this] { do_finish_down_reset_screen_array(); });
        return;
    }

    const std::vector<CellPoint> escaped = screen->of_get_bug_up_failing();
    // bug_up_done is set when bugs climbed in this turn, and the climb rule moves none while any
    // bug is about to escape. turn_count was raised above, so "more than 1" here matches the "at
    // least 1" that rule tests before the raise.
    if (turn_count > 1 && !bug_up_done && !escaped.empty()) {
        if (PanelUp* up = top_panel(layer_game)) up->of_play_fail_bug_up(escaped);
        do_finish_fail(kFailBugEscape);
        return;
    }

    if (swapped_this_turn != 0) {
        swapped_this_turn = 0;
        for (int r = 0; r < screen->row_count; ++r)
            for (int c = 0; c < screen->column_count; ++c) {
                TiloCell* cell = screen->of_cell(r, c);
                if (cell->timer_fresh) {
                    cell->timer_fresh = false;  // a fresh timer skips one tick
                } else if (cell->kind == 1 && cell->symbol >= 0 && cell->symbol <= 7 &&
                           cell->tool == kToolTimerBomb) {
                    // A timer going from 1 to 0 is found by the explosion check further down in
                    // this same turn end. The sprite is rebuilt to follow the new value.
                    cell->timer = std::max(0, cell->timer - 1);
                    of_init_symbol_single(r, c);
                }
            }
    }

    // A lotus grows from 1 hit to 2 only if its flag is still 1. The flag is then set to 1 on
    // every lotus, so it grows at the next turn end unless something changes the flag in between.
    for (int r = 0; r < screen->row_count; ++r)
        for (int c = 0; c < screen->column_count; ++c) {
            TiloCell* cell = screen->of_cell(r, c);
            if (!cell->is_lotus()) continue;
            if (cell->lotus_touched == 1 && cell->hits == 1) {
                cell->hits = 2;
                of_init_symbol_single(r, c);
            }
            cell->lotus_touched = 1;
        }

    // Read after the tick so that it sees the new values. Standing before the move check, it also
    // decides the reason when a bomb runs out on the last move.
    const std::vector<CellPoint> exploded = screen->of_get_bomb_timer_zero_position();
    if (!exploded.empty()) {
        do_finish_fail(kFailBombTimer);
        for (const CellPoint& p : exploded) of_play_bomb_timer_exp(p.row, p.col);
        g->play_sound("music/sound_tool_bomb.mp3");
        return;
    }
    if (g->moves_total >= 1 && g->moves_left <= 0) {
        do_finish_fail(kFailMovesOut);
        return;
    }
    if (g->time_total >= 1 && g->time_left <= 0) {
        // do_finish_time only reschedules itself while the lock is held, so the lock has to go
        // first for the time-out to be handled now.
        touch_lock = false;
        do_finish_time();
        return;
    }
    // The two limits differ: 61 symbols earn praise and 60 do not, while exactly 4 passes are
    // enough.
    const TiloTarget* target = screen->target;
    if (target != nullptr &&
        (target->move_cells_cleared > kPraiseSymbols || target->move_clear_steps >= kPraisePasses))
        if (layer_game != nullptr) layer_game->of_play_msg_rand();
    touch_lock = false;
}

// Swaps pairs of cells and then takes one of four ways: clear the matches that arose, finish when
// a move is possible, shuffle again, or fail. touch_lock stays on throughout and is released by a
// later turn end.
void PanelGame::do_finish_down_reset_screen_array() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || screen->screen_clear == nullptr) return;
    // The wait comes before the counter is raised, so polling every 0.1 s does not use up a
    // shuffle.
    if (is_any_tile_jumping()) {
        of_run_step(0.1f, [this] { do_finish_down_reset_screen_array(); });
        return;
    }
    ++reshuffle_tries;
    touch_lock = true;
    const std::vector<CellPoint> cells = screen->of_get_adjust_arrays_random();
    reshuffle_cells = cells;
    const auto fail_later = [this] { of_run_step(2.0f, [this] { do_finish_fail(kFailNoWay); }); };
    if (cells.size() < 2) return fail_later();

    bool exchanged = false;
    // The list is read as pairs, cell 0 with 1 and 2 with 3. Of five cells the last has no partner
    // and stays where it is.
    for (size_t k = 0; k + 1 < cells.size(); k += 2) {
        const CellPoint a = cells[k];
        const CellPoint b = cells[k + 1];
        if (!is_on_board(a.row, a.col) || !is_on_board(b.row, b.col)) continue;
        TiloCell::do_exchange(of_cell(a.row, a.col), of_cell(b.row, b.col));
        // The sprites change slots with the contents, and each then jumps to the centre of the
        // slot it now holds.
        std::swap(sp_symbol_matrix[a.row][a.col], sp_symbol_matrix[b.row][b.col]);
        if (SpriteTilo* tile = sp_symbol_matrix[a.row][a.col])
            tile->do_jump(of_cell_centre(a.row, a.col));
        if (SpriteTilo* tile = sp_symbol_matrix[b.row][b.col])
            tile->do_jump(of_cell_centre(b.row, b.col));
        exchanged = true;
    }
    if (!exchanged) return fail_later();

    if (layer_game != nullptr) layer_game->of_play_msg_no_match();
    // Matches made by the shuffle go through an ordinary clear pass, whose settle leads to the
    // next turn end. That one looks for possible moves again.
    if (screen->screen_clear->do_clear_auto() > 0) return of_clear_post(1.5f);
    if (!screen->screen_clear->of_get_help_points().empty()) {
        of_run_step(1.0f, [this] { do_finish_down_reset_screen_array_succ_end(); });
        return;
    }
    // The first shuffle leaves the counter at 1 and may be repeated after 3 s. The second brings
    // it to 2 and ends the attempt.
    if (reshuffle_tries >= kShuffleLimit) return fail_later();
    of_run_step(3.0f, [this] { do_finish_down_reset_screen_array(); });
}

// Runs once the shuffled tiles have landed. The pass is posted even if do_clear_auto marks
// nothing, because the settle after it is the way back to the turn end that unlocks the board.
void PanelGame::do_finish_down_reset_screen_array_succ_end() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || screen->screen_clear == nullptr) return;
    if (is_any_tile_jumping()) {
        of_run_step(0.1f, [this] { do_finish_down_reset_screen_array_succ_end(); });
        return;
    }
    of_reset_symbols_position();
    screen->screen_clear->do_clear_auto();
    of_clear_post(0.1f);
}

// Puts tiles that stopped slightly off their cell exactly on its centre. It does nothing while any
// tile is moving or jumping, since that would cut into a running animation.
void PanelGame::of_reset_symbols_position() {
    for (const auto& row : sp_symbol_matrix)
        for (const SpriteTilo* tile : row)
            if (tile != nullptr && (tile->moving || tile->jumping)) return;
    for (size_t r = 0; r < sp_symbol_matrix.size(); ++r)
        for (size_t c = 0; c < sp_symbol_matrix[r].size(); ++c) {
            SpriteTilo* tile = sp_symbol_matrix[r][c];
            if (tile == nullptr) continue;
            const eng::Vec2 home = of_cell_centre(static_cast<int>(r), static_cast<int>(c));
            if (tile->position().distance(home) > 0.01f) tile->set_position(home);
        }
}

// Handles the time-out once, guarded by time_over_done. While the board is locked it asks again
// every 0.2 s, so the last chain can still meet the targets and turn the time-out into a win.
void PanelGame::do_finish_time() {
    if (touch_lock) {
        // The time-out never interrupts a running chain: it waits for the board.
        if (!time_over_done) of_run_step(0.2f, [this] { do_finish_time(); });
        return;
    }
    if (time_over_done) return;
    time_over_done = true;
    // A win already under way takes precedence over the time-out.
    if (succ_running || g == nullptr) return;
    g->play_sound("music/sound_time_over.mp3");
    const TiloScreen* screen = of_screen();
    if (screen != nullptr && screen->target != nullptr && screen->target->is_passed()) {
        succ_running = true;
        g->targets_met = true;
        do_finish_succ();
        return;
    }
    do_finish_fail(kFailTimeOut);
}

void PanelGame::do_finish_fail(GameFailReason reason) {
    // can_fail lets only the first failure through. Later calls with another reason change
    // nothing.
    if (!can_fail || g == nullptr) return;
    can_fail = false;
    if (g->user != nullptr) g->user->current_record.result = 0;

    struct Row {
        void (LayerGame::*banner)();
        int code;
    };
    static const Row rows[] = {
        {&LayerGame::of_play_msg_fail_moves_out, 174},
        {&LayerGame::of_play_msg_fail_time_out, 175},
        {&LayerGame::of_play_msg_fail_no_way, 171},
        {&LayerGame::of_play_msg_fail_bomb_timer, 172},
        {nullptr, 0},
    };
    // The reason is used directly as the index, so the rows must keep the order of GameFailReason.
    // A row with a null banner also skips the tracking and the girl's reaction.
    const Row& row = rows[reason];
    if (row.banner != nullptr) {
        if (layer_game != nullptr) (layer_game->*row.banner)();
        g->of_track_level(row.code, 0);
        g->of_track_level(173, 0);
        if (PanelUp* up = top_panel(layer_game)) up->of_play_girl_fail();
    }

    ++g->fail_count;
    PF::save_string(kFailCountKey, PF::tostring(g->fail_count));

    // A board without moves goes straight to the closing dialog after 3 s. The other reasons offer
    // a continue after 1 s.
    if (reason == kFailNoWay) {
        of_run_step(3.0f, [this] { do_finish_dialog_show(); });
        return;
    }
    of_run_step(1.0f, [this, reason] { do_finish_fail_ask_goon(reason); });
}

void PanelGame::do_finish_fail_ask_goon(GameFailReason reason) {
    if (g == nullptr) return;
    if (layer_game != nullptr && PUI::of_find_by_name(layer_game, kContinueNode) != nullptr)
        return;  // an offer is already open
    // A bomb that ran out has no key of its own and shares the one for used-up moves.
    const char* key = reason == kFailTimeOut     ? "fail_time_out"
                      : reason == kFailBugEscape ? "fail_bug_escape"
                                                 : "fail_moves_out";
    ++g->continue_count;
    g->pending_string = key;
    // Its outcome goes to the level scene: a refusal leads to the result, a continue to the
    // continue data.
    if (layer_game != nullptr) DialogAskGoon::make(layer_game, 998, layer_game);
}

void PanelGame::of_play_bomb_timer_exp(int row, int col) {
    if (effect_game != nullptr) effect_game->of_play_movie_bomb_timer_exp(row, col);
}
