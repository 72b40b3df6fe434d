/*
 * Lays out the weekend pack and passes both steps of a purchase on to the purchase member, which
 * holds its state. Granting is done elsewhere: on_buy_finish only puts the reward on display.
 */
#include "events/DialogStaturdaySundayPackage.h"

#include "foundation/PUI.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/PShop.h"
#include "manager/TiloManager.h"

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";

}  // namespace

DialogStaturdaySundayPackage* DialogStaturdaySundayPackage::make(eng::Node* parent, int z,
                                                                 DialogListener* pack_listener) {
    return make_dialog<DialogStaturdaySundayPackage>(parent, z, pack_listener);
}

void DialogStaturdaySundayPackage::of_init_ui() {
    set_name(kName);
    // The name is set before this check, so the dialog carries it even when no layout is built.
    if (g == nullptr) return;
    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);
    PShop::of_bind(root, "button_close", [this] { on_close(); });
    PShop::of_bind(root, "button_buy_discount", [this] { on_buy(kRow); });
}

void DialogStaturdaySundayPackage::on_close() {
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogStaturdaySundayPackage::on_buy(int row) { purchase.on_buy(row); }

void DialogStaturdaySundayPackage::on_buy_end() { purchase.on_buy_end(); }

void DialogStaturdaySundayPackage::on_buy_finish(const std::string& reward) {
    if (g == nullptr) return;
    // Written before the box is created, because the award box reads the pending string for what
    // to show.
    g->pending_string = reward;
    DialogAwardBox* box = DialogAwardBox::create();
    if (box == nullptr) return;
    // The box is built with create rather than make, so its parent is set by hand.
    box->parent = this;
    add_child(box, 999);
}
