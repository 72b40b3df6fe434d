// Three small services of the board: the idle hint that the scene's one-second tick drives, the
// board shake that strong blasts ask for (at least 2 s apart), and the board side of a continue.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/RotateTo.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "level/PanelUp.h"
#include "manager/TiloManager.h"
#include "manager/TiloUser.h"
#include "play/EffectGame.h"
#include "play/SpriteTilo.h"

#include <algorithm>
#include <cmath>

namespace {

// Counted in calls of do_help_next_points, not measured time, so calls refused while touch is
// locked do not count.
constexpr int64_t kHintTicks = 7;
constexpr int64_t kTutorialHintTicks = 2;
constexpr double kShakeGap = 2.0;
constexpr char kHammerMovie[] = "csb_effect1/effect_magic/csbeffect_magic_hammer_do.csb";

// A total below 1 means that limit is not in use, so its zero remainder is ignored: 0 of 20 moves
// left is the end, 0 of 0 is not. Without g it answers true, which keeps the hint quiet.
bool no_move_or_time_left() {
    if (g == nullptr) return true;
    if (g->moves_total >= 1 && g->moves_left < 1) return true;
    return g->time_total >= 1 && g->time_left < 1;
}

}  // namespace

// Counts one idle tick per call and shows the hint when the threshold is met. The early returns
// leave the count where it stands rather than resetting it.
void PanelGame::do_help_next_points() {
    if (touch_lock || no_move_or_time_left()) return;
    TiloScreen* screen = of_screen();
    if (screen == nullptr || screen->screen_clear == nullptr) return;
    const int64_t threshold = screen->has_help ? kTutorialHintTicks : kHintTicks;
    if (++idle_ticks != threshold) return;
    idle_ticks = 0;

    PanelUp* up = layer_game != nullptr ? layer_game->panel_up.get() : nullptr;
    for (const CellPoint& p : screen->screen_clear->of_get_help_points()) {
        if (!is_on_board(p.row, p.col)) continue;
        SpriteTilo* tile = sp_symbol_matrix[p.row][p.col];
        if (tile == nullptr) continue;
        // Turns to 30, -30, 30 and back to 0 degrees over 1.2 s, so the tile ends upright.
        eng::Action* wiggle =
            eng::Sequence::create(eng::RotateTo::create(0.2f, 30), eng::RotateTo::create(0.4f, -30),
                                  eng::RotateTo::create(0.4f, 30), eng::RotateTo::create(0.2f, 0));
        wiggle->set_tag(SpriteTilo::kTagHint);
        tile->run_action(wiggle);
        // The tag is also noted on the tile itself, which keeps a list of its tagged actions.
        tile->action_tags.push_back(SpriteTilo::kTagHint);
        if (up != nullptr) up->of_play_girl_help();
    }
}

void PanelGame::play_panel_shake(float delay) {
    const double now = eng::Clock::now();
    // With the last shake at 10.0, a request at 11.9 is dropped, not queued, and one at 12.0
    // passes. The absolute difference lets shakes resume even if the clock jumps far back.
    if (std::fabs(now - last_shake_time) < kShakeGap) return;
    last_shake_time = now;
    if (node_board == nullptr) return;
    node_board->run_action(
        eng::Sequence::create(eng::DelayTime::create(delay), EffectGame::create_shake(0.5f, 8, 2)));
}

// Helps the player on after a continue: removes each cell of symbol 11 with move_type 1 and gives
// nearly expired timers more time. The continue is counted even if the board needs no change.
void PanelGame::do_goon_deal_data() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || g == nullptr) return;
    if (g->user != nullptr) ++g->user->current_record.continues;
    bool changed = false;
    for (int r = 0; r < screen->row_count; ++r)
        for (int c = 0; c < screen->column_count; ++c) {
            TiloCell* cell = screen->of_cell(r, c);
            if (cell->symbol == 11 && cell->move_type == 1) {
                const eng::Vec2 at = of_cell_centre(r, c);
                PUI::of_create_movie_by_csb_once(layer_effect, kHammerMovie, at.x, at.y, 9,
                                                 2 * tile_scale_x);
                do_kill_bug(r, c);
                changed = true;
            } else if (cell->tool == 10 && cell->timer <= 5) {
                // A timer of 3 becomes 8 and one of 5 becomes 10, while one of 6 is left alone.
                cell->timer += 5;
                cell->timer_fresh = true;  // skips the next tick
                if (effect_game != nullptr) effect_game->of_play_movie_tool_create(r, c);
                of_init_symbol_single(r, c);
                changed = true;
            }
        }
    // Without a change there is nothing to clear, so touch stays as it was and no clear pass is
    // posted.
    if (!changed) return;
    touch_lock = true;
    of_clear_post(1.0f);
}

// Time wins if both limits are set. 7 s left give (7 + 2) / 3 = 3 and 6 s give 2; a negative
// remainder counts as 0. Moves count one each, and every cell then adds its own award.
int64_t PanelGame::of_tap_continue_coins(int64_t moves_total, int64_t moves_left,
                                         int64_t time_total, int64_t time_left,
                                         const TiloScreen* screen) {
    // A timed level's bonus run turns the seconds left into line tools, one per started 3 s.
    int64_t coins = time_total >= 1    ? (std::max<int64_t>(time_left, 0) + 2) / 3
                    : moves_total >= 1 ? std::max<int64_t>(moves_left, 0)
                                       : 0;
    if (screen != nullptr)
        for (const TiloCell& cell : screen->cells) coins += cell.of_get_tool_award_finish();
    return coins;
}
