// Steps of later phases that the touch path and the clear pass already call. Each keeps the
// board playable until its phase is built: boosters take no touch, nothing falls onto a new
// tool, the idle hint and the time-out wait.
#include "play/PanelGame.h"

#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "play/EffectGame.h"

bool PanelGame::do_touch_apptype_1_magic(int, int, bool) { return false; }

void PanelGame::of_help_end() {}

CellPoint PanelGame::dd_find_pos_to(int, int) { return CellPoint(); }

// The board shakes at most once in 2 s.
void PanelGame::play_panel_shake(int) {
    const double now = eng::Clock::now();
    if (now - last_shake_time < 2 || node_board == nullptr) return;
    last_shake_time = now;
    node_board->run_action(EffectGame::create_shake(0.5f, 8, 2));
}

void PanelGame::do_help_next_points() {}

void PanelGame::do_finish_time() {}

void PanelGame::do_finish_dialog_show() {}
