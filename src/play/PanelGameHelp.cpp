// The tutorial overlay and the carpet layer. Not built yet: no tutorial shows and the carpet
// container stays empty.
#include "play/PanelGame.h"

void PanelGame::of_create_help() {}

void PanelGame::of_footcloth_reset() {}
