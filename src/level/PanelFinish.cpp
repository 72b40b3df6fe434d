#include "level/PanelFinish.h"

#include "foundation/DialogPub.h"

PanelFinish::PanelFinish(LayerGame* game) : layer_game(game) {}

PanelFinish::~PanelFinish() = default;

void PanelFinish::doDialogAction(DialogPub* dialog, DialogAction) {
    if (dialog != nullptr) dialog->of_close_dialog();
}
