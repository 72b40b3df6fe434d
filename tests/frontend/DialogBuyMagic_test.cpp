// The booster shop: a purchase for coins reported without a sender while the shop stays open,
// and its close.

#include "frontend/DialogBuyMagic.h"

#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "support/DialogOwner.h"
#include "testkit/Stage.h"

namespace {

class DialogBuyMagicTest : public tk::DialogStage {};

TEST_F(DialogBuyMagicTest, BuysForCoinsAndReportsItsCloseApart) {
    TiloMagic& wallet = *manager().magic;
    ASSERT_EQ(wallet.magic_map.count("hammer"), 1u);
    TiloMagicOneCsb& hammer = wallet.magic_map["hammer"];
    wallet.pub_money1 = hammer.price + 5;
    const long owned = hammer.own_count;
    manager().pending_string = "hammer";
    tk::DialogOwner owner;
    DialogBuyMagic* shop = DialogPub::make_dialog<DialogBuyMagic>(layer(), 999, &owner);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->magic_name, "hammer");
    ASSERT_TRUE(click_in(shop, "button_buy"));
    EXPECT_EQ(wallet.pub_money1, 5);
    EXPECT_EQ(hammer.own_count, owned + hammer.buy_count);
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, nullptr);
    EXPECT_EQ(owner.received[0].second, DialogAction::kBoosterBought);
    EXPECT_FALSE(shop->closing()) << "the shop stays open after a purchase";

    EXPECT_FALSE(shop->on_buy()) << "5 coins do not reach the price";
    EXPECT_EQ(owner.received.size(), 1u);

    ASSERT_TRUE(click_in(shop, "button_close"));
    ASSERT_EQ(owner.received.size(), 2u);
    EXPECT_EQ(owner.received[1].first, shop);
    EXPECT_EQ(owner.received[1].second, DialogAction::kBoosterShopClosed);

    manager().pending_string = "no_such_booster";
    DialogBuyMagic* other = DialogPub::make_dialog<DialogBuyMagic>(layer(), 999, nullptr);
    EXPECT_FALSE(other->on_buy());
}

}  // namespace
