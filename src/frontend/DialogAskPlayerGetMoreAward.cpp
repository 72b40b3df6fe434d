#include "frontend/DialogAskPlayerGetMoreAward.h"

#include "foundation/ButtonBind.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

void DialogAskPlayerGetMoreAward::of_init_ui() {
    csb_name = "csb_ui_awardbox/dialog_box_for_more_reward.csb";
    root = PUI::of_create_dialog(this, csb_name, 0, g != nullptr ? g->ui_scale : 1, 60);
    close_start_frame = 70;
    if (g != nullptr) g->of_set_ui_by_country(root);
    of_bind_button(root, "button_close", [this] { on_close(); });
}
