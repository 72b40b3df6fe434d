// The coin shop's entry: the source word of the pending string, its layout per shop mode, its
// close report, and the rules of the discount offer.

#include "frontend/DialogBuyCoin1.h"

#include "foundation/PRandom.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "support/DialogOwner.h"
#include "testkit/Stage.h"

#include <string>

namespace {

class DialogBuyCoin1Test : public tk::DialogStage {
protected:
    void SetUp() override {
        DialogStage::SetUp();
        manager().of_init_app_data();
        manager().of_init_model("001");
    }
    // Opens levels up to the index (the bundled list has 8; more points are added).
    void open_up_to(int index) {
        auto& points = manager().stage->points;
        while (static_cast<int>(points.size()) <= index) points.push_back(points.back());
        for (int i = 0; i <= index; ++i) points[static_cast<size_t>(i)].opened = true;
    }
    DialogBuyCoin1* shop_on_layer() {
        for (eng::Node* child : layer()->children())
            if (auto* shop = dynamic_cast<DialogBuyCoin1*>(child)) return shop;
        return nullptr;
    }
};

TEST_F(DialogBuyCoin1Test, ThePendingWordChoosesTheShopAndIsConsumed) {
    struct Case {
        std::string pending, mode, word, layout;
        int64_t close_start;
    } cases[] = {
        {"goon_coin", "buy_coins", "goon_coin", "dialog_buy_coins", 130},
        {"on_jump", "buy_coins", "on_jump", "dialog_buy_coins", 130},
        {"buy_magic", "buy_coins", "buy_magic", "dialog_buy_coins", 130},
        {"activity_christmas_double_coin", "buy_coins", "main_coin", "dialog_buy_coins", 130},
        {"discount_2", "discount_2", "", "dialog_buy_discount_2", 100},
        {"something else", "buy_coins", "", "dialog_buy_coins", 130},
        {"", "buy_coins", "", "dialog_buy_coins", 130},
    };
    for (const Case& c : cases) {
        manager().pending_string = c.pending;
        DialogBuyCoin1* shop = DialogBuyCoin1::make(layer(), 999, nullptr);
        ASSERT_NE(shop, nullptr) << c.pending;
        EXPECT_EQ(shop->shop_mode, c.mode) << c.pending;
        EXPECT_EQ(shop->source_word, c.word) << c.pending;
        EXPECT_EQ(manager().pending_string, "") << c.pending;
        ASSERT_NE(shop->root, nullptr) << c.pending;
        EXPECT_EQ(shop->root->name(), c.layout) << c.pending;
        EXPECT_EQ(shop->close_start_frame, c.close_start) << c.pending;
        EXPECT_EQ(shop->local_z_order(), 999);
        shop->remove_from_parent();
    }
}

TEST_F(DialogBuyCoin1Test, ItsCloseIsReportedAsTwoOrClosesItWithoutAListener) {
    tk::DialogOwner owner;
    DialogBuyCoin1* shop = DialogBuyCoin1::make(layer(), 9, &owner);
    ASSERT_TRUE(click_in(shop, "button_close"));
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, shop);
    EXPECT_EQ(owner.received[0].second, DialogAction::kCoinShopClosed);

    DialogBuyCoin1* alone = DialogBuyCoin1::make(layer(), 999, nullptr);
    ASSERT_TRUE(click_in(alone, "button_close"));
    EXPECT_TRUE(alone->closing());
}

TEST_F(DialogBuyCoin1Test, TheDiscountOfferFollowsWhatThePlayerHasPaid) {
    struct Case {
        float paid, f;
        const char* offer;
    } cases[] = {
        {0, 0.59f, "discount_1"},   {0, 0.6f, "discount_2"},    {0, 0.79f, "discount_2"},
        {0, 0.8f, "discount_3"},    {0.1f, 0.0f, "discount_1"}, {0.5f, 0.49f, "discount_2"},
        {0.5f, 0.5f, "discount_3"}, {9, 0.2f, "discount_2"},    {9.5f, 0.0f, "discount_3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogBuyCoin1::of_pick_discount(c.paid, c.f), c.offer)
            << "paid " << c.paid << " f " << c.f;
}

TEST_F(DialogBuyCoin1Test, SaleOffersNeedTheChanceTheLevelAndAreCountedPerRun) {
    // Too early in the map: nothing, whatever the chance.
    open_up_to(9);
    DialogBuyCoin1::of_show_sale_dialog(layer(), nullptr, 1);
    EXPECT_EQ(shop_on_layer(), nullptr);
    EXPECT_EQ(manager().sale_popup_count, 0);

    open_up_to(10);
    manager().magic->pub_money_buyed_total = 20;
    DialogBuyCoin1::of_show_sale_dialog(layer(), nullptr, 1);
    DialogBuyCoin1* shop = shop_on_layer();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->shop_mode, "discount_3");
    EXPECT_EQ(shop->local_z_order(), 999);
    EXPECT_EQ(manager().sale_popup_count, 1);
    EXPECT_EQ(manager().pending_string, "");
    shop->remove_from_parent();

    // A chance of 0 loses every draw above 0; more than four offers stop chances below 1 only.
    PRandom::seed(1);
    DialogBuyCoin1::of_show_sale_dialog(layer(), nullptr, 0);
    EXPECT_EQ(shop_on_layer(), nullptr);
    manager().sale_popup_count = 5;
    DialogBuyCoin1::of_show_sale_dialog(layer(), nullptr, 0.999f);
    EXPECT_EQ(shop_on_layer(), nullptr);
    EXPECT_EQ(manager().sale_popup_count, 5);
    DialogBuyCoin1::of_show_sale_dialog(layer(), nullptr, 1);
    EXPECT_NE(shop_on_layer(), nullptr);
    EXPECT_EQ(manager().sale_popup_count, 6);
}

}  // namespace
