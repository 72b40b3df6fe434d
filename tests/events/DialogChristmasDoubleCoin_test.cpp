/*
 * Drives the double-coin pop-up through its countdown, its buy button and its close. Time passes
 * by ticked frames, sixty to the second, so the countdown can be checked to the second without
 * waiting.
 */
#include "events/DialogChristmasDoubleCoin.h"

#include "events/OfferFixture.h"
#include "events/TiloChristmasDoubleCoin.h"

namespace {

class DoubleCoinPopup : public tk::OfferStage {};

TEST_F(DoubleCoinPopup, ItCountsDownEverySecondAndItsBuyHandsOverThenCloses) {
    on_day(2026, 12, 20);
    ASSERT_TRUE(g->christmas_double_coin->of_is_need_pop_activity_window());
    DialogChristmasDoubleCoin* popup = DialogChristmasDoubleCoin::make(layer(), 999, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup, "fnt_remain_time_chr"), "48:00:00");
    int bought = 0;
    popup->of_set_buy_callback([&bought, popup] {
        EXPECT_FALSE(popup->closing());  // the shop opens before the pop-up closes
        ++bought;
    });
    tk::tick(90);  // 1.5 s: one tick of the countdown
    EXPECT_EQ(text(popup, "fnt_remain_time_chr"), "47:59:59");

    ASSERT_TRUE(click(popup, "button_buy_discount"));
    EXPECT_EQ(bought, 1);
    EXPECT_TRUE(popup->closing());
    // The pop-up is still closing right after the click, so two seconds of frames pass before the
    // count of open dialogs is read.
    tk::tick(120);
    EXPECT_EQ(g->open_dialog_count, 0);
}

TEST_F(DoubleCoinPopup, WithoutACallbackItsBuyOnlyCloses) {
    // No callback is set here, so the click has to close the pop-up without calling into an empty
    // one.
    DialogChristmasDoubleCoin* popup = DialogChristmasDoubleCoin::make(layer(), 999, nullptr);
    ASSERT_NE(popup, nullptr);
    tk::tick(90);
    ASSERT_TRUE(click(popup, "button_buy_discount"));
    EXPECT_TRUE(popup->closing());
}

}  // namespace
