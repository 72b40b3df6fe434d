/*
 * Opens the Christmas start dialog on days inside and before the festival window and follows its
 * gift. The continue button first grants the gift and shows it in an award box, and the dialog
 * closes when that box reports back. A saved flag marks the gift as given, so a later visit in the
 * same window closes straight away.
 */
#include "events/DialogChristmasStart.h"

#include "events/OfferFixture.h"

namespace {

class ChristmasStart : public tk::OfferStage {
protected:
    DialogChristmasStart* open() {
        DialogChristmasStart* dialog = DialogChristmasStart::make(layer(), 999, nullptr);
        tk::tick(110);
        return dialog;
    }
};

TEST_F(ChristmasStart, TheGiftIsGivenOncePerFestivalWindow) {
    on_day(2026, 12, 16);
    // Balances are read before the dialog opens, so the checks measure the gift alone and don't
    // depend on what the wallet starts with.
    const int32_t coins = wallet().pub_money1;
    const int64_t hammers = wallet().of_get_magic("hammer")->own_count;
    DialogChristmasStart* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(visible(dialog, "button_continue"));
    EXPECT_FALSE(visible(dialog, "button_close"));
    EXPECT_TRUE(visible(dialog, "sp_award_box"));

    ASSERT_TRUE(click(dialog, "button_continue"));
    EXPECT_EQ(PF::read_string("christmas_2026award_start"), "true");
    EXPECT_EQ(wallet().pub_money1, coins + 200);
    EXPECT_EQ(wallet().of_get_magic("hammer")->own_count, hammers + 1);
    ASSERT_EQ(award_boxes(dialog).size(), 1u);
    DialogAwardBox* box = award_boxes(dialog).front();
    EXPECT_EQ(shows(box, "coin_little"), 200);
    EXPECT_EQ(shows(box, "life_unlimited"), 3);
    // The box reports its close; the start dialog closes, the box with it.
    dialog->doDialogAction(box, static_cast<DialogAction>(1));
    EXPECT_TRUE(dialog->closing());
    tk::tick(120);

    // Eight days later the window is still the same one, so the flag saved on the 16th has to hold
    // back the award box.
    on_day(2026, 12, 24);
    DialogChristmasStart* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(visible(again, "sp_award_box"));
    ASSERT_TRUE(click(again, "button_continue"));
    EXPECT_TRUE(award_boxes(again).empty());
    EXPECT_TRUE(again->closing());
    EXPECT_EQ(wallet().pub_money1, coins + 200);
}

TEST_F(ChristmasStart, BeforeTheFestivalWindowOnlyTheCloseButtonShows) {
    on_day(2026, 12, 5);
    DialogChristmasStart* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(visible(dialog, "button_continue"));
    EXPECT_TRUE(visible(dialog, "button_close"));
    ASSERT_TRUE(click(dialog, "button_close"));
    EXPECT_TRUE(dialog->closing());
}

}  // namespace
