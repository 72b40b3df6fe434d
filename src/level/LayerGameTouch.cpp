// Touch routing, keys, the one-second clock and the tap-to-continue button. A touch becomes at
// most one call of the board's touch entry per event: the touch-down (flagged as a double tap when
// the same cell was touched again within 0.28 s), the move once the finger has travelled 0.1 cell,
// or the lift when it never travelled that far.
#include "level/LayerGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Touch.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "level/DialogPause.h"
#include "level/PanelUp.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"
#include "play/PanelGame.h"

#include <cmath>

namespace {

constexpr double kDoubleTapTime = 0.28;
constexpr double kClockSlack = 1e-6;
constexpr float kDoubleTapCancel = 0.16f;  // of a cell width
constexpr float kDragDistance = 0.1f;      // of a cell height
constexpr char kTimeOutSound[] = "music/sound_time_out.mp3";
constexpr char kWarningSound[] = "music/sound_warning.mp3";
constexpr char kButtonSound[] = "music/sound_button_clicked.mp3";
// The bonus run turns every three seconds left (or part of them) into a line tool.
const CellPoint kNoCell(-100, -100);

float ui_scale() { return g != nullptr && g->ui_scale > 0 ? g->ui_scale : 1; }

}  // namespace

bool LayerGame::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!game_started || panel_game == nullptr || touch == nullptr) return true;
    const double now = eng::Clock::now();
    const CellPoint cell = panel_game->of_get_cellpoint_by_touch(touch);
    // Clock readings carry rounding: taps exactly 0.28 s apart are two single taps.
    const bool is_double_tap = now - last_tap_time < kDoubleTapTime - kClockSlack &&
                               panel_game->is_on_board(cell.row, cell.col) && cell == last_tap_cell;
    // A third quick tap does not make a second double tap.
    last_tap_cell = is_double_tap ? kNoCell : cell;
    last_tap_time = now;
    touch_start_point = panel_game->of_touch_point(touch);
    if (!input_enabled) return true;

    TiloScreen* screen = panel_game->of_screen();
    if (screen != nullptr && !screen->helping_magic_gaming.empty() && g != nullptr &&
        g->magic != nullptr) {
        const TiloMagicOneCsb* booster = g->magic->of_get_magic(screen->helping_magic_gaming);
        if (booster->own_count + booster->free_count < 1) {
            screen->helping_magic_gaming.clear();
            panel_game->of_help_end();
        } else if (!booster->selected) {
            return false;  // the guided step waits for the booster to be selected
        }
    }
    drag_pending = true;
    panel_game->do_touch_apptype_1(touch, false, is_double_tap);
    return true;
}

void LayerGame::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (panel_game == nullptr || touch == nullptr) return;
    if (panel_game->of_touch_point(touch).distance(touch_start_point) >
        kDoubleTapCancel * panel_game->cell_width)
        last_tap_cell = kNoCell;  // a drag is never half of a double tap
    if (!drag_pending) return;
    const float travelled = touch->start_location().distance(touch->location()) / ui_scale();
    if (travelled < kDragDistance * panel_game->cell_height) return;
    drag_pending = false;
    panel_game->do_touch_apptype_1(touch, true, false);
}

void LayerGame::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (!drag_pending || panel_game == nullptr) return;
    drag_pending = false;
    panel_game->do_touch_apptype_1(touch, true, false);
}

void LayerGame::onKey(eng::KeyCode code, eng::Event*) {
    if (code != eng::KeyCode::kBack && code != eng::KeyCode::kBackspace) return;
    if (input_enabled) do_pause();
}

bool LayerGame::of_can_touch_button() const {
    if (!input_enabled || panel_game == nullptr || g == nullptr) return false;
    const PanelGame& board = *panel_game;
    if (board.touch_lock || board.succ_running || board.time_over_done) return false;
    if (g->moves_total >= 1 && g->moves_left < 1) return false;
    if (g->time_total >= 1 && g->time_left < 1) return false;
    const TiloScreen* screen = board.of_screen();
    return screen == nullptr || !screen->has_help;
}

void LayerGame::do_pause() {
    if (!of_can_touch_button()) return;
    input_enabled = false;
    DialogPause::make(this, 10, this);
    g->play_sound(kButtonSound);
    PFJava::of_static_call_pubfun_void("of_pause_game");
    g->remaining_count = g->moves_total >= 1 ? g->moves_left : g->time_left;
}

void LayerGame::of_timing() {
    of_run_step(1, [this] { of_timing(); });
    if (g == nullptr) return;
    if (g->ravik_track != nullptr) ++g->ravik_track->track_time_used;
    if (!input_enabled) return;

    if (g->time_total >= 1) {
        g->time_left = std::max<int64_t>(0, g->time_left - 1);
        ++g->time_used;
        if (panel_up != nullptr) panel_up->of_refresh_base();
        if (g->time_left == 0) {
            input_enabled = false;
            if (panel_game != nullptr) panel_game->do_finish_time();
        } else if (g->time_left == 10) {
            g->play_sound(kTimeOutSound);
        } else if (g->time_left < 10) {
            g->play_sound(kWarningSound);
        }
    }
    if (input_enabled && panel_game != nullptr) panel_game->do_help_next_points();
}

int64_t LayerGame::of_get_bonus_coins() {
    if (g == nullptr) return 0;
    // On a timed level the bonus run pays for the seconds left, not for moves.
    return PanelGame::of_tap_continue_coins(g->moves_total, g->moves_left, g->time_total,
                                            g->time_left, g->screen.get());
}

void LayerGame::on_tap_continue() {
    skip_to_result = true;
    if (eng::Node* tap = PUI::of_find_by_name(this, "button_tap_continue")) tap->set_visible(false);
    if (g != nullptr && g->level_never_passed && panel_up != nullptr)
        panel_up->coin_counter += of_get_bonus_coins();
    if (panel_game != nullptr) panel_game->do_finish_dialog_show();
}
