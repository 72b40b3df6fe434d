#pragma once
// The seven-day login gift. For now it shows its layout and reports its close as DialogAction
// 23 (the listener closes it); the day's gift comes later. Openers create it with the dialog
// base's pattern, the opener as listener.

#include "foundation/DialogPub.h"

#include <string>

class DialogSevenDayGift : public DialogPub {
public:
    // The day of the gift: 0 when today's gift was taken, else 1 to 7. Always 0 until the gift
    // days are kept.
    static int of_get_seven_day_number();

    void of_init_ui() override;
    void on_close() { of_send_action(DialogAction::kSevenDayGiftClosed); }
    std::string type_name() const override { return "DialogSevenDayGift"; }
    DialogSevenDayGift() = default;
};
