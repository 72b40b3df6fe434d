/*
 * Drives the bell shop through button taps and compares the wallet, the saved strings and the
 * state of the buttons. Bells are held in pub_money2, and the tests that buy set it before open()
 * so that the dialog starts from a known balance. A tap on a buy button either takes the price,
 * adds boosters and marks the item as bought, or shows a toast and changes nothing. The bought
 * mark is kept outside the dialog, so a dialog opened later sees it too.
 */
#include "frontend/DialogChristmasShop.h"

#include "engine/Widget.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/ShopFixture.h"
#include "manager/TiloMagicOneCsb.h"

#include <string>
#include <vector>

namespace {

class BellShopTest : public tk::ShopFixture {
protected:
    // The retained handle keeps the dialog readable after it has closed, as the closing test needs
    // for running(). A second open() replaces the handle, and find(), enabled() and price() then
    // look in the new dialog.
    DialogChristmasShop* open(DialogListener* listener = nullptr) {
        dialog_ =
            eng::Retained<DialogChristmasShop>(DialogChristmasShop::make(layer(), 999, listener));
        return dialog_.get();
    }
    DialogChristmasShop& dialog() { return *dialog_.get(); }
    eng::Node* find(const std::string& name) { return PUI::of_find_by_name(dialog_.get(), name); }
    // The item must be 0 to 2, since the found button is used without a null check.
    bool enabled(int item) {
        return dynamic_cast<eng::Widget*>(find("button_buy" + PF::tostring(item)))->enabled();
    }
    // The search starts at the item's own button because the buttons share the label name; from
    // the dialog's root it could return another item's price.
    eng::Node* price(int item) {
        return PUI::of_find_by_name(find("button_buy" + PF::tostring(item)), "label_price_number");
    }
    long owned(const std::string& name) { return wallet().of_get_magic(name)->own_count; }

private:
    eng::Retained<DialogChristmasShop> dialog_;
};

TEST_F(BellShopTest, TheLayoutHoldsTheNamedNodes) {
    EXPECT_EQ(missing_nodes(DialogChristmasShop::kLayout,
                            {"button_close", "button_buy0", "button_buy1", "button_buy2",
                             "label_price_number", "label_money2_count"}),
              std::vector<std::string>{});
}

TEST_F(BellShopTest, ThirtyBellsBuyTheHammersAndTheItemStaysBoughtAfterReopening) {
    wallet().pub_money2 = 30;
    // The stock is read first, so the check for two more hammers does not depend on what a new
    // wallet holds.
    const long hammers = owned("hammer");
    open();
    EXPECT_EQ(PUI::of_get_string(find("label_money2_count")), "30");
    ASSERT_TRUE(tk::click("button_buy0"));
    EXPECT_EQ(wallet().pub_money2, 0);
    EXPECT_EQ(owned("hammer"), hammers + 2);
    EXPECT_EQ(PF::read_string("DialogChristmasShop_buyed_0"), "true");
    EXPECT_EQ(PUI::of_get_string(find("label_money2_count")), "0");
    EXPECT_FALSE(enabled(0));
    EXPECT_FALSE(price(0)->visible());
    EXPECT_TRUE(enabled(1));
    EXPECT_TRUE(price(1)->visible());
    EXPECT_TRUE(plat::Registry::calls_of("of_toast").empty());

    // The spent bells are saved with the wallet.
    wallet().pub_money2 = 99;
    // The 99 exists in memory only. Loading must bring back the stored 0; if the purchase had not
    // been saved, the balance would not return to 0.
    wallet().of_load();
    EXPECT_EQ(wallet().pub_money2, 0);

    dialog().of_close_dialog();
    // 500 bells cover every price, so a disabled button 0 can come only from the saved bought mark
    // and not from a lack of bells.
    wallet().pub_money2 = 500;
    open();
    EXPECT_FALSE(enabled(0));
    EXPECT_FALSE(price(0)->visible());
    EXPECT_TRUE(enabled(2));
}

TEST_F(BellShopTest, TooFewBellsOnlyShowTheToast) {
    // One bell below item 0's price of 30, the nearest balance that must be refused.
    wallet().pub_money2 = 29;
    const long hammers = owned("hammer");
    open();
    ASSERT_TRUE(tk::click("button_buy0"));
    const std::vector<eng::BridgeCall> toasts = plat::Registry::calls_of("of_toast");
    ASSERT_EQ(toasts.size(), 1u);
    ASSERT_EQ(toasts[0].args.size(), 1u);
    EXPECT_EQ(toasts[0].args[0].text, "Not enough bells!");
    EXPECT_EQ(wallet().pub_money2, 29);
    EXPECT_EQ(owned("hammer"), hammers);
    EXPECT_EQ(PF::read_string("DialogChristmasShop_buyed_0"), "");
    EXPECT_TRUE(enabled(0));

    platform.remove("of_toast");  // without the method the tap still changes nothing
    dialog().on_buy(2, 80);
    EXPECT_EQ(wallet().pub_money2, 29);
}

TEST_F(BellShopTest, EachItemGivesItsBoosters) {
    struct Case {
        int item;
        const char* booster;
        long pieces;
        long price;
    };
    // The prices add up to 160, so the starting balance goes 130, 80, 0 and the last purchase
    // succeeds with exactly its price left.
    const Case cases[] = {{0, "hammer", 2, 30}, {1, "bomb", 3, 50}, {2, "same", 3, 80}};
    wallet().pub_money2 = 160;
    open();
    long bells = 160;
    for (const Case& c : cases) {
        const long before = owned(c.booster);
        ASSERT_TRUE(tk::click("button_buy" + PF::tostring(c.item))) << c.item;
        bells -= c.price;
        EXPECT_EQ(owned(c.booster), before + c.pieces) << c.item;
        EXPECT_EQ(wallet().pub_money2, bells) << c.item;
    }
}

TEST_F(BellShopTest, ClosingReportsEighteenWithoutSenderAndClosesAtOnce) {
    tk::ClosingOwner owner;
    open(&owner);
    ASSERT_TRUE(tk::click("button_close"));
    ASSERT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kBoosterBought});
    // The report carries no sender, so the owner gets no dialog pointer from it, and the dialog
    // must still have stopped running one frame later.
    EXPECT_EQ(owner.received[0].first, nullptr);
    tk::tick(1);
    EXPECT_FALSE(dialog().running());
}

}  // namespace
