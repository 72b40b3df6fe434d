#pragma once
// The Christmas double-coin pop-up: announces the offer with the time left in its window,
// refreshed every second, and on its buy button hands over to the opener's buy callback (the
// level map opens the coin shop on the double-coin rows), then closes. The level map opens it
// without a listener; it reports nothing and closes itself.
//     DialogChristmasDoubleCoin* popup = DialogChristmasDoubleCoin::make(map, 999, nullptr);
//     popup->of_set_buy_callback([map] { map->of_simulate_click_open_shop(); });

#include "foundation/DialogPub.h"

#include <functional>
#include <string>

class DialogChristmasDoubleCoin : public DialogPub {
public:
    static constexpr const char* kLayout = "csb_ui999/dialog_activity_christmas_double_coin.csb";
    static constexpr const char* kTimeLabel = "fnt_remain_time_chr";
    static constexpr int kOpeningEndFrame = 80;
    static constexpr int kClosingStartFrame = 100;
    static constexpr float kTickSeconds = 1.0f;

    static DialogChristmasDoubleCoin* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    // The countdown runs while the pop-up is in the scene.
    void onEnter() override;
    void onExit() override;
    // Writes the time left again; nothing without the layout or its label.
    void tick_time(float elapsed);
    void on_close();
    // The buy callback when one is set, then the close.
    void on_buy();
    // Keeps a copy of the callback that the buy button runs.
    void of_set_buy_callback(const std::function<void()>& callback);

    std::function<void()> buy_callback;

    std::string type_name() const override { return "DialogChristmasDoubleCoin"; }

    DialogChristmasDoubleCoin() = default;
};
