#pragma once
// The rating request. "button_like_it" opens the platform's rating page and closes the dialog;
// "button_close" closes it. Its openers give it no listener.

#include "foundation/DialogPub.h"

#include <string>

class DialogRate : public DialogPub {
public:
    void of_init_ui() override;
    void on_like_it();
    void on_close() { of_close_dialog(); }
    std::string type_name() const override { return "DialogRate"; }
    DialogRate() = default;
};
