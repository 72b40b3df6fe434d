#include "level/DialogSelect.h"

void DialogSelect::doDialogAction(DialogPub* sender, DialogAction) {
    if (sender != nullptr) sender->of_close_dialog();
}

void DialogSelect::on_button_play() {
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::kPlay);
}

void DialogSelect::on_button_close() {
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::kSelectClosed);
}
