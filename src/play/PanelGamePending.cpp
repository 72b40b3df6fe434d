// Steps of later phases that the touch path and the clear pass already call. Each keeps the
// board playable until its phase is built: the charge, the factories and
// the coverings do nothing, nothing falls onto a new tool, the idle hint and the time-out wait.
#include "play/PanelGame.h"

#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "play/EffectGame.h"

void PanelGame::do_clear_symbol_add_charge(const TiloCell&, const TiloCell&, int, int) {}

void PanelGame::do_clear_combine_charge_magic(int, int, int) {}

bool PanelGame::do_clear_charge_screen() { return false; }

void PanelGame::do_clear_factory_create(float&) {}

void PanelGame::do_clear_charge_magic(float&) {}

void PanelGame::do_clear_restore_symbol() {}

void PanelGame::of_covering_collect(const TiloCell&, const TiloCell&, int, int) {}

void PanelGame::of_bigstone_reset_clearing_reason() {}

bool PanelGame::of_bigstone_check_and_clear() { return false; }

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
