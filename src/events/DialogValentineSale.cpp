/*
 * Builds the sale layout and forwards both purchase steps to the purchase member, which keeps the
 * state of the sale between them.
 */
#include "events/DialogValentineSale.h"

#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "manager/TiloManager.h"

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";

}  // namespace

DialogValentineSale* DialogValentineSale::make(eng::Node* parent, int z,
                                               DialogListener* sale_listener) {
    return make_dialog<DialogValentineSale>(parent, z, sale_listener);
}

void DialogValentineSale::of_init_ui() {
    // Without the manager nothing is built and the name is not set either, so a search by that
    // name does not find this dialog.
    if (g == nullptr) return;
    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);
    PShop::of_bind(root, "button_close", [this] { on_close(); });
    PShop::of_bind(root, "button_buy_discount", [this] { on_buy(kRow); });
    set_name(kName);
}

void DialogValentineSale::on_close() {
    of_close_dialog();
    // The sound is played by the manager, not by this dialog, so it can follow the close call.
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogValentineSale::on_buy(int row) { purchase.on_buy(row); }

void DialogValentineSale::on_buy_end() { purchase.on_buy_end(); }
