#pragma once
// The weekend pack dialog: sells the weekend pack (store row 33) through the purchase poll, as
// often as the player likes. Its node is named "DialogTag_StaturdaySundayPackage": the wallet
// finds it in the running scene after a purchase and has it show the pack in an award box over
// itself (on_buy_finish). The level map opens it on Saturdays and Sundays without a listener; it
// stays open after a purchase, reports nothing and closes itself.

#include "foundation/DialogPub.h"
#include "frontend/PackPurchase.h"

#include <string>

class DialogStaturdaySundayPackage : public DialogPub {
public:
    static constexpr const char* kLayout = "csb_ui999/dialog_Saturday_Sunday_discount.csb";
    static constexpr const char* kName = "DialogTag_StaturdaySundayPackage";
    static constexpr int kRow = 33;
    static constexpr int kOpeningEndFrame = 80;
    static constexpr int kClosingStartFrame = 100;

    static DialogStaturdaySundayPackage* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    void on_close();
    void on_buy(int row);
    void on_buy_end();
    // The pack granted by the wallet: the reward goes into the pending string and an award box
    // over this dialog shows it (without granting it again) and closes itself.
    void on_buy_finish(const std::string& reward);

    // The purchase under way: its row, coins and lives before.
    PackPurchase purchase{this, "saturday_sunday_discount_pack"};

    std::string type_name() const override { return "DialogStaturdaySundayPackage"; }

    DialogStaturdaySundayPackage() = default;
};
