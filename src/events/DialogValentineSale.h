#pragma once
// The Valentine discount pop-up: sells the Valentine pack (store row 30) through the purchase
// poll. Its node is named "POPUP_NODE_VALENTINE_SALE": after a purchase while the level map is
// running, the wallet removes it from the map's top bar before the poll sees the result, and the
// poll ends with it. The top bar opens it without a listener; it reports nothing and closes
// itself.

#include "foundation/DialogPub.h"
#include "frontend/PackPurchase.h"

#include <cstdint>
#include <string>

class DialogValentineSale : public DialogPub {
public:
    static constexpr const char* kLayout = "csb_ui999/dialog_buy_discount_valentine.csb";
    static constexpr const char* kName = "POPUP_NODE_VALENTINE_SALE";
    static constexpr int kRow = 30;
    static constexpr int kOpeningEndFrame = 80;
    static constexpr int kClosingStartFrame = 100;

    static DialogValentineSale* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    void on_close();
    void on_buy(int row);
    void on_buy_end();

    // The purchase under way: its row, coins and lives before.
    PackPurchase purchase{this, "Valentine's Day_pack"};

    std::string type_name() const override { return "DialogValentineSale"; }

    DialogValentineSale() = default;
};
