#pragma once
// The seven-day login gift: the first level started on a new calendar day (mode "001", from level
// 15 on) shows seven boxes; the box of the streak day opens and its boosters are granted through
// the gift display. A missed day starts the streak again at day 1; after day 7 every further day
// grants the day-7 gift. A player who never paid can double the gift by watching a video (offer
// page "dailyBonus"). The level scene opens it with itself as listener; 1 s after the gift
// display closed the dialog reports 23 with itself as sender (without a listener it closes
// itself). Its layout is not handed to the dialog base, so it closes at once.

#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"

#include <cstdint>
#include <string>

namespace eng {
class Node;
}

// The rules of the login gift, apart from any scene.
namespace seven_day_rules {

// The streak day due from the saved text (the key file's content) and the platform's dates: 1
// for an empty text; 0 when the saved date is today or later (taken); the saved count + 1 when
// the saved date is yesterday (1 when the count is 0 or less); else 1. Not capped at 7.
int64_t day_due(const std::string& saved, int64_t today, int64_t yesterday);
// The gift of a day (1 to 7; others as the nearest of them), every count 2 when doubled.
std::string gift_of(int64_t day, bool doubled);
// The key file's content after a grant.
std::string saved_text(int64_t day, int64_t today);

}  // namespace seven_day_rules

class DialogSevenDayGift : public DialogPub, public DialogListener {
public:
    static const char* const kLayout;    // "csb_ui999/sevenday/dialog_sevenday.csb"
    static const char* const kRootName;  // "csb_dialog_sevenday"
    static const char* const kSaveKey;   // "DialogSevenDayGift_saved"
    static const char* const kPage;      // "dailyBonus"
    static constexpr int kOpeningEndFrame = 120;
    static constexpr int kDays = 7;
    static constexpr int64_t kTinyScreenDate = 20000101;

    // Built, listener and parent set, added at z (the level scene: itself, 999, itself).
    static DialogSevenDayGift* make(eng::Node* parent, int z, DialogListener* listener);
    // The streak day due today, 0 when today's gift was taken. 8 after day 7 taken yesterday:
    // the dialog grants day 7 then.
    static int of_get_seven_day_number();
    // Today and yesterday as the gift sees them: 20000101 on a tiny screen, without asking the
    // platform; else the platform's dates (0 when it lacks the method).
    static int64_t of_today();
    static int64_t of_yesterday();

    void of_init_ui() override;
    // The answer of the gift display: 1 s after its 19, of_close_this.
    void doDialogAction(DialogPub* sender, DialogAction action) override;

    // "button_getit_one" / "button_getit_two": the single gift.
    void on_getit();
    // "button_double": the video; the doubled gift when it is watched to its reward, the single
    // gift otherwise.
    void on_double();
    void on_video_waiting(bool rewarded);
    // Grants the day's gift through the gift display (once per dialog) and saves the streak.
    void of_award_do(bool doubled);
    // 23 to the listener with this dialog as sender, or the dialog closes itself.
    void of_close_this();
    void of_play_effect_open_bomb();

    int64_t day = 1;
    // The gift has been granted: no second grant, whichever button or video comes later.
    bool awarded = false;
    eng::Node* layout_root = nullptr;

    std::string type_name() const override { return "DialogSevenDayGift"; }
    DialogSevenDayGift() = default;

private:
    eng::Node* find(const std::string& name) const;
    void show_boxes();
    // The "T0H" records of the gift's items, with the owned counts before the grant.
    static void send_item_records(const std::string& gift);
};
