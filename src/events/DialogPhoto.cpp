#include "events/DialogPhoto.h"

#include "foundation/ButtonBind.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

DialogPhoto* DialogPhoto::make(eng::Node* parent, int z, DialogListener* listener) {
    return make_dialog<DialogPhoto>(parent, z, listener);
}

void DialogPhoto::of_init_ui() {
    std::string pending;
    if (g != nullptr) {
        pending = g->pending_string;
        g->pending_string.clear();
    }
    if (pending == "show_all") {
        view_mode = "show_all";
    } else {
        view_mode = "show_one";
        photo_id = pending;
    }
    csb_name = "csb_ui_photo/dialog_photocollect.csb";
    root = PUI::of_create_dialog(this, csb_name, 0, g != nullptr ? g->ui_scale : 1, 60);
    close_start_frame = 70;
    if (g != nullptr) g->of_set_ui_by_country(root);
    of_bind_button(root, "button_close", [this] { on_close(); });
}
