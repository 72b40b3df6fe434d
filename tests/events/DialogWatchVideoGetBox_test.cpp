/*
 * Checks the chests paid for watching a video: three a day, 900 seconds apart, with the count
 * starting over on a new date. A tap starts the scripted video, its answer pays the wallet and
 * opens an award box over the dialog, and the dialog then counts down to the next chest. The other
 * tests cover a video still playing, one that fails and none being ready. Time passes in two ways
 * here: ticks run frames, while the clock and the date are moved by hand.
 */
#include "events/DialogWatchVideoGetBox.h"

#include "events/OfferFixture.h"
#include "events/TiloWatchVideoGetAward.h"

#include <string>

namespace {

class VideoChestDialog : public tk::OfferStage {
protected:
    DialogWatchVideoGetBox* open() {
        DialogWatchVideoGetBox* dialog = DialogWatchVideoGetBox::make(layer(), 999, nullptr);
        tk::tick(90);
        return dialog;
    }
    // The video watched to its reward: the award box, if one came, is taken away.
    DialogAwardBox* watch(DialogWatchVideoGetBox* dialog) {
        // The box is returned still open, so the caller has to close it. Null means either that
        // the tap was not accepted or that no box came.
        if (!click(dialog, "button_buy_discount")) return nullptr;
        tk::tick(10);
        return award_boxes(dialog).empty() ? nullptr : award_boxes(dialog).back();
    }
};

TEST_F(VideoChestDialog, ThreeChestsADay900SecondsApartEachForAVideo) {
    on_day(2026, 4, 1);
    DialogWatchVideoGetBox* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(visible(dialog, "sprite_w1"));
    EXPECT_FALSE(visible(dialog, "sprite_watch_video_get_box_cooldown"));
    EXPECT_TRUE(enabled(dialog, "button_buy_discount"));

    const int32_t coins = wallet().pub_money1;
    DialogAwardBox* box = watch(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(shows(box, "coin_big"), 40);
    EXPECT_EQ(wallet().pub_money1, coins + 40);
    EXPECT_EQ(last_record("T0O"), "I:FreeChest1;R:1;S:1");
    // Only this part of the record is compared. Its A field holds the balance after the payment:
    // with 500 coins before, C:40 goes with A:540.
    EXPECT_EQ(last_record("T0G").find(";E:3;I:1;C:40;A:" + std::to_string(coins + 40) + ";O:0") !=
                  std::string::npos,
              true);
    EXPECT_FALSE(enabled(dialog, "button_buy_discount"));
    // Sixty frames take about one second off the wait of 900 seconds, so 15:00 has become 14:59.
    tk::tick(60);
    EXPECT_EQ(text(dialog, "fnt_remain_time_chr"), "14:59");
    box->of_close_dialog();
    dialog->on_close();
    tk::tick(120);

    for (int chest = 2; chest <= 3; ++chest) {
        // Moves the clock by the whole wait, which makes the next chest due when the dialog opens.
        eng::Clock::advance(900);
        DialogWatchVideoGetBox* next = open();
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(visible(next, "sprite_w" + std::to_string(chest))) << chest;
        DialogAwardBox* paid = watch(next);
        ASSERT_NE(paid, nullptr) << chest;
        EXPECT_EQ(last_record("T0O"), "I:FreeChest" + std::to_string(chest) + ";R:1;S:1");
        // An item the box does not hold reads as 0, so these two lines also prove that chest 2
        // brings no unlimited life and chest 3 no bomb.
        EXPECT_EQ(shows(paid, "bomb"), chest == 2 ? 1 : 0);
        EXPECT_EQ(shows(paid, "life_unlimited"), chest == 3 ? 30 : 0);
        paid->of_close_dialog();
        next->on_close();
        tk::tick(120);
    }
    // Waiting again brings no fourth chest: the label shows T instead of a countdown, and the
    // button stays off until the date changes.
    eng::Clock::advance(900);
    DialogWatchVideoGetBox* done = open();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(text(done, "fnt_remain_time_chr"), "T");
    EXPECT_FALSE(enabled(done, "button_buy_discount"));
    done->on_close();
    tk::tick(120);

    on_day(2026, 4, 2);  // a new device date: chest 1 is due at once
    DialogWatchVideoGetBox* tomorrow = open();
    ASSERT_NE(tomorrow, nullptr);
    EXPECT_TRUE(visible(tomorrow, "sprite_w1"));
    EXPECT_TRUE(enabled(tomorrow, "button_buy_discount"));
}

TEST_F(VideoChestDialog, ASecondTapWhileTheVideoPlaysStartsNothingAndTheChestIsPaidOnce) {
    // The video keeps playing until finish_video, so the extra tap and the direct call both fall
    // while it runs.
    platform.state.video = plat::Outcome::Wait;
    DialogWatchVideoGetBox* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const int32_t coins = wallet().pub_money1;
    ASSERT_TRUE(click(dialog, "button_buy_discount"));
    EXPECT_FALSE(click(dialog, "button_buy_discount"));  // off while the video plays
    dialog->on_video(1);                                 // nor does a call around the button
    EXPECT_EQ(platform.waiting_videos(), 1u);
    tk::tick(30);
    ASSERT_TRUE(platform.finish_video(true));
    tk::tick(10);
    EXPECT_EQ(award_boxes(dialog).size(), 1u);
    EXPECT_EQ(wallet().pub_money1, coins + 40);
    // The level has moved one step, from chest 1 to chest 2, which fits a single payment.
    EXPECT_EQ(g->watch_video_get_award->of_get_next_award_level(), 2);
}

TEST_F(VideoChestDialog, ACancelledVideoPaysNothing) {
    platform.state.video = plat::Outcome::Fail;
    DialogWatchVideoGetBox* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const int32_t coins = wallet().pub_money1;
    EXPECT_EQ(watch(dialog), nullptr);
    EXPECT_EQ(wallet().pub_money1, coins);
    EXPECT_TRUE(enabled(dialog, "button_buy_discount"));  // the chest is still due
}

TEST_F(VideoChestDialog, WithoutAReadyVideoOnlyThePageIsNamed) {
    // The tap itself is still accepted; what must be missing afterwards is a T0O record and a box.
    platform.state.video_ready = 0;
    DialogWatchVideoGetBox* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, "button_buy_discount"));
    tk::tick(10);
    EXPECT_TRUE(records("T0O").empty());
    EXPECT_TRUE(award_boxes(dialog).empty());
}

}  // namespace
