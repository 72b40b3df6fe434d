// The outcomes of the level's dialogs and panels. Not built yet beyond the rule every receiver
// keeps: a non-null sender is closed first.
#include "level/LayerGame.h"

#include "foundation/DialogPub.h"

void LayerGame::doDialogAction(DialogPub* dialog, DialogAction) {
    if (dialog != nullptr) dialog->of_close_dialog();
}
