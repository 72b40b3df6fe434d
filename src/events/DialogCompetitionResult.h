#pragma once
// The competition's result dialog, opened by the result panel with the pending string
// "from_panel_finish". For now it shows its layout; its close button reports DialogAction 20 to
// the listener with the dialog as sender (the listener closes it), or closes it without one.

#include "foundation/DialogPub.h"

#include <string>

class DialogCompetitionResult : public DialogPub {
public:
    std::string opened_from;  // the pending string as the dialog found it

    void of_init_ui() override;
    void on_close() { of_send_action(DialogAction::kNextLevel); }
    std::string type_name() const override { return "DialogCompetitionResult"; }
    DialogCompetitionResult() = default;
};
