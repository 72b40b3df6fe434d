#pragma once
// The gift display: shows a reward string as a row of up to ten gifts. It takes the pending
// string and empties it; a text that begins with "HAVE_AWARD" was granted by the opener and is
// only shown, any other is granted first. Its close ends 0.8 s after the close button and then
// reports DialogAction 19 to the listener, or closes the display when there is none. Openers
// create it with the dialog base's pattern (DialogPub::make_dialog).

#include "foundation/DialogPub.h"

#include <string>
#include <vector>

class DialogGiftShow : public DialogPub {
public:
    static constexpr int kSlots = 10;
    static const char* const kGrantedMark;  // "HAVE_AWARD"

    std::string award_text;  // the reward shown, without the mark
    bool closing_started = false;

    // The items a reward string shows, at most ten, as (name, amount text) in text order;
    // items that are empty or not exactly "name,amount" are left out.
    static std::vector<std::pair<std::string, std::string>> of_shown_items(const std::string& text);

    void of_init_ui() override;
    // Starts the close, as the close button does; later taps do nothing.
    void on_button_close();
    void on_button_close_do();
    std::string type_name() const override { return "DialogGiftShow"; }
    DialogGiftShow() = default;
};
