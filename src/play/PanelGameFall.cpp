// The per-frame fall and refill. Not built yet: the frame update reaches the board and does
// nothing.
#include "play/PanelGame.h"

void PanelGame::update(float) {}
