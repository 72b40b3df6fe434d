/*
 * Plays the coin carnival through its dialog: a purchase that counts as the first claim, then one
 * free claim a day up to seven. The date is set by hand and a new dialog is opened for each day,
 * while the claim count lives on in the shared model. The tests compare the dialog's check marks,
 * the award box and the wallet with that count.
 */
#include "events/DialogCoinCarnival.h"

#include "events/OfferFixture.h"
#include "events/TiloCoinCarnival.h"

#include <string>

namespace {

class CoinCarnivalDialog : public tk::OfferStage {
protected:
    DialogCoinCarnival* open() {
        DialogCoinCarnival* dialog = DialogCoinCarnival::make(layer(), 999, nullptr);
        tk::tick(90);
        return dialog;
    }
    // Counts the check marks over the seven reward nodes, numbered from 1, so the result should
    // equal the number of claims made.
    static int checks(DialogCoinCarnival* dialog) {
        int n = 0;
        for (int i = 1; i <= 7; ++i)
            n += visible(PUI::of_find_by_name(dialog, "node_reward_cnt_" + std::to_string(i)),
                         "sp_checked");
        return n;
    }
    // The claim of the day: the button tapped, the award box's coins, the box taken away.
    int32_t claim(DialogCoinCarnival* dialog) {
        if (!click(dialog, "button_getit_one")) return 0;
        tk::tick(10);
        if (award_boxes(dialog).empty()) return 0;
        DialogAwardBox* box = award_boxes(dialog).back();
        const int32_t coins = shows(box, "coin_big");
        box->of_close_dialog();
        tk::tick(120);
        return coins;
    }
};

TEST_F(CoinCarnivalDialog, TheFirstClaimIsThePurchaseThenOneFreeClaimPerDay) {
    on_day(2026, 3, 1);
    DialogCoinCarnival* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(visible(dialog, "sp_buy"));
    EXPECT_FALSE(visible(dialog, "sp_get_en"));
    EXPECT_EQ(checks(dialog), 0);

    EXPECT_EQ(claim(dialog), 2500);
    EXPECT_EQ(store_requests().size(), 1u);
    EXPECT_EQ(last_record("T0D").find("S:coin_carnival;") != std::string::npos, true);
    EXPECT_EQ(last_record("T0E").find("S:coin_carnival;") != std::string::npos, true);
    EXPECT_EQ(g->coin_carnival->of_get_reward_times(), 1);
    EXPECT_EQ(checks(dialog), 1);
    EXPECT_FALSE(enabled(dialog, "button_getit_one"));  // again the same day: nothing
    EXPECT_FALSE(g->coin_carnival->of_activity_available());
    dialog->on_close();
    EXPECT_EQ(g->open_dialog_count, 0);  // removed at once, no closing frames

    // Days 2 to 6 give 1000 coins and day 7 gives 2500 again, so with the 2500 of the purchase the
    // whole run brings 10000.
    for (int day = 2; day <= 7; ++day) {
        on_day(2026, 3, day);
        DialogCoinCarnival* today = open();
        ASSERT_NE(today, nullptr);
        EXPECT_TRUE(visible(today, "sp_get_en")) << day;
        const int32_t coins = wallet().pub_money1;
        const int32_t expected = day == 7 ? 2500 : 1000;
        EXPECT_EQ(claim(today), expected) << day;
        EXPECT_EQ(wallet().pub_money1, coins + expected) << day;
        EXPECT_EQ(checks(today), day) << day;
        today->on_close();
    }
    // Two days after the seventh claim the offer stays over, so it is the number of claims that
    // ends it and not the day. The store has still seen just the one request from day 1.
    on_day(2026, 3, 9);
    EXPECT_FALSE(g->coin_carnival->of_activity_available());
    EXPECT_EQ(store_requests().size(), 1u);
}

TEST_F(CoinCarnivalDialog, ADateSetBackBehindTheLastClaimBlocksTheClaim) {
    on_day(2026, 3, 10);
    DialogCoinCarnival* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(claim(dialog), 2500);
    dialog->on_close();
    on_day(2026, 3, 8);
    DialogCoinCarnival* back = open();
    ASSERT_NE(back, nullptr);
    const int32_t coins = wallet().pub_money1;
    // The handler is called directly because a click would stop at the disabled button and never
    // reach the date check.
    back->on_buy_get();  // as a tap would, were the button on
    EXPECT_EQ(wallet().pub_money1, coins);
    EXPECT_TRUE(award_boxes(back).empty());
    EXPECT_EQ(g->coin_carnival->of_get_reward_times(), 1);
}

TEST_F(CoinCarnivalDialog, APurchaseWhoseEndTheDialogMissesStillCountsAsTheFirstClaim) {
    on_day(2026, 3, 1);
    // With this outcome the purchase stays open until the test finishes it, which leaves time to
    // close the dialog first.
    platform.state.purchase = plat::Outcome::Wait;
    DialogCoinCarnival* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, "button_getit_one"));
    dialog->on_close();
    tk::tick(5);
    ASSERT_TRUE(platform.finish_purchase(true));
    tk::tick(10);
    // The dialog is gone by now, so the claim has to be counted by something that outlives it.
    EXPECT_EQ(g->coin_carnival->of_get_reward_times(), 1);
    on_day(2026, 3, 2);
    DialogCoinCarnival* next = open();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(claim(next), 1000);  // the next day's free claim, not a second purchase
    EXPECT_EQ(store_requests().size(), 1u);
}

}  // namespace
