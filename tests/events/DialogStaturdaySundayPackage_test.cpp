/*
 * Runs the weekend pack dialog against a scripted store: a purchase that succeeds, one answered
 * after the dialog has gone and one that fails. Each test opens the dialog on the fixture's layer,
 * has the store's outcome in place before the buy button is tapped, then ticks frames so that the
 * answer can arrive. The grant is read as a change in the wallet, the display as award boxes under
 * a node, and the reporting as T0D and T0E records.
 */
#include "events/DialogStaturdaySundayPackage.h"

#include "events/OfferFixture.h"
#include "frontend/PackPurchase.h"

#include <string>

namespace {

class WeekendPack : public tk::OfferStage {
protected:
    DialogStaturdaySundayPackage* open() {
        DialogStaturdaySundayPackage* dialog =
            DialogStaturdaySundayPackage::make(layer(), 999, nullptr);
        tk::tick(90);  // the opening frames
        return dialog;
    }
};

TEST_F(WeekendPack, EachPurchaseGrantsThePackAndShowsItOverTheStillOpenDialog) {
    DialogStaturdaySundayPackage* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->name(), "DialogTag_StaturdaySundayPackage");
    // Saved before the tap, because the T0D record expected below carries this 12 in its G field.
    PF::save_string("last_finish_gamelevel", "12");
    const int64_t hammers = wallet().of_get_magic("hammer")->own_count;

    // The second round fails if the first left a pending purchase, a loading node or its award box
    // behind.
    for (int purchase = 1; purchase <= 2; ++purchase) {
        ASSERT_TRUE(click(dialog, "button_buy_discount")) << purchase;
        EXPECT_EQ(last_record("T0D"),
                  "M:0;G:12;S:saturday_sunday_discount_pack;I:" + product_of(33));
        tk::tick(10);  // the store's answer, then the poll's next look
        ASSERT_EQ(award_boxes(dialog).size(), 1u);
        DialogAwardBox* box = award_boxes(dialog).back();
        EXPECT_EQ(box->local_z_order(), 999);
        EXPECT_EQ(shows(box, "coin_big"), 8000);
        EXPECT_EQ(shows(box, "hammer"), 3);
        EXPECT_EQ(shows(box, "bomb"), 3);
        EXPECT_EQ(shows(box, "life_unlimited"), 2);
        // The baseline is from before the loop, so the gain is 3 after the first round and 6 after
        // the second.
        EXPECT_EQ(wallet().of_get_magic("hammer")->own_count, hammers + 3 * purchase);
        EXPECT_FALSE(dialog->purchase.is_pending());
        EXPECT_EQ(PUI::of_find_by_name(dialog, PackPurchase::kLoadingName), nullptr);
        EXPECT_EQ(text(dialog, "label_coin_count_pub"), PF::tostring(wallet().pub_money1));
        EXPECT_EQ(records("T0E").size(), static_cast<size_t>(purchase));
        // The box has to be gone before the next round, which again expects exactly one under the
        // dialog.
        box->of_close_dialog();  // the player takes the box away
        tk::tick(120);
    }
    EXPECT_FALSE(dialog->closing());
}

TEST_F(WeekendPack, APurchaseAnsweredAfterTheDialogHasGoneIsGrantedWithoutABox) {
    DialogStaturdaySundayPackage* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Wait holds the purchase open until finish_purchase, which leaves room to close the dialog in
    // between.
    platform.state.purchase = plat::Outcome::Wait;
    ASSERT_TRUE(click(dialog, "button_buy_discount"));
    dialog->on_close();
    tk::tick(120);  // the closing frames; the dialog leaves the scene
    ASSERT_EQ(tk::find("DialogTag_StaturdaySundayPackage"), nullptr);
    // Read after the dialog has gone and before the answer, so a gain of 3 can only come from the
    // late grant.
    const int64_t bombs = wallet().of_get_magic("bomb")->own_count;

    ASSERT_TRUE(platform.finish_purchase(true));
    tk::tick(10);
    EXPECT_EQ(wallet().of_get_magic("bomb")->own_count, bombs + 3);
    EXPECT_TRUE(award_boxes(layer()).empty());
    EXPECT_EQ(tk::find("csb_node_buy_loading"), nullptr);
}

TEST_F(WeekendPack, AFailedPurchaseLeavesTheDialogOpenForAnotherTry) {
    DialogStaturdaySundayPackage* dialog = open();
    ASSERT_NE(dialog, nullptr);
    platform.state.purchase = plat::Outcome::Fail;
    const int32_t coins = wallet().pub_money1;
    ASSERT_TRUE(click(dialog, "button_buy_discount"));
    tk::tick(10);
    EXPECT_EQ(wallet().pub_money1, coins);
    EXPECT_TRUE(award_boxes(dialog).empty());
    EXPECT_EQ(PUI::of_find_by_name(dialog, PackPurchase::kLoadingName), nullptr);
    EXPECT_TRUE(enabled(dialog, "button_buy_discount"));
    // A successful purchase adds one T0E record, as the first test counts, so a failed one must
    // add none.
    EXPECT_TRUE(records("T0E").empty());
    EXPECT_FALSE(dialog->closing());
}

}  // namespace
