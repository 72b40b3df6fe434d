#pragma once
// The pre-level dialog of a level: opened by the level map after the manager has started the
// level, it reports play (0) or close (1) to its listener with itself as the sender. For now it
// has no layout of its own.

#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"

#include <string>

class DialogSelect : public DialogPub, public DialogListener {
public:
    static DialogSelect* make(eng::Node* parent, int z, DialogListener* listener) {
        return make_dialog<DialogSelect>(parent, z, listener);
    }
    void of_init_ui() override {}
    void doDialogAction(DialogPub* sender, DialogAction action) override;
    // The play and close buttons' reports.
    void on_button_play();
    void on_button_close();
    std::string type_name() const override { return "DialogSelect"; }

    DialogSelect() = default;
};
