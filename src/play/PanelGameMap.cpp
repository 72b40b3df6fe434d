// The background map under the board and the position file. Not built yet: the map container
// stays empty.
#include "play/PanelGame.h"

void PanelGame::of_init_map() {}

// The map draws nothing for a tile passing a portal.
void PanelGame::of_map_play_through(int, int, int) {}
