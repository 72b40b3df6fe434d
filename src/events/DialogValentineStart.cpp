/*
 * Shows one of two faces, chosen once when the layout is built: continue while the event can go
 * on, otherwise a waiting text with a close button. Continuing takes the gift from the event
 * model, adds it to the wallet and shows it in an award box, whose report closes this dialog.
 */
#include "events/DialogValentineStart.h"

#include "events/TiloValentine.h"
#include "foundation/PUI.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";

}  // namespace

DialogValentineStart* DialogValentineStart::make(eng::Node* parent, int z,
                                                 DialogListener* start_listener) {
    return make_dialog<DialogValentineStart>(parent, z, start_listener);
}

void DialogValentineStart::of_init_ui() {
    if (g == nullptr || g->valentine == nullptr) return;
    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);
    PShop::of_bind(root, "button_close", [this] { on_close(); });
    PShop::of_bind(root, "button_continue", [this] { on_continue(); });

    // The four nodes form two pairs with opposite visibility, so the player sees either the
    // continue button or the close button, not both.
    const bool can_continue = g->valentine->of_can_continue();
    PShop::of_set_visible(PUI::of_find_by_name(root, "button_continue"), can_continue);
    PShop::of_set_visible(PUI::of_find_by_name(root, "sp_text_start"), can_continue);
    PShop::of_set_visible(PUI::of_find_by_name(root, "button_close"), !can_continue);
    PShop::of_set_visible(PUI::of_find_by_name(root, "sp_start_wating"), !can_continue);
}

void DialogValentineStart::on_close() {
    if (g != nullptr) g->play_sound(kClickSound);
    of_close_dialog();
}

void DialogValentineStart::on_continue() {
    if (g == nullptr || g->valentine == nullptr || g->magic == nullptr) return;
    // Only the layout is hidden; the dialog itself has to stay visible as the parent of the award
    // box.
    if (root != nullptr) root->set_visible(false);
    // Empty when this year's gift was taken: then the event is not started again either.
    const std::string gift = g->valentine->of_take_start_award();
    if (gift.empty()) {
        g->play_sound(kClickSound);
        of_close_dialog();
        return;
    }
    // The gift is in the wallet before the box opens, and the pending string only tells the box
    // what to display.
    g->magic->of_award_by_string(gift);
    g->pending_string = gift;
    // This dialog is the box's listener and closes on its report. Without a box no report would
    // come and the hidden dialog would stay open, so it closes at once.
    if (DialogAwardBox::make(this, 999, this) == nullptr) of_close_dialog();
}

void DialogValentineStart::doDialogAction(DialogPub*, DialogAction) { of_close_dialog(); }
