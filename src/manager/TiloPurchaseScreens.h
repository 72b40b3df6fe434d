#pragma once
// What a seasonal pack's purchase shows on the screens that are open when the platform reports
// it: the weekend pack's award box over the weekend dialog, the Christmas package's and the
// Valentine pack's award boxes on the level map. The wallet grants the goods and then tells this
// interface; the front end gives the one implementation and registers it with
// TiloMagic::of_set_purchase_screens, so the wallet knows no screen. Each operation does nothing
// while its screen is not running. Main thread only.

#include <string>

class TiloPurchaseScreens {
public:
    virtual ~TiloPurchaseScreens() = default;
    // The running scene's weekend dialog shows award_text in an award box over itself.
    virtual void of_show_weekend_package_result(const std::string& award_text) = 0;
    // The running level map shows award_text in an award box.
    virtual void of_show_christmas_package_result(const std::string& award_text) = 0;
    // The running level map shows award_text in an award box; the Valentine sale pop-up on its
    // top bar goes and the bar's discount button hides.
    virtual void of_show_valentine_package_result(const std::string& award_text) = 0;
};
