// Steps of the board that belong to phases built later: the success run and the result, and the
// effects of the strongest blasts. Each has the smallest body that lets a turn go on.
#include "play/PanelGame.h"

#include "board/TiloCell.h"

// The success run: the board stays locked with the targets met.
void PanelGame::do_finish_succ() {}

void PanelGame::do_finish_dialog_show() { result_shown = true; }

void PanelGame::of_play_pie_bomb_effects(int, int, const eng::Vec2&) {}

void PanelGame::of_play_bomb_timer_exp(int, int) {}
