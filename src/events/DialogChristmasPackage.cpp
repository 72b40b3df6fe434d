/*
 * Joins a pack purchase to two ways of closing, the close button and a custom event, which both
 * end in on_close. The event listener is held in closing_listener_ from onEnter until onExit or
 * destruction, whichever comes first. Buying is passed on to the purchase object, which keeps its
 * state.
 */
#include "events/DialogChristmasPackage.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "manager/TiloManager.h"

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";

}  // namespace

DialogChristmasPackage* DialogChristmasPackage::make(eng::Node* parent, int z,
                                                     DialogListener* popup_listener) {
    return make_dialog<DialogChristmasPackage>(parent, z, popup_listener);
}

// The listener's callback captures this dialog, so it must not outlive it; after onExit the
// pointer is already null and the call does nothing.
DialogChristmasPackage::~DialogChristmasPackage() { stop_listening(); }

void DialogChristmasPackage::of_init_ui() {
    if (g == nullptr) return;
    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);
    PShop::of_bind(root, "button_close", [this] { on_close(); });
    PShop::of_bind(root, "button_buy_discount", [this] { on_buy(kRow); });
}

void DialogChristmasPackage::onEnter() {
    DialogPub::onEnter();
    // A second onEnter without an onExit between would overwrite the pointer, and the first
    // listener could no longer be removed.
    if (closing_listener_ != nullptr) return;
    closing_listener_ = eng::Director::instance()->event_dispatcher()->add_custom_event_listener(
        kClosingEvent, [this](eng::EventCustom*) {
            // Closed once: an event while the closing frames play changes nothing.
            if (!closing()) on_close();
        });
}

void DialogChristmasPackage::onExit() {
    stop_listening();
    DialogPub::onExit();
}

void DialogChristmasPackage::stop_listening() {
    if (closing_listener_ == nullptr) return;
    eng::Director::instance()->event_dispatcher()->remove_listener(closing_listener_);
    closing_listener_ = nullptr;
}

void DialogChristmasPackage::on_close() {
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogChristmasPackage::on_buy(int row) { purchase.on_buy(row); }

void DialogChristmasPackage::on_buy_end() { purchase.on_buy_end(); }
