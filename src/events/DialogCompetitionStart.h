#pragma once
// The start dialog of the competition. "button_continue" starts the competition at the current
// level, reports DialogAction 21 to the listener without a sender and closes the
// dialog.

#include "foundation/DialogPub.h"

#include <string>

class DialogCompetitionStart : public DialogPub {
public:
    void of_init_ui() override;
    void on_continue();
    std::string type_name() const override { return "DialogCompetitionStart"; }
    DialogCompetitionStart() = default;
};
