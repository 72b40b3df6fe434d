// Steps of the board that belong to phases built later: the wheel endings, the gifts flown onto
// the board, the coverings, the booster that removes a bug, and the effects of the strongest
// blasts. Each has the smallest body that lets a turn go on.
#include "play/PanelGame.h"

#include "board/TiloCell.h"

int PanelGame::do_tool_need_ending() { return 0; }

void PanelGame::do_down_deal_christmas_create_box() {}

bool PanelGame::do_down_deal_video_gift_create() { return false; }

bool PanelGame::of_covering_check_and_clear_single(int, int) { return false; }

void PanelGame::do_kill_bug(int row, int col) {
    TiloCell* cell = of_cell(row, col);
    if (cell == nullptr) return;
    cell->do_clear_symbol_for_down();
    of_init_symbol_single(row, col);
}

void PanelGame::of_play_pie_bomb_effects(int, int, const eng::Vec2&) {}

void PanelGame::of_play_bomb_timer_exp(int, int) {}
