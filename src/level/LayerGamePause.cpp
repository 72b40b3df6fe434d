// What the level scene does with the pause dialog's outcomes.
#include "level/LayerGame.h"

#include "events/TiloTreasure.h"
#include "foundation/PFJava.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "play/PanelGame.h"

namespace {

// A quit or a retry gives the attempt up: a life is used, the loss is reported, the streak ends.
void give_up_attempt(int level_event) {
    if (g == nullptr) return;
    if (g->magic != nullptr) g->magic->of_use_life_do();
    PFJava::of_static_call_umeng_fail(g->current_level);
    g->of_track_level(level_event, 0);
    if (g->treasure != nullptr) g->treasure->of_fail();
}

}  // namespace

bool LayerGame::of_pause_dialog_action(DialogAction action) {
    switch (action) {
        case DialogAction::kPauseResume:
            input_enabled = true;
            if (panel_game != nullptr && panel_game->node_board != nullptr)
                panel_game->node_board->set_visible(true);
            return true;
        case DialogAction::kPauseQuit:
            give_up_attempt(104);
            do_close(false);
            return true;
        case DialogAction::kPauseRetry:
            // The level is restarted first, so the reports name the level played again.
            if (g != nullptr) g->of_retry();
            give_up_attempt(105);
            do_close(true);
            return true;
        default:
            return false;
    }
}
