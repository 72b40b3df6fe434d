/*
 * Builds the dialog from its layout at the manager's interface scale and turns one press of
 * continue into a new task, a report to the listener and a close, in that order.
 */
#include "events/DialogBuildingLittleStart.h"

#include "events/TiloBuildingLittle.h"
#include "foundation/ButtonBind.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

void DialogBuildingLittleStart::of_init_ui() {
    csb_name = "csb_ui_building/snowman/dialog_start_snowman.csb";
    root = PUI::of_create_dialog(this, csb_name, 0, g != nullptr ? g->ui_scale : 1, 40);
    close_start_frame = 50;
    if (g != nullptr) g->of_set_ui_by_country(root);
    of_bind_button(root, "button_continue", [this] { on_continue(); });
    if (g != nullptr) PUI::of_language_hide_and_show(root, "node_message", g->language);
}

void DialogBuildingLittleStart::on_continue() {
    // A press while the closing frames play is dropped, so the task is not opened twice.
    if (closing()) return;
    // With 41 as the highest opened index, the task is opened with 42.
    if (g != nullptr && g->building_little != nullptr && g->stage != nullptr)
        g->building_little->of_open_new_task(g->stage->of_get_opened_index_max() + 1);
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::kBuildingContinue);
    of_close_dialog();
    if (g != nullptr) g->of_track_level(152, 0);
}
