#pragma once
// The pause dialog of a level, opened by the level scene with input off. It offers resume (8),
// quit to the map (9) and retry (10), the last two through a confirm layout that states the life
// they cost (and, while a win streak runs, a warning first), and the sound and music switches,
// saved to "ib_sound" and "ib_music". Every outcome goes to the listener with the dialog as the
// sender, so the level scene closes it.

#include "foundation/DialogPub.h"

#include <string>

namespace eng {
class Node;
}

class DialogPause : public DialogPub {
public:
    static const char* const kLayout;     // "csb_ui999/dialog_pause.csb"
    static const char* const kAskLayout;  // "csb_ui999/dialog_pause_ask_exit.csb"
    static constexpr int kOpenEndFrame = 80;
    static constexpr int kCloseStartFrame = 100;

    eng::Node* button_music = nullptr;   // shown while music is on
    eng::Node* button_music2 = nullptr;  // shown while music is off
    eng::Node* button_sound = nullptr;   // shown while sound is on
    eng::Node* button_sound2 = nullptr;  // shown while sound is off

    static DialogPause* make(eng::Node* parent, int z, DialogListener* listener) {
        return make_dialog<DialogPause>(parent, z, listener);
    }
    DialogPause() = default;

    void of_init_ui() override;
    void on_resume();
    // Home or retry on the pause layout: the streak warning first while a streak runs, then
    // the confirm layout.
    void on_ask();
    void on_sound();
    void on_music();
    void on_retry();
    // Quit confirmed. In the side mode the level counts as lost (result 0) and the quit goes out
    // as well, so the close leads to the side-mode screen.
    void on_menu();
    // Whether the confirm layout is showing.
    bool asking() const { return asking_; }

    eng::Node* find(const std::string& name) const;
    std::string type_name() const override { return "DialogPause"; }

private:
    void of_show_switches();
    void of_click();
    bool asking_ = false;
};
