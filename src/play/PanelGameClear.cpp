// The clear pass driver. Not built yet: a pass clears nothing and schedules nothing.
#include "play/PanelGame.h"

void PanelGame::do_clear(ClearAction) {}
