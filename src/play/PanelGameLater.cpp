// Steps of the board that belong to phases built later: the wheel endings, the gifts flown onto
// the board, the coverings, the success run and the result, the booster that removes a bug, and
// the effects of the strongest blasts. Each has the smallest body that lets a turn go on.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "play/SpriteTilo.h"

#include <utility>

int PanelGame::do_tool_need_ending() { return 0; }

void PanelGame::do_down_deal_christmas_create_box() {}

bool PanelGame::do_down_deal_video_gift_create() { return false; }

bool PanelGame::of_covering_check_and_clear_single(int, int) { return false; }

void PanelGame::do_clear_restore_symbol() {}

// The success run: the board stays locked with the targets met.
void PanelGame::do_finish_succ() {}

void PanelGame::do_finish_dialog_show() { result_shown = true; }

void PanelGame::do_kill_bug(int row, int col) {
    TiloCell* cell = of_cell(row, col);
    if (cell == nullptr) return;
    cell->do_clear_symbol_for_down();
    of_init_symbol_single(row, col);
}

void PanelGame::do_exchange(CellPoint a, CellPoint b, float d) {
    if (!is_on_board(a.row, a.col) || !is_on_board(b.row, b.col)) return;
    TiloCell::do_exchange(of_cell(a.row, a.col), of_cell(b.row, b.col));
    std::swap(sp_symbol_matrix[a.row][a.col], sp_symbol_matrix[b.row][b.col]);
    if (SpriteTilo* tile = sp_symbol_matrix[a.row][a.col])
        tile->do_move(this, d, of_cell_centre(a.row, a.col));
    if (SpriteTilo* tile = sp_symbol_matrix[b.row][b.col])
        tile->do_move(this, d, of_cell_centre(b.row, b.col));
}

void PanelGame::of_play_pie_bomb_effects(int, int, const eng::Vec2&) {}

void PanelGame::of_play_bomb_timer_exp(int, int) {}
