#pragma once
// The Valentine start dialog: while the event can start or runs (February 5 to 15 by the
// platform's date) its continue button starts the event and grants the start gift once per
// calendar year, shown in an award box; before that it shows a waiting text and a close button.
// The level map opens it by itself with itself as listener, the top bar's Valentine button
// without one; it reports nothing and closes itself, also when its award box reports back.

#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"

#include <string>

class DialogValentineStart : public DialogPub, public DialogListener {
public:
    static constexpr const char* kLayout = "csb_ui_photo/dialog_valentine_start.csb";
    static constexpr int kOpeningEndFrame = 105;
    static constexpr int kClosingStartFrame = 115;

    static DialogValentineStart* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    void on_close();
    void on_continue();
    // Whatever the award box reports, this dialog closes itself (not the sender), and the box
    // with it.
    void doDialogAction(DialogPub* sender, DialogAction action) override;

    std::string type_name() const override { return "DialogValentineStart"; }

    DialogValentineStart() = default;
};
