#pragma once
// The bell shop: three boosters for Christmas bells, the wallet's second currency, each of which
// can be bought once (a key file per item records the purchase). Too few bells show the platform
// toast "Not enough bells!" and change nothing. Its close reports 18 to its listener without a
// sender, when there is one, and closes it at once. Nothing in the game opens it yet:
//     DialogChristmasShop::make(layer, 999, nullptr);

#include "foundation/DialogPub.h"

#include <string>
#include <vector>

class DialogChristmasShop : public DialogPub {
public:
    static const char* const kLayout;         // "csb_ui888/christmas_ui/dialog_christmas_shop.csb"
    static const char* const kBoughtKeyStem;  // "DialogChristmasShop_buyed_"
    static const char* const kNotEnough;      // "Not enough bells!"
    static constexpr int kOpeningEndFrame = 40;

    // One item: its price in bells and the booster pieces it gives.
    struct Item {
        long price;
        const char* booster;
        long count;
    };
    // Item 0: 2 hammers for 30, 1: 3 bombs for 50, 2: 3 colour bombs for 80.
    static const std::vector<Item>& of_items();
    // The item's key file: "DialogChristmasShop_buyed_" + number.
    static std::string of_bought_key(int item);
    // The item's key file holds exactly "true".
    static bool is_bought(int item);

    static DialogChristmasShop* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    // Buys one item: the toast when the bells are short; else the pieces, the bells spent and the
    // wallet saved, then the item's key file, then the refresh.
    void on_buy(int item, long price);
    // The bell count, and each bought item's button off with its price hidden.
    void of_refresh();
    // 18 without a sender to the listener, when there is one; then closes.
    void on_close();

    std::string type_name() const override { return "DialogChristmasShop"; }

    DialogChristmasShop() = default;

private:
    eng::Node* layout = nullptr;
};
