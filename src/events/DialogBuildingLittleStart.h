#pragma once
// The start dialog of the building task. "button_continue" starts the task, reports
// DialogAction 22 to the listener without a sender and closes the dialog.

#include "foundation/DialogPub.h"

#include <string>

class DialogBuildingLittleStart : public DialogPub {
public:
    void of_init_ui() override;
    void on_continue();
    std::string type_name() const override { return "DialogBuildingLittleStart"; }
    DialogBuildingLittleStart() = default;
};
