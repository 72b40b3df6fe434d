#pragma once
// After a star chest: offers a rewarded video for one more random award. For now it shows its
// layout and closes itself on its close button; its openers give it no listener.

#include "foundation/DialogPub.h"

#include <string>

class DialogAskPlayerGetMoreAward : public DialogPub {
public:
    void of_init_ui() override;
    void on_close() { of_close_dialog(); }
    std::string type_name() const override { return "DialogAskPlayerGetMoreAward"; }
    DialogAskPlayerGetMoreAward() = default;
};
