/*
 * Buys the Christmas package through its pop-up against a simulated platform and checks what a
 * finished purchase does to the pop-up, the saved flag and the offer. The pop-up learns of the end
 * through an event, so the tests click first and tick some frames before looking. A failed
 * purchase has to leave both the pop-up and the offer as they were.
 */
#include "events/DialogChristmasPackage.h"

#include "engine/UserDefault.h"
#include "events/OfferFixture.h"
#include "events/TiloChristmasPackage.h"
#include "frontend/PackPurchase.h"

namespace {

class ChristmasPackagePopup : public tk::OfferStage {
protected:
    DialogChristmasPackage* open() {
        DialogChristmasPackage* popup = DialogChristmasPackage::make(layer(), 999, nullptr);
        tk::tick(90);
        return popup;
    }
};

TEST_F(ChristmasPackagePopup, APurchaseClosesThePopupAndEndsTheOffer) {
    on_day(2026, 12, 20);
    open_up_to(21);
    ASSERT_TRUE(g->christmas_package->of_is_need_pop_activity_window(21));
    DialogChristmasPackage* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(click(popup, "button_buy_discount"));
    EXPECT_EQ(last_record("T0D").find("S:chris_pack;I:" + product_of(29)) != std::string::npos,
              true);
    tk::tick(10);
    EXPECT_TRUE(popup->closing());
    EXPECT_TRUE(eng::UserDefault::get_bool("bought_christams_package", false));
    EXPECT_FALSE(g->christmas_package->of_is_need_pop_activity_window(21));
    tk::tick(120);
    // The old pointer may no longer be valid after the closing frames, so the layer's children are
    // searched by type instead.
    for (eng::Node* child : layer()->children())  // the pop-up has gone
        EXPECT_EQ(dynamic_cast<DialogChristmasPackage*>(child), nullptr);
    EXPECT_EQ(g->open_dialog_count, 0);
}

TEST_F(ChristmasPackagePopup, OnlyThePopupOpenWhenThePurchaseEndsCloses) {
    DialogChristmasPackage* first = open();
    ASSERT_NE(first, nullptr);
    first->on_close();
    tk::tick(120);  // gone, and deaf to the closing event
    DialogChristmasPackage* second = open();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(click(second, "button_buy_discount"));
    tk::tick(10);
    EXPECT_TRUE(second->closing());
    tk::tick(120);
    EXPECT_EQ(g->open_dialog_count, 0);
}

TEST_F(ChristmasPackagePopup, AFailedPurchaseKeepsThePopupOpen) {
    // The outcome is set before the click, because the purchase reads it once it runs.
    platform.state.purchase = plat::Outcome::Fail;
    DialogChristmasPackage* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(click(popup, "button_buy_discount"));
    tk::tick(10);
    EXPECT_FALSE(popup->closing());
    // The loading node has to go on failure too, or it would stay over a pop-up that is still in
    // use.
    EXPECT_EQ(PUI::of_find_by_name(popup, PackPurchase::kLoadingName), nullptr);
    EXPECT_FALSE(eng::UserDefault::get_bool("bought_christams_package", false));
}

}  // namespace
