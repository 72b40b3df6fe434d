#pragma once
// The gift display: a reward string shown as a row of up to ten gifts (icon and amount) on a
// turning sunburst. It takes the reward string out of the manager's pending string while it is
// built and grants it then, unless it begins with "HAVE_AWARD" (granted already by the opener),
// so closing it early never loses the reward. Its close flies the row away and 0.8 s later
// reports action 19 to its listener (which closes it), or closes itself without one.
//
// Openers put the reward into the pending string and build it:
//     g->pending_string = "HAVE_AWARDcoin_big,30";
//     DialogGiftShow::make(this, 999, nullptr);
// It records no layout root with the dialog base: a close through the base removes it at once.

#include "foundation/DialogPub.h"

#include <string>
#include <vector>

namespace eng {
class Node;
}

// The rules of the gift display, apart from any scene.
namespace gift_show_rules {

constexpr int kSlots = 10;
// The mark of a reward string granted already.
constexpr const char* kGrantedMark = "HAVE_AWARD";

// The text without the mark when it begins with it (ten characters or more); else unchanged.
// `granted` tells which.
std::string strip_granted_mark(const std::string& text, bool& granted);

// One gift of the row: its icon's node name and the amount it reads.
struct Gift {
    std::string icon;
    std::string amount;
};
// The gifts of a reward string, in order: items of exactly two fields; the amount as written,
// after an "X", with "h" for the hours of unlimited lives. At most kSlots.
std::vector<Gift> gifts_of(const std::string& reward);

}  // namespace gift_show_rules

class DialogGiftShow : public DialogPub {
public:
    static const char* const kLayout;  // "csb_ui999/dialog_award_show.csb"
    static const char* const kJingle;  // "music/sound_award_show.mp3"
    static constexpr int kOpeningEndFrame = 105;
    static constexpr float kReportDelay = 0.8f;

    // The opener's steps in one: built (reading and granting the pending string), listener and
    // parent set, added at z. Null for a null parent or a failed build.
    static DialogGiftShow* make(eng::Node* parent, int z, DialogListener* listener);
    // Only built (autoreleased): the opener sets listener and parent and adds it at z 999.
    static DialogGiftShow* create();

    void of_init_ui() override;
    // The close button: flies the row away once; 0.8 s later on_button_close_do.
    void on_button_close();
    // Action 19 to the listener with this dialog as sender, or the dialog closes itself.
    void on_button_close_do();

    // The reward as read, without the mark.
    std::string reward_text;
    // The first close tap has been taken.
    bool closing_started = false;

    std::string type_name() const override { return "DialogGiftShow"; }

    DialogGiftShow() = default;
};
