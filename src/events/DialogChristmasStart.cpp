/*
 * Shows either the continue or the close button, depending on whether today lies in a festival
 * window, and grants the gift on continue. A saved key per festival year decides between granting
 * and just closing. After a grant the award box is opened with this dialog as its listener, so the
 * box's report comes back through doDialogAction and closes both.
 */
#include "events/DialogChristmasStart.h"

#include "engine/DelayTime.h"
#include "engine/JumpBy.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";

}  // namespace

DialogChristmasStart* DialogChristmasStart::make(eng::Node* parent, int z,
                                                 DialogListener* start_listener) {
    return make_dialog<DialogChristmasStart>(parent, z, start_listener);
}

std::string DialogChristmasStart::of_award_start_key() {
    // The begin date is a number of the form year, month, day, so dividing by 10000 leaves the
    // year: 20241216 gives 2024 and the key "christmas_2024award_start". With a begin of 0 the key
    // is "christmas_0award_start".
    const long begin =
        g != nullptr && g->magic != nullptr ? g->magic->of_christmas_get_current().begin : 0;
    return "christmas_" + PF::tostring(begin / 10000) + "award_start";
}

void DialogChristmasStart::of_init_ui() {
    if (g == nullptr || g->magic == nullptr) return;
    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);
    PShop::of_bind(root, "button_close", [this] { on_close(); });
    PShop::of_bind(root, "button_continue", [this] { on_continue(); });

    const bool in_window = g->magic->of_christmas_have_today();
    eng::Node* button_continue = PUI::of_find_by_name(root, "button_continue");
    PShop::of_set_visible(button_continue, in_window);
    PShop::of_set_visible(PUI::of_find_by_name(root, "button_close"), !in_window);

    eng::Node* box = PUI::of_find_by_name(button_continue, "sp_award_box");
    if (box == nullptr) return;
    // The jump has no offset, so the box lands where it started and can repeat without drifting;
    // one round takes 0.3 + 0.5 = 0.8 seconds.
    box->run_action(eng::RepeatForever::create(
        eng::Sequence::create(eng::JumpBy::create(kJumpSeconds, eng::Vec2(0, 0), kJumpHeight, 1),
                              eng::DelayTime::create(kRestSeconds))));
    if (PF::read_string(of_award_start_key()) == "true") box->set_visible(false);
}

void DialogChristmasStart::on_close() {
    if (g != nullptr) g->play_sound(kClickSound);
    of_close_dialog();
}

void DialogChristmasStart::on_continue() {
    if (g == nullptr || g->magic == nullptr) return;
    // Hides just the layout; the award box is added to the dialog itself and stays visible.
    if (root != nullptr) root->set_visible(false);
    const std::string key = of_award_start_key();
    if (PF::read_string(key) == "true") {
        g->play_sound(kClickSound);
        of_close_dialog();
        return;
    }
    // Marked as taken before the grant, so another press finds "true" and closes without granting
    // again.
    PF::save_string(key, "true");
    g->magic->of_award_by_string(kGift);
    g->pending_string = kGift;
    // The box shows the gift granted just now; its report closes this dialog.
    if (DialogAwardBox::make(this, 999, this) == nullptr) of_close_dialog();
}

void DialogChristmasStart::doDialogAction(DialogPub*, DialogAction) { of_close_dialog(); }
