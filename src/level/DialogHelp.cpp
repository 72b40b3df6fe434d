/*
 * Shows one page out of a fixed set and steps through them with two buttons. Setup looks up the
 * page nodes in number order, so a node's place in the list is its page index. Each step changes
 * the index first and then hands over to one shared refresh, which clamps it and updates buttons
 * and pages together.
 */
#include "level/DialogHelp.h"

#include "engine/Widget.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

#include <algorithm>
#include <functional>

const char* const DialogHelp::kLayout = "csb_ui888/dialog_help.csb";

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";

// "icon_01" to "icon_11".
std::string page_name(int number) {
    // Pads to two digits to match the layout's node names: 3 gives "icon_03", 11 gives "icon_11".
    return std::string("icon_") + (number < 10 ? "0" : "") + PF::tostring(number);
}

// A missing node or one that is no widget fails the cast and is skipped, so the layout may lack a
// button.
void bind(eng::Node* node, std::function<void()> handler) {
    if (auto* widget = dynamic_cast<eng::Widget*>(node))
        widget->add_click_event_listener([handler](eng::Ref*) { handler(); });
}

void enable(eng::Node* node, bool on) {
    if (auto* widget = dynamic_cast<eng::Widget*>(node)) widget->set_enabled(on);
}

}  // namespace

DialogHelp* DialogHelp::make(eng::Node* parent, int z, DialogListener* help_listener) {
    return make_dialog<DialogHelp>(parent, z, help_listener);
}

void DialogHelp::of_init_ui() {
    if (g == nullptr) return;
    root = PUI::of_create_dialog(this, kLayout, 0, g->ui_scale, kOpeningEndFrame);
    csb_name = kLayout;
    close_start_frame = kClosingStartFrame;
    close_end_frame = -1;

    bind(PUI::of_find_by_name(root, "button_close"), [this] { on_exit(); });
    button_next = PUI::of_find_by_name(root, "button_next");
    button_prev = PUI::of_find_by_name(root, "button_prev");
    bind(button_next, [this] { on_next(); });
    bind(button_prev, [this] { on_prev(); });
    pages.clear();
    for (int number = 1; number <= kPages; ++number)
        pages.push_back(PUI::of_find_by_name(root, page_name(number)));
    of_set_page();
}

void DialogHelp::of_set_page() {
    const int32_t last = static_cast<int32_t>(pages.size()) - 1;
    // Stepping past the end is undone here: with 11 pages, index 11 becomes 10 and -1 becomes 0.
    page_index = std::max(0, std::min(page_index, last));
    enable(button_next, page_index < last);
    enable(button_prev, page_index > 0);
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] != nullptr) pages[i]->set_visible(static_cast<int32_t>(i) == page_index);
}

void DialogHelp::on_next() {
    page_index += 1;
    of_set_page();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogHelp::on_prev() {
    page_index -= 1;
    of_set_page();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogHelp::on_exit() {
    // The listener hears of the close before the closing starts.
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::kListClosed);
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}
