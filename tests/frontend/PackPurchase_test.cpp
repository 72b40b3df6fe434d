/*
 * Drives a pack dialog through a store purchase on a scripted platform and checks what the player,
 * the wallet and the records show at each stage. A tap on the buy button hands the dialog's row to
 * the purchase, which asks the store and then polls for its answer. With the outcome set to Wait
 * the answer comes only when a test calls finish_purchase, so the waiting state can be inspected
 * first. Ticks must follow that call before the spinner, the buttons and the records reflect the
 * result.
 */
#include "frontend/PackPurchase.h"

#include "engine/Button.h"
#include "engine/Clock.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "frontend/ShopFixture.h"

#include <string>
#include <vector>

namespace {

// A pack dialog as the weekend pack is one: one buy button for its store row, a close button
// and the coin label, on the test layout.
class PackDialog : public DialogPub {
public:
    // SetUp must assign this before calling make, because of_init_ui takes no arguments and reads
    // the layout from here.
    static std::string layout;
    static PackDialog* make(eng::Node* parent) {
        return make_dialog<PackDialog>(parent, 999, nullptr);
    }

    void of_init_ui() override {
        root = PUI::of_create_dialog(this, layout, 0, 1, 10);
        csb_name = layout;
        // The row is read at the tap, not at the binding, so a test can change it on a dialog that
        // is already built.
        PShop::of_bind(root, "button_buy", [this] { purchase.on_buy(row); });
        PShop::of_bind(root, "button_close", [this] { of_close_dialog(); });
    }
    // Gives null both when no node has the name and when the node found is not a button.
    eng::Button* button(const std::string& name) {
        return dynamic_cast<eng::Button*>(PUI::of_find_by_name(this, name));
    }
    eng::Node* loading() { return PUI::of_find_by_name(this, PackPurchase::kLoadingName); }

    int row = 33;
    // The name passed here comes back as the S: field of both the T0D and the T0E record.
    PackPurchase purchase{this, "saturday_sunday_discount_pack"};
};
std::string PackDialog::layout;

class PackPurchaseTest : public tk::ShopFixture {
protected:
    void SetUp() override {
        tk::ShopFixture::SetUp();
        PackDialog::layout = fixture("layouts/pack_test.csb");
        // The retained reference keeps the dialog alive after it closes, so a test can still ask
        // it whether it is running.
        dialog_ = eng::Retained<PackDialog>(PackDialog::make(layer()));
        ASSERT_TRUE(dialog_);
        tk::tick(20);
    }
    PackDialog& dialog() { return *dialog_.get(); }
    std::string coin_label() {
        return PUI::of_get_string(PUI::of_find_by_name(dialog_.get(), "label_coin_count_pub"));
    }

private:
    eng::Retained<PackDialog> dialog_;
};

TEST_F(PackPurchaseTest, APackPurchaseShowsTheSpinnerSendsItsRecordsAndShowsTheNewCoins) {
    PF::save_string("last_finish_gamelevel", "42");
    // Coins and lives get different amounts so that they can be told apart in the final record,
    // where they appear as A:500 and B:3.
    wallet().pub_money1 = 500;
    wallet().pub_life = 3;
    platform.state.purchase = plat::Outcome::Wait;

    ASSERT_TRUE(tk::click("button_buy"));
    eng::Node* loading = dialog().loading();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->local_z_order(), PackPurchase::kLoadingZ);
    EXPECT_EQ(loading->position(), eng::Vec2(240, 400));
    EXPECT_EQ(store_requests(), std::vector<std::string>{product_of(33)});
    EXPECT_EQ(last_record("T0D"), "M:0;G:42;S:saturday_sunday_discount_pack;I:" + product_of(33));
    // The count rises when the purchase starts, before the store has answered.
    EXPECT_EQ(wallet().pub_static_count_open_buy, 1);
    EXPECT_EQ(sounds(PackPurchase::kBuySound), 1);
    EXPECT_EQ(eng::Journal::texts("keyboard"), std::vector<std::string>{"hide"});

    tk::tick(60);  // an unanswered purchase keeps its poll and its spinner
    EXPECT_TRUE(dialog().purchase.is_pending());
    EXPECT_NE(dialog().loading(), nullptr);

    // This only hands in the answer; the purchase notices it when its poll runs during the ticks
    // that follow.
    ASSERT_TRUE(platform.finish_purchase(true));
    tk::tick(10);
    EXPECT_EQ(dialog().loading(), nullptr);
    EXPECT_TRUE(dialog().button("button_buy")->enabled());
    EXPECT_EQ(wallet().pub_money1, 8500);  // the wallet granted the pack, not the dialog
    EXPECT_EQ(coin_label(), "8500");
    EXPECT_EQ(sounds(PackPurchase::kAwardSound), 1);
    // The record keeps the balance from before the grant: A is 500 although the wallet already
    // holds 8500. Comparing the whole list also proves that one success writes one record.
    EXPECT_EQ(records("T0E"),
              std::vector<std::string>{"U:tilo-player-1;M:0;G:42;S:saturday_sunday_discount_pack;"
                                       "I:" +
                                       product_of(33) + ";A:500;B:3;C:1;D:0"});
    EXPECT_TRUE(tk::find_as<eng::Node>("effect_hecheng") != nullptr);
}

// A second tap while the store works must not ask it again (a double charge): the buttons are
// off and the poll refuses a second start.
TEST_F(PackPurchaseTest, ASecondTapWhileThePurchaseWaitsIsRefused) {
    platform.state.purchase = plat::Outcome::Wait;
    ASSERT_TRUE(tk::click("button_buy"));
    EXPECT_FALSE(dialog().button("button_buy")->enabled());
    EXPECT_FALSE(dialog().button("button_close")->enabled());
    // The disabled button stops the tap before it reaches the purchase, so the next line calls
    // on_buy directly to test the refusal of the poll itself.
    EXPECT_FALSE(tk::click("button_buy"));
    EXPECT_FALSE(dialog().purchase.on_buy(33));
    EXPECT_EQ(store_requests().size(), 1u);
    EXPECT_EQ(records("T0D").size(), 1u);
    EXPECT_EQ(wallet().pub_static_count_open_buy, 1);

    ASSERT_TRUE(platform.finish_purchase(false));
    tk::tick(10);
    EXPECT_EQ(dialog().loading(), nullptr);
    EXPECT_TRUE(dialog().button("button_buy")->enabled());
    // T0D is written at the start and T0E only on success, so a failed purchase leaves the first
    // without the second.
    EXPECT_TRUE(records("T0E").empty());
    EXPECT_EQ(sounds(PackPurchase::kAwardSound), 0);
    EXPECT_TRUE(dialog().running());  // a failure leaves the dialog as it was
}

TEST_F(PackPurchaseTest, ARowTheWalletRefusesGivesTheButtonsBackAtOnce) {
    dialog().row = 99;
    // True here means only that the button took the tap; the wallet's refusal shows in the checks
    // below. They need no ticks, because without a pending purchase there is no answer to wait
    // for.
    EXPECT_TRUE(tk::click("button_buy"));
    EXPECT_FALSE(dialog().purchase.is_pending());
    EXPECT_EQ(dialog().loading(), nullptr);
    EXPECT_TRUE(dialog().button("button_buy")->enabled());
    EXPECT_TRUE(store_requests().empty());
    EXPECT_EQ(sounds(PackPurchase::kBuySound), 0);
    // The next tap can start a purchase of a row that exists.
    dialog().row = 33;
    platform.state.purchase = plat::Outcome::Wait;
    EXPECT_TRUE(tk::click("button_buy"));
    EXPECT_TRUE(dialog().purchase.is_pending());
}

TEST_F(PackPurchaseTest, TheCurrentLevelNamesTheRecordsWhenTheDialogAsks) {
    PF::save_string("last_finish_gamelevel", "42");
    // The current level differs from the saved 42, so the G: field reveals which of the two was
    // used.
    g->current_level = 17;
    dialog().purchase.level_is_current = true;
    dialog().purchase.hide_keyboard = false;
    ASSERT_TRUE(tk::click("button_buy"));
    // A result of 0 from rfind with start 0 means that the record begins with this text. The T0E
    // record opens with a U: field instead, so its level is searched for anywhere in the text.
    EXPECT_EQ(last_record("T0D").rfind("M:0;G:17;", 0), 0u);
    EXPECT_TRUE(eng::Journal::texts("keyboard").empty());
    tk::tick(10);
    EXPECT_NE(last_record("T0E").find(";G:17;"), std::string::npos);
}

TEST_F(PackPurchaseTest, ADialogClosingWhileThePurchaseWaitsKeepsItsButtonsOffAndFinishes) {
    platform.state.purchase = plat::Outcome::Wait;
    ASSERT_TRUE(tk::click("button_buy"));
    dialog().of_close_dialog();  // its closing frames take a quarter of a second
    ASSERT_TRUE(platform.finish_purchase(true));
    // Seven ticks are enough for the poll to take the answer but too few for the closing to end.
    // The checks below depend on that gap: a completed purchase must not turn the buttons back on
    // while the dialog is going away.
    tk::tick(7);
    ASSERT_TRUE(dialog().running());
    EXPECT_FALSE(dialog().button("button_buy")->enabled());
    EXPECT_EQ(dialog().loading(), nullptr);
    EXPECT_EQ(records("T0E").size(), 1u);
    tk::tick(20);
    EXPECT_FALSE(dialog().running());
}

}  // namespace
