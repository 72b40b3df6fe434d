// Steps of the board that belong to phases built later: the gifts flown onto the board, the
// success run and the result, the booster that removes a bug, and
// the effects of the strongest blasts. Each has the smallest body that lets a turn go on.
#include "play/PanelGame.h"

#include "board/TiloCell.h"

void PanelGame::do_down_deal_christmas_create_box() {}

bool PanelGame::do_down_deal_video_gift_create() { return false; }

// The success run: the board stays locked with the targets met.
void PanelGame::do_finish_succ() {}

void PanelGame::do_finish_dialog_show() { result_shown = true; }

void PanelGame::do_kill_bug(int row, int col) {
    TiloCell* cell = of_cell(row, col);
    if (cell == nullptr) return;
    cell->do_clear_symbol_for_down();
    of_init_symbol_single(row, col);
}

void PanelGame::of_play_pie_bomb_effects(int, int, const eng::Vec2&) {}

void PanelGame::of_play_bomb_timer_exp(int, int) {}
