// The level start. The entry dialogs, the pre-level dialog, the target panel and the pre-level
// tools are not built yet: the entry chooser starts the level at once.
#include "level/LayerGame.h"

#include "foundation/PUI.h"
#include "manager/TiloManager.h"
#include "play/PanelGame.h"

void LayerGame::of_show_competiton_start() { of_start(); }

void LayerGame::of_start() {
    if (game_started) return;
    input_enabled = true;
    game_started = true;
    // What the target panel does on its way out until it exists: the board shows.
    if (eng::Node* board = PUI::of_find_by_name(this, "panel_game")) board->set_visible(true);
    of_run_step(1, [this] { of_timing(); });
    // One pass at once clears what the board holds at the start.
    if (g != nullptr && g->doclear_first && panel_game != nullptr) panel_game->do_clear(0);
    schedule_update();
}
