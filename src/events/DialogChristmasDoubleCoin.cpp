/*
 * Writes the remaining time once when the layout is built, then again on a schedule that runs
 * between onEnter and onExit. Both buttons end in of_close_dialog with a click sound; the buy
 * button first runs the callback the opener has stored.
 */
#include "events/DialogChristmasDoubleCoin.h"

#include "events/TiloChristmasDoubleCoin.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "manager/TiloManager.h"

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";
const char* const kTickKey = "tick_time";

// Gives an empty text while there is no manager or no double-coin model, so the label goes blank
// instead of keeping an old time.
std::string remain_text() {
    return g != nullptr && g->christmas_double_coin != nullptr
               ? g->christmas_double_coin->of_get_activity_remain_seconds_as_string()
               : std::string();
}

}  // namespace

DialogChristmasDoubleCoin* DialogChristmasDoubleCoin::make(eng::Node* parent, int z,
                                                           DialogListener* popup_listener) {
    return make_dialog<DialogChristmasDoubleCoin>(parent, z, popup_listener);
}

void DialogChristmasDoubleCoin::of_init_ui() {
    if (g == nullptr) return;
    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);
    PShop::of_bind(root, "button_close", [this] { on_close(); });
    PShop::of_bind(root, "button_buy_discount", [this] { on_buy(); });
    PUI::of_set_string(PUI::of_find_by_name(root, kTimeLabel), remain_text());
}

void DialogChristmasDoubleCoin::onEnter() {
    DialogPub::onEnter();
    schedule([this](float elapsed) { tick_time(elapsed); }, kTickSeconds, kTickKey);
}

void DialogChristmasDoubleCoin::onExit() {
    // The scheduled function captures this dialog, so it is taken off under the key it was
    // registered with.
    unschedule(kTickKey);
    DialogPub::onExit();
}

void DialogChristmasDoubleCoin::tick_time(float) {
    // Without a manager of_init_ui returns before it shows a layout, so there may be no label to
    // look for.
    if (root == nullptr) return;
    PUI::of_set_string(PUI::of_find_by_name(root, kTimeLabel), remain_text());
}

void DialogChristmasDoubleCoin::on_close() {
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogChristmasDoubleCoin::on_buy() {
    // The shop opens on the parent before the pop-up's closing frames have played.
    if (buy_callback) buy_callback();
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogChristmasDoubleCoin::of_set_buy_callback(const std::function<void()>& callback) {
    buy_callback = callback;
}
