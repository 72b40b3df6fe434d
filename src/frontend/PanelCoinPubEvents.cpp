// The top bar's event entries: the side-mode button and invitation decided at build, and the
// photo album button.
#include "events/DialogPhoto.h"
#include "events/DialogThirdModelAskEnter.h"
#include "events/TiloThirdModel.h"
#include "frontend/PanelCoinPub.h"
#include "manager/TiloManager.h"

namespace {

constexpr int kEventDialogZ = 999;

}  // namespace

void PanelCoinPub::of_init_third_model() {
    TiloThirdModel* side_mode = g->third_model.get();
    eng::Node* button = find("button_third_model_activity");
    if (side_mode == nullptr) return;
    if (side_mode->of_is_during_activity()) {
        if (button != nullptr) button->set_visible(!side_mode->of_is_reach_accomplish_limit());
        return;
    }
    if (!side_mode->of_is_need_start_activity()) return;
    // Built before the window opens: its label first shows the ended window's (empty) text.
    DialogThirdModelAskEnter::make(this, kEventDialogZ, nullptr);
    side_mode->of_start_activity();
    if (button != nullptr) button->set_visible(true);
}

void PanelCoinPub::on_photoes() {
    g->pending_string = "show_all";
    DialogPhoto::make(this, kEventDialogZ, nullptr);
    g->of_track_function("n_photo_open_from_map");
}
