#pragma once
// The paged help dialog: eleven pages ("icon_01" to "icon_11"), one shown at a time, with next
// and previous buttons that are on only where there is a page to go to. Its close reports 28
// without a sender to a listener, when there is one, and closes the dialog itself. The settings
// dialog's help member opens it; nothing in the game calls that yet.

#include "foundation/DialogPub.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Node;
}

class DialogHelp : public DialogPub {
public:
    static const char* const kLayout;  // "csb_ui888/dialog_help.csb"
    static constexpr int kOpeningEndFrame = 40;
    static constexpr int kClosingStartFrame = 50;
    static constexpr int kPages = 11;

    static DialogHelp* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    // The page index kept inside the pages; the buttons and the one page shown for it.
    void of_set_page();
    void on_next();
    void on_prev();
    // 28 without a sender to the listener, then the dialog closes; click.
    void on_exit();

    int32_t page_index = 0;
    eng::Node* button_next = nullptr;
    eng::Node* button_prev = nullptr;
    // The page pictures in order; a page the layout lacks is a null entry.
    std::vector<eng::Node*> pages;

    std::string type_name() const override { return "DialogHelp"; }

    DialogHelp() = default;
};
