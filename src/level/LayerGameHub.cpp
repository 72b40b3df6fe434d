// The outcomes of the level's dialogs and panels. Not built yet beyond the rule every receiver
// keeps: a non-null sender is closed first.
#include "level/LayerGame.h"

#include "foundation/DialogPub.h"

void LayerGame::doDialogAction(DialogPub* dialog, DialogAction action) {
    if (dialog != nullptr) dialog->of_close_dialog();
    // ---- the start sequence: play, close, entry dialogs done (LayerGameStart.cpp) ----
    if (of_start_dialog_action(action)) return;
    // ---- end of the start sequence ----
    // ---- the pause dialog: resume, quit, retry (LayerGamePause.cpp) ----
    if (of_pause_dialog_action(action)) return;
    // ---- end of the pause dialog ----
}
