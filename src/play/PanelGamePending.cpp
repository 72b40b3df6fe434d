// Steps of later phases that the touch path and the clear pass already call. Each keeps the
// board playable until its phase is built: boosters take no touch.
#include "play/PanelGame.h"

bool PanelGame::do_touch_apptype_1_magic(int, int, bool) { return false; }

void PanelGame::of_help_end() {}
