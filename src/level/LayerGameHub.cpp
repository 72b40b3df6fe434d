// The outcomes of the level's dialogs and panels. Not built yet beyond the rule every receiver
// keeps: a non-null sender is closed first.
#include "level/LayerGame.h"

#include "foundation/DialogPub.h"
#include "level/PanelDown.h"
#include "level/PanelUp.h"

void LayerGame::doDialogAction(DialogPub* dialog, DialogAction action) {
    if (dialog != nullptr) dialog->of_close_dialog();

    // ---- the booster shop opened by the bottom panel ------------------------------------------
    // 11: the shop closed: input comes back. 18: a booster was bought and the shop stays open:
    // the panels show the new count, input stays off until the shop closes.
    if (action == DialogAction::kBoosterShopClosed || action == DialogAction::kBoosterBought) {
        if (action == DialogAction::kBoosterShopClosed) input_enabled = true;
        if (panel_down != nullptr) panel_down->of_refresh();
        if (panel_up != nullptr) panel_up->of_refresh_base();
        return;
    }
    // ---- end of the booster shop's block --------------------------------------------------------
}
