#pragma once
// The side-mode invitation, opened on the top bar when the bar starts a side-mode window: the
// time left in the window (refreshed every second) and a button into the side mode. It keeps no
// layout root with the dialog base, so both its buttons remove it at once.

#include "foundation/DialogPub.h"

#include <string>

namespace eng {
class Node;
}

class DialogThirdModelAskEnter : public DialogPub {
public:
    static const char* const kLayout;  // "csb_ui_third_model/layer_third_model_ask_enter.csb"
    static constexpr int kOpenEndFrame = 30;
    static constexpr float kTickSeconds = 1.0f;

    static DialogThirdModelAskEnter* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    void onEnter() override;
    void onExit() override;

    void on_close();
    // Leaves for the side mode, entered from the map.
    void on_continue();
    // Writes the window's time left into the label.
    void tick_time(float dt);

    eng::Node* label_time = nullptr;  // "BitmapFontLabel_18"

    std::string type_name() const override { return "DialogThirdModelAskEnter"; }
    DialogThirdModelAskEnter() = default;
};
