// The background map under the board and the position file. Not built yet: the map container
// stays empty.
#include "play/PanelGame.h"

void PanelGame::of_init_map() {}
