#include "frontend/DialogAwardBox.h"

#include "foundation/ButtonBind.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

DialogAwardBox* DialogAwardBox::make(eng::Node* parent, int z, DialogListener* listener) {
    return make_dialog<DialogAwardBox>(parent, z, listener);
}

DialogAwardBox* DialogAwardBox::make_with_callback(eng::Node* parent, int z,
                                                   std::function<void()> callback) {
    DialogAwardBox* box = make_dialog<DialogAwardBox>(parent, z, nullptr);
    if (box != nullptr) box->removing_callback = std::move(callback);
    return box;
}

DialogAwardBox* DialogAwardBox::make_callback(eng::Node* parent, int z,
                                              std::function<void()> callback) {
    DialogAwardBox* box = make_dialog<DialogAwardBox>(parent, z, nullptr);
    if (box != nullptr) box->plain_callback = std::move(callback);
    return box;
}

void DialogAwardBox::of_init_ui() {
    if (g != nullptr) award_text = g->pending_string;
    csb_name = "csb_ui_awardbox/dialog_box.csb";
    root = PUI::of_create_dialog(this, csb_name, 0, g != nullptr ? g->ui_scale : 1, 60);
    close_start_frame = 70;
    if (g != nullptr) g->of_set_ui_by_country(root);
    of_bind_button(root, "button_for_touch", [this] { on_touch(); });
}

void DialogAwardBox::on_touch() {
    if (ended_) return;
    ended_ = true;
    if (removing_callback) {
        const std::function<void()> callback = removing_callback;
        callback();
        of_close_dialog();
    } else if (plain_callback) {
        const std::function<void()> callback = plain_callback;
        callback();
    } else {
        of_send_action(DialogAction::kAwardBoxClosed);
    }
}
