#pragma once
// The drawing surface the application creates at launch. Nothing is drawn: it keeps what it was
// created with, so a test can see that launch made one, and the state of the on-screen keyboard
// the game asks for (a purchase closes it before the platform's dialog comes up).

#include "engine/Ref.h"

#include <string>
#include <vector>

namespace eng {

class View : public Ref {
public:
    // Autoreleased.
    static View* create(const std::string& title);
    const std::string& title() const { return title_; }

    // Opens or closes the on-screen keyboard; every request is kept, in order, and journaled
    // ("keyboard": "show" or "hide"), also when the keyboard already was in that state.
    void set_ime_keyboard_state(bool open);
    bool ime_keyboard_open() const { return keyboard_open_; }
    // The requests so far (true: open), oldest first.
    const std::vector<bool>& ime_keyboard_requests() const { return keyboard_requests_; }

private:
    View() = default;
    std::string title_;
    bool keyboard_open_ = false;
    std::vector<bool> keyboard_requests_;
};

}  // namespace eng
