#pragma once
// The lives dialog. For now it shows its layout and closes itself on its close button; it
// reports nothing (its openers give it no listener).

#include "foundation/DialogPub.h"

#include <string>

class DialogBuyLife : public DialogPub {
public:
    void of_init_ui() override;
    void on_close() { of_close_dialog(); }
    std::string type_name() const override { return "DialogBuyLife"; }
    DialogBuyLife() = default;
};
