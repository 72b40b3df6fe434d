#pragma once
// The Christmas package pop-up: sells the one-time package (store row 29) through the purchase
// poll. The wallet grants the package, shows it on the map and dispatches
// "my_event_2_close_christmas_package_ui", on which the pop-up closes; it hears that event only
// while it is in the scene, so an event after it has gone reaches nothing. The level map opens
// it without a listener; it reports nothing and closes itself.

#include "foundation/DialogPub.h"
#include "frontend/PackPurchase.h"

#include <string>

namespace eng {
class EventListenerCustom;
}

class DialogChristmasPackage : public DialogPub {
public:
    static constexpr const char* kLayout = "csb_ui999/dialog_activity_christmas_package.csb";
    static constexpr const char* kClosingEvent = "my_event_2_close_christmas_package_ui";
    static constexpr int kRow = 29;
    static constexpr int kOpeningEndFrame = 80;
    static constexpr int kClosingStartFrame = 100;

    static DialogChristmasPackage* make(eng::Node* parent, int z, DialogListener* listener);

    ~DialogChristmasPackage() override;
    void of_init_ui() override;
    void onEnter() override;
    void onExit() override;
    void on_close();
    void on_buy(int row);
    void on_buy_end();

    // The purchase under way: its row, coins and lives before.
    PackPurchase purchase{this, "chris_pack"};

    std::string type_name() const override { return "DialogChristmasPackage"; }

    DialogChristmasPackage() = default;

private:
    void stop_listening();

    eng::EventListenerCustom* closing_listener_ = nullptr;
};
