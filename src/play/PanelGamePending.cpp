// Steps of later phases that the touch path and the clear pass already call. Each keeps the
// board playable until its phase is built: the tutorial's end waits.
#include "play/PanelGame.h"

void PanelGame::of_help_end() {}
