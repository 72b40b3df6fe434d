#pragma once
// The Christmas start gift: inside a festival window (December 16 to 30, by the platform's date)
// its continue button grants a small reward once per festival year and shows it in an award box;
// outside a window only its close button shows. The top bar opens it without a listener; it
// closes itself, also when its award box reports back.

#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"

#include <string>

class DialogChristmasStart : public DialogPub, public DialogListener {
public:
    static constexpr const char* kLayout = "csb_ui_photo/dialog_christmas_start.csb";
    static constexpr const char* kGift =
        "coin_little,200;hammer,1;beforesame,1;beforelineline,1;life_unlimited,3;beforebombbomb,1";
    static constexpr int kOpeningEndFrame = 105;
    static constexpr int kClosingStartFrame = 115;
    // The box on the continue button jumps this high, in this time, then rests.
    static constexpr float kJumpHeight = 3;
    static constexpr float kJumpSeconds = 0.3f;
    static constexpr float kRestSeconds = 0.5f;

    static DialogChristmasStart* make(eng::Node* parent, int z, DialogListener* listener);

    // The key file that marks a festival year's gift as taken: "christmas_" + year +
    // "award_start", the year of the begin date of the window holding today (0 outside one).
    static std::string of_award_start_key();

    void of_init_ui() override;
    void on_close();
    void on_continue();
    // Whatever the award box reports, the start dialog closes, and the box with it.
    void doDialogAction(DialogPub* sender, DialogAction action) override;

    std::string type_name() const override { return "DialogChristmasStart"; }

    DialogChristmasStart() = default;
};
