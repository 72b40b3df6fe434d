/*
 * Offers the competition to the player and, on continue, starts it in the model before the
 * listener hears of it and the dialog closes.
 */
#include "events/DialogCompetitionStart.h"

#include "events/TiloCompetition.h"
#include "foundation/ButtonBind.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

void DialogCompetitionStart::of_init_ui() {
    csb_name = "csb_ui_ranking/line/dialog_rank_start.csb";
    root = PUI::of_create_dialog(this, csb_name, 0, g != nullptr ? g->ui_scale : 1, 40);
    close_start_frame = 50;
    if (g != nullptr) g->of_set_ui_by_country(root);
    of_bind_button(root, "button_continue", [this] { on_continue(); });
}

void DialogCompetitionStart::on_continue() {
    // A second tap during closing would otherwise start the competition and report to the listener
    // again.
    if (closing()) return;
    if (g != nullptr && g->competition != nullptr) {
        g->competition->of_start_competition(static_cast<long>(g->current_level));
        g->of_track_level(150, 0);
    }
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::kCompetitionContinue);
    of_close_dialog();
}
