/*
 * Shows the rating request and leads both buttons into on_close; the agreeing one first saves a
 * flag and calls the platform. The build stores the root, the layout name and the closing frames
 * in the dialog base's fields, which belong to the close that of_close_dialog starts.
 */
#include "frontend/DialogRate.h"

#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "manager/TiloManager.h"

const char* const DialogRate::kLayout = "csb_ui999/dialog_rate.csb";
const char* const DialogRate::kAgreedKey = "rate_5star";

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";

}  // namespace

DialogRate* DialogRate::make(eng::Node* parent, int z, DialogListener* rate_listener) {
    return make_dialog<DialogRate>(parent, z, rate_listener);
}

void DialogRate::of_init_ui() {
    root =
        PUI::of_create_dialog(this, kLayout, 0, g != nullptr ? g->ui_scale : 1, kOpeningEndFrame);
    if (g != nullptr) g->of_set_ui_by_country(root);
    csb_name = kLayout;
    close_start_frame = kClosingStartFrame;
    close_end_frame = -1;
    PShop::of_bind(root, "button_close", [this] { on_close(); });
    PShop::of_bind(root, "button_like_it", [this] { on_likeit(); });
}

void DialogRate::on_close() {
    // The listener hears of it before the close starts and gets no sender, so the call gives it no
    // pointer to this dialog.
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::kRateClosed);
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogRate::on_likeit() {
    // Recorded before the page is asked for, so the request stands even if the page never opens.
    PF::save_string(kAgreedKey, "true");
    PFJava::of_static_call_pubfun_void("of_rate");
    on_close();
}

void DialogRate::on_email() { on_likeit(); }
