/*
 * Drives the dialog that sells one kind of booster for coins. The booster's name is passed in
 * through g->pending_string, the price and pack size follow from it, and a tap on buy moves coins
 * into boosters, sends one record for each side and tells the listener, while the dialog stays
 * open for another purchase. Too few coins open the coin shop on top instead, and a name unknown
 * to the wallet closes the dialog without a sale.
 */
#include "frontend/DialogBuyMagic.h"

#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/PShop.h"
#include "frontend/PanelCoinPub.h"
#include "frontend/ShopFixture.h"

#include <string>
#include <vector>

namespace {

class BuyMagicTest : public tk::ShopFixture {
protected:
    // The name must be set before make(), which reads it to choose icon, price and count.
    DialogBuyMagic* open(const std::string& booster) {
        g->pending_string = booster;
        dialog_ = eng::Retained<DialogBuyMagic>(DialogBuyMagic::make(layer(), 900, &owner));
        return dialog_.get();
    }
    DialogBuyMagic& dialog() { return *dialog_.get(); }
    eng::Node* find(const std::string& name) { return PUI::of_find_by_name(dialog_.get(), name); }
    long owned(const std::string& booster) { return wallet().of_get_own_count(booster); }
    // Counts the effects by name under the icon of the booster on sale, so a leftover from an
    // earlier purchase shows up as a 2.
    int below_effects() {
        int n = 0;
        for (eng::Node* child : find("icon_" + dialog().magic_name)->children())
            n += child->name() == DialogBuyMagic::kBelowName ? 1 : 0;
        return n;
    }

    // Declared before dialog_, so it is destroyed after it and the listener outlives the fixture's
    // reference to the dialog.
    tk::ClosingOwner owner;

private:
    eng::Retained<DialogBuyMagic> dialog_;
};

TEST_F(BuyMagicTest, TheLayoutHoldsTheNamedNodesAndAnIconPerBooster) {
    std::vector<std::string> names = {"button_close", "button_buy", "label_price",
                                      "sp_sunlight_back", "sp_count"};
    // Taken from the wallet's map, so a booster added there without an icon in the layout makes
    // this test fail.
    for (const auto& entry : wallet().magic_map) names.push_back("icon_" + entry.first);
    EXPECT_EQ(missing_nodes(DialogBuyMagic::kLayout, names), std::vector<std::string>{});
}

TEST_F(BuyMagicTest, ItShowsTheBoosterOnSaleWithItsPrice) {
    open("bomb");
    // Unlike the coin shop, this dialog doesn't clear the word when it opens.
    EXPECT_EQ(g->pending_string, "bomb");  // left as it was
    EXPECT_EQ(dialog().magic_price, 1500);
    EXPECT_EQ(dialog().magic_count, 3);
    EXPECT_EQ(PUI::of_get_string(find("label_price")), "1500");
    for (const char* booster :
         {"hammer", "bomb", "same", "beforelineline", "beforesame", "beforebombbomb"}) {
        EXPECT_EQ(find(std::string("icon_") + booster)->visible(), std::string(booster) == "bomb")
            << booster;
    }
}

TEST_F(BuyMagicTest, CoinsEqualToThePriceBuyOnePackAndLeaveNothing) {
    PF::save_string("last_finish_gamelevel", "6");
    // The current level 14 and the last finished level 6 differ, so G:14 shows which of them an
    // in-level booster reports.
    g->current_level = 14;
    // A hammer pack costs 1200, so this checks that a count equal to the price suffices and leaves
    // 0.
    wallet().pub_money1 = 1200;
    const long before = owned("hammer");
    open("hammer");
    ASSERT_TRUE(tk::click("button_buy"));
    EXPECT_EQ(wallet().pub_money1, 0);
    EXPECT_EQ(owned("hammer"), before + 3);
    // An in-level booster names the level being played.
    EXPECT_EQ(records("T0H"),
              std::vector<std::string>{"U:tilo-player-1;M:0;G:14;E:5;I:1004;C:3;A:" +
                                       PF::tostring(before + 3) + ";O:0"});
    EXPECT_EQ(records("T0G"),
              std::vector<std::string>{"U:tilo-player-1;M:0;G:14;E:5;I:1;C:1200;A:0;O:1"});
    EXPECT_EQ(owner.received.size(), 1u);
    // A purchase is reported without a dialog, whereas the close passes the dialog along. The
    // listener therefore has nothing to close here, and the player can buy again.
    EXPECT_EQ(owner.received[0].first, nullptr);
    EXPECT_EQ(owner.received[0].second, DialogAction::kBoosterBought);
    EXPECT_TRUE(dialog().running());
    EXPECT_FALSE(dialog().closing());
    EXPECT_EQ(sounds("music/sound_buy_magic.mp3"), 1);
    EXPECT_NE(PF::read_string("tilo_magic_save.100").find("[pub_money1]0[pub_money1]"),
              std::string::npos);
}

TEST_F(BuyMagicTest, ItsOwnTopBarShowsTheCoinsGoDown) {
    wallet().pub_money1 = 1500;
    open("hammer");
    auto* bar = dynamic_cast<PanelCoinPub*>(dialog().child_by_name(PanelCoinPub::kName));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->local_z_order(), DialogBuyMagic::kTopBarZ);
    EXPECT_EQ(bar->layer_owner, &dialog());
    EXPECT_EQ(bar->listener_outer, nullptr);
    EXPECT_FALSE(PUI::of_find_by_name(bar, "node_other")->visible());
    EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(bar, "label_coin_count_pub")), "1500");
    ASSERT_TRUE(tk::click("button_buy"));
    // The bar isn't compared right after the tap; 13 frames let it catch up with the wallet, 1500
    // - 1200 = 300.
    tk::tick(13);
    EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(bar, "label_coin_count_pub")), "300");
}

TEST_F(BuyMagicTest, APreLevelBoosterNamesTheLastFinishedLevel) {
    PF::save_string("last_finish_gamelevel", "6");
    g->current_level = 14;
    wallet().pub_money1 = 5000;
    open("beforesame");
    ASSERT_TRUE(tk::click("button_buy"));
    // Compares the beginning only and leaves out the counts that follow. The level is 6, the last
    // finished one, because the booster is used before a level and the current level 14 doesn't
    // apply.
    EXPECT_EQ(last_record("T0H").rfind("U:tilo-player-1;M:0;G:6;E:5;I:1003;", 0), 0u);
    EXPECT_EQ(last_record("T0G"), "U:tilo-player-1;M:0;G:6;E:5;I:1;C:1000;A:4000;O:1");
}

TEST_F(BuyMagicTest, TwoPurchasesInARowKeepOneBelowEffect) {
    wallet().pub_money1 = 5000;
    const long before = owned("same");
    open("same");
    // Kept to prove that the jumps add up to no shift: the count must stand at its old place after
    // two of them.
    const eng::Vec2 count_at = find("sp_count")->position();
    ASSERT_TRUE(tk::click("button_buy"));
    EXPECT_EQ(below_effects(), 1);
    tk::tick(20);  // the first jump is over, the first below-effect still plays
    ASSERT_TRUE(tk::click("button_buy"));
    EXPECT_EQ(below_effects(), 1);
    EXPECT_EQ(owned("same"), before + 6);
    // Two packs at 1500 each, 5000 - 3000 = 2000. The second tap comes while the first effect
    // still plays, and it has to replace that effect instead of adding another.
    EXPECT_EQ(wallet().pub_money1, 2000);
    EXPECT_EQ(owner.actions(), (std::vector<DialogAction>{DialogAction::kBoosterBought,
                                                          DialogAction::kBoosterBought}));
    EXPECT_EQ(tk::action_names(find("sp_count")), std::vector<std::string>{"JumpBy"});
    tk::tick(20);
    EXPECT_EQ(find("sp_count")->position(), count_at);
}

TEST_F(BuyMagicTest, ShortOfCoinsTheCoinShopOpensOnTop) {
    // One coin short of the 1200 for hammers. Nothing may be taken or given, and the listener
    // hears nothing, since opening the coin shop is neither a purchase nor a close.
    wallet().pub_money1 = 1199;
    const long before = owned("hammer");
    open("hammer");
    ASSERT_TRUE(tk::click("button_buy"));
    DialogBuyCoin1* shop = nullptr;
    for (eng::Node* child : dialog().children())
        if (auto* one = dynamic_cast<DialogBuyCoin1*>(child)) shop = one;
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->source_word, "buy_magic");
    EXPECT_EQ(shop->listener, nullptr);
    EXPECT_EQ(wallet().pub_money1, 1199);
    EXPECT_EQ(owned("hammer"), before);
    EXPECT_TRUE(owner.received.empty());
}

TEST_F(BuyMagicTest, TheCloseButtonReportsElevenAndTheListenerClosesIt) {
    open("hammer");
    ASSERT_TRUE(tk::click("button_close"));
    ASSERT_EQ(owner.received.size(), 1u);
    // The report carries the dialog itself, and that is what lets the listener close it.
    EXPECT_EQ(owner.received[0].first, &dialog());
    EXPECT_EQ(owner.received[0].second, DialogAction::kBoosterShopClosed);
    EXPECT_TRUE(dialog().closing());
}

// A name that is none of the six boosters would take coins for a record the wallet never keeps.
TEST_F(BuyMagicTest, ANameThatIsNoBoosterIsNotSold) {
    // More than any pack in these tests costs, so a refusal can't be due to missing coins.
    wallet().pub_money1 = 5000;
    open("rainbow");
    ASSERT_TRUE(tk::click("button_buy"));
    EXPECT_EQ(wallet().pub_money1, 5000);
    EXPECT_TRUE(records("T0H").empty());
    EXPECT_TRUE(records("T0G").empty());
    EXPECT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kBoosterShopClosed});
    EXPECT_TRUE(dialog().closing());
    // Still six entries: asking for the unknown name must not create one in the wallet's map.
    EXPECT_EQ(wallet().magic_map.size(), 6u);
}

}  // namespace
