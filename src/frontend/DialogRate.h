#pragma once
// The rating request, opened by the result panel after a win of level 30 unless the player has
// agreed before. "button_like_it" records the agreement in "rate_5star" (so the request is not
// made again) and asks the platform for its rating page; "button_close" only closes. It closes
// itself and tells a listener, when it has one, 17 with no sender; the game's opener gives none.

#include "foundation/DialogPub.h"

#include <string>

class DialogRate : public DialogPub {
public:
    static const char* const kLayout;     // "csb_ui999/dialog_rate.csb"
    static const char* const kAgreedKey;  // "rate_5star"
    static constexpr int kOpeningEndFrame = 80;
    static constexpr int kClosingStartFrame = 100;

    // Built, listener and parent set, added at z.
    static DialogRate* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    void on_close();
    void on_likeit();
    // As on_likeit; no button is bound to it.
    void on_email();

    std::string type_name() const override { return "DialogRate"; }
    DialogRate() = default;
};
