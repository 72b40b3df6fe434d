#include "events/DialogCompetitionResult.h"

#include "foundation/ButtonBind.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

void DialogCompetitionResult::of_init_ui() {
    if (g != nullptr) opened_from = g->pending_string;
    // The layout is not handed to the base: the dialog closes at once, without an animation.
    eng::Node* layout = PUI::of_create_dialog(this, "csb_ui_ranking/line/dialog_rank_result.csb", 0,
                                              g != nullptr ? g->ui_scale : 1, 60);
    if (g != nullptr) g->of_set_ui_by_country(layout);
    of_bind_button(layout, "button_close", [this] { on_close(); });
}
