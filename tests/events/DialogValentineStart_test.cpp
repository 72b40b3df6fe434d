/*
 * Checks the Valentine start dialog by date: it waits up to 4 February, offers to start from the
 * 5th, and gives its gift once a year. The device day is set before each opening, because it
 * decides what the dialog shows and whether continuing brings a gift.
 */
#include "events/DialogValentineStart.h"

#include "events/OfferFixture.h"
#include "events/TiloValentine.h"

namespace {

class ValentineStart : public tk::OfferStage {
protected:
    DialogValentineStart* open() {
        DialogValentineStart* dialog = DialogValentineStart::make(layer(), 999, nullptr);
        tk::tick(110);
        return dialog;
    }
    // Continue on that day; true when a gift's award box came.
    bool continue_on(int year, int month, int day) {
        on_day(year, month, day);
        DialogValentineStart* dialog = open();
        // False also comes back when the dialog or its button could not be used, not only when no
        // gift was due.
        if (dialog == nullptr || !click(dialog, "button_continue")) return false;
        const bool gift = !award_boxes(dialog).empty();
        // Hands the dialog the box's action directly, with the box as sender. With a gift this
        // leads to closing; without one, the tap on continue must already have closed it, so the
        // next check holds on both paths.
        if (gift) dialog->doDialogAction(award_boxes(dialog).front(), static_cast<DialogAction>(1));
        EXPECT_TRUE(dialog->closing());
        // Lets the dialog leave before a later call opens another.
        tk::tick(120);
        return gift;
    }
};

TEST_F(ValentineStart, BeforeFebruaryFifthItWaitsThenItOffersToStart) {
    on_day(2026, 2, 4);
    DialogValentineStart* waiting = open();
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(visible(waiting, "button_continue"));
    EXPECT_FALSE(visible(waiting, "sp_text_start"));
    EXPECT_TRUE(visible(waiting, "button_close"));
    EXPECT_TRUE(visible(waiting, "sp_start_wating"));
    ASSERT_TRUE(click(waiting, "button_close"));
    tk::tick(120);

    // One day later all four nodes have swapped their visibility.
    on_day(2026, 2, 5);
    DialogValentineStart* ready = open();
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(visible(ready, "button_continue"));
    EXPECT_TRUE(visible(ready, "sp_text_start"));
    EXPECT_FALSE(visible(ready, "button_close"));
    EXPECT_FALSE(visible(ready, "sp_start_wating"));
}

TEST_F(ValentineStart, TheStartGiftComesOncePerYear) {
    const int32_t coins = wallet().pub_money1;
    EXPECT_TRUE(continue_on(2026, 2, 6));
    EXPECT_EQ(wallet().pub_money1, coins + 100);
    EXPECT_TRUE(g->valentine->of_is_doing());
    // Same year, so the total stays at 100 above the start; only 2027 raises it to 200.
    EXPECT_FALSE(continue_on(2026, 2, 10));
    EXPECT_EQ(wallet().pub_money1, coins + 100);
    EXPECT_TRUE(continue_on(2027, 2, 6));
    EXPECT_EQ(wallet().pub_money1, coins + 200);
}

TEST_F(ValentineStart, TheGiftsAwardBoxShowsWhatWasGranted) {
    on_day(2026, 2, 8);
    DialogValentineStart* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, "button_continue"));
    ASSERT_EQ(award_boxes(dialog).size(), 1u);
    const DialogAwardBox* box = award_boxes(dialog).front();
    EXPECT_EQ(box->local_z_order(), 999);
    EXPECT_EQ(shows(box, "coin_little"), 100);
    EXPECT_EQ(shows(box, "life_unlimited"), 3);
    EXPECT_EQ(shows(box, "beforebombbomb"), 1);
}

}  // namespace
