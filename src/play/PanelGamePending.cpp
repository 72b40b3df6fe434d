// Steps of later phases that the touch path and the clear pass already call. Each keeps the
// board playable until its phase is built: boosters take no touch, the charge, the factories and
// the coverings do nothing.
#include "play/PanelGame.h"

bool PanelGame::do_touch_apptype_1_magic(int, int, bool) { return false; }

void PanelGame::do_clear_symbol_add_charge(const TiloCell&, const TiloCell&, int, int) {}

void PanelGame::do_clear_combine_charge_magic(int, int, int) {}

bool PanelGame::do_clear_charge_screen() { return false; }

void PanelGame::do_clear_factory_create(float&) {}

void PanelGame::do_clear_charge_magic(float&) {}

void PanelGame::do_clear_restore_symbol() {}

void PanelGame::of_covering_collect(const TiloCell&, const TiloCell&, int, int) {}

void PanelGame::of_bigstone_reset_clearing_reason() {}

bool PanelGame::of_bigstone_check_and_clear() { return false; }
