#include "frontend/DialogRate.h"

#include "foundation/ButtonBind.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

void DialogRate::of_init_ui() {
    csb_name = "csb_ui999/dialog_rate.csb";
    root = PUI::of_create_dialog(this, csb_name, 0, g != nullptr ? g->ui_scale : 1, 60);
    close_start_frame = 70;
    if (g != nullptr) g->of_set_ui_by_country(root);
    of_bind_button(root, "button_like_it", [this] { on_like_it(); });
    of_bind_button(root, "button_close", [this] { on_close(); });
}

void DialogRate::on_like_it() {
    PFJava::of_static_call_pubfun_void("of_rate");
    of_close_dialog();
}
