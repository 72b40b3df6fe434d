/*
 * Checks the dialog that refills lives, first through the function that decides which buying
 * buttons show, then through the open dialog. The wallet's coins, lives and time stamps together
 * with the platform's video state determine what a tap does: a refill for coins, the coin shop on
 * top when coins are short, or one life for a watched video. Videos are answered through a poll
 * that outlives the dialog, and the displayed count follows at a periodic refresh, so the tests
 * advance frames between an action and its visible result.
 */
#include "frontend/DialogBuyLife.h"

#include "engine/Button.h"
#include "engine/Clock.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/PShop.h"
#include "frontend/ShopFixture.h"

#include <string>
#include <vector>

namespace {

// Unlimited lives and a full count hide everything before the video is considered. Otherwise a
// ready video decides: with one, buy1 and video show together; without one, buy stands alone. Six
// lives against a cap of 5 count as full, so the comparison must not test for equality.
TEST(BuyLifeRules, TheBuyingButtonsByLivesAndVideo) {
    struct Case {
        int64_t lives;
        bool unlimited, video_ready;
        bool buy, buy1, video;
    };
    const Case cases[] = {
        {3, true, true, false, false, false},    // unlimited lives
        {5, false, true, false, false, false},   // at the cap
        {6, false, false, false, false, false},  // above it
        {4, false, true, false, true, true},     // a life missing, a video ready
        {0, false, false, true, false, false},   // a life missing, no video
    };
    for (const Case& c : cases) {
        const buy_life_rules::Buttons shown =
            buy_life_rules::buttons(c.lives, 5, c.unlimited, c.video_ready);
        EXPECT_EQ(shown.buy, c.buy) << c.lives << c.unlimited << c.video_ready;
        EXPECT_EQ(shown.buy1, c.buy1) << c.lives << c.unlimited << c.video_ready;
        EXPECT_EQ(shown.video, c.video) << c.lives << c.unlimited << c.video_ready;
    }
}

class BuyLifeTest : public tk::ShopFixture {
protected:
    void SetUp() override {
        tk::ShopFixture::SetUp();
        // Starts the wait for the next life at the present moment. With an old stamp, lives could
        // regenerate during a test and disturb the expected counts.
        wallet().last_life_second = static_cast<long>(eng::Clock::epoch_seconds());
    }
    // No listener is given, so a dialog that closes in these tests does so by itself.
    DialogBuyLife* open() {
        dialog_ = eng::Retained<DialogBuyLife>(DialogBuyLife::make(layer(), 999, nullptr));
        return dialog_.get();
    }
    DialogBuyLife& dialog() { return *dialog_.get(); }
    eng::Node* find(const std::string& name) { return PUI::of_find_by_name(dialog_.get(), name); }
    bool shown(const std::string& name) { return find(name)->visible(); }
    std::string text(const std::string& name) { return PUI::of_get_string(find(name)); }
    // Searches the dialog's own children, because the coin shop is expected on top of this dialog
    // and not beside it on the layer.
    DialogBuyCoin1* shop_on_dialog() {
        for (eng::Node* child : dialog().children())
            if (auto* shop = dynamic_cast<DialogBuyCoin1*>(child)) return shop;
        return nullptr;
    }

private:
    eng::Retained<DialogBuyLife> dialog_;
};

TEST_F(BuyLifeTest, TheLayoutHoldsTheNamedNodes) {
    EXPECT_EQ(
        missing_nodes(DialogBuyLife::kLayout,
                      {"button_close", "button_close_unneed", "button_buy", "button_buy1",
                       "button_video", "sp_sunlight_back", "sp_text_unlimited", "sp_text_unneed",
                       "sp_text_nextlife", "label_life_count", "label_life_time"}),
        std::vector<std::string>{});
}

TEST_F(BuyLifeTest, ShortOfTheRefillPriceTheCoinShopOpensOnTop) {
    // One coin below the price of 900, so the purchase is refused at the nearest possible value.
    // Coins and lives must stay untouched and the dialog must remain open behind the shop.
    wallet().pub_money1 = 899;
    wallet().pub_life = 2;
    // Without a ready video the plain buy button is the one on display; otherwise button_buy would
    // be hidden and couldn't be tapped.
    platform.state.video_ready = 0;
    open();
    ASSERT_TRUE(tk::click("button_buy"));
    DialogBuyCoin1* shop = shop_on_dialog();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->source_word, "buy_life");
    EXPECT_EQ(shop->listener, nullptr);
    EXPECT_EQ(shop->local_z_order(), 999);
    EXPECT_EQ(wallet().pub_money1, 899);
    EXPECT_EQ(wallet().pub_life, 2);
    EXPECT_FALSE(dialog().closing());
    EXPECT_TRUE(records("T0G").empty());
}

TEST_F(BuyLifeTest, TheRefillTakesNineHundredCoinsFillsTheLivesAndCloses) {
    PF::save_string("last_finish_gamelevel", "31");
    // Exactly the price, which must be enough. The lives go from 3 to 5, so the records show C:900
    // with A:0 for the coins, and C:2 with A:5 for the lives.
    wallet().pub_money1 = 900;
    wallet().pub_life = 3;
    platform.state.video_ready = 0;
    open();
    tk::tick(80);
    ASSERT_TRUE(tk::click("button_buy"));
    EXPECT_EQ(wallet().pub_money1, 0);
    EXPECT_EQ(wallet().pub_life, 5);
    EXPECT_EQ(records("T0G"),
              std::vector<std::string>{"U:tilo-player-1;M:0;G:31;E:4;I:1;C:900;A:0;O:1"});
    EXPECT_EQ(records("T0P"), std::vector<std::string>{"U:tilo-player-1;M:0;G:31;E:4;C:2;A:5;O:0"});
    // The new count has to be in the saved text right after the tap, before any frame runs;
    // otherwise quitting now could bring the coins back.
    EXPECT_NE(PF::read_string("tilo_magic_save.100").find("[pub_money1]0[pub_money1]"),
              std::string::npos);
    EXPECT_TRUE(dialog().closing());
    EXPECT_EQ(plat::Registry::count("of_umeng_use"), 1u);
    tk::tick(40);
    EXPECT_FALSE(dialog().running());
}

TEST_F(BuyLifeTest, DuringUnlimitedLivesNothingIsSoldAndTheCountReadsT) {
    wallet().pub_life = 2;
    // One hour ahead, so the unlimited time is running. The stored 2 lives are below the cap,
    // which proves that the buttons are hidden by the unlimited time and not by a full count.
    wallet().life_free_second = static_cast<long>(eng::Clock::epoch_seconds()) + 3600;
    open();
    for (const char* button : {"button_buy", "button_buy1", "button_video"})
        EXPECT_FALSE(shown(button)) << button;
    EXPECT_EQ(text("label_life_count"), "T");
    EXPECT_TRUE(shown("sp_text_unlimited"));
    EXPECT_TRUE(shown("button_close_unneed"));
    EXPECT_TRUE(shown("sp_text_unneed"));
    EXPECT_FALSE(shown("sp_text_nextlife"));
    // The expected text comes from the wallet itself. No frame runs in between, so both sides are
    // formed from the same time.
    EXPECT_EQ(text("label_life_time"), wallet().of_get_life_second_string("en"));
}

TEST_F(BuyLifeTest, AWatchedVideoGivesOneLifeAndTheButtonsFollow) {
    PF::save_string("last_finish_gamelevel", "31");
    // One life short of the cap, so a single video fills the lives and must also take the buying
    // buttons away.
    wallet().pub_life = 4;
    open();
    EXPECT_EQ(records("T0R"), std::vector<std::string>{"I:lifeReward;R:1;E:1;S:1"});
    EXPECT_TRUE(shown("button_video"));
    EXPECT_TRUE(shown("button_buy1"));
    EXPECT_FALSE(shown("button_buy"));
    EXPECT_TRUE(shown("sp_text_nextlife"));
    ASSERT_TRUE(tk::click("button_video"));
    EXPECT_EQ(records("T0O"), std::vector<std::string>{"I:lifeReward;R:1;S:1"});
    // Seven frames are enough for the poll to grant the life and update the buttons. The count
    // label is compared after 13 more, when the periodic refresh has passed.
    tk::tick(7);
    EXPECT_EQ(wallet().pub_life, 5);
    EXPECT_EQ(wallet().video_state, 0);
    // The blanks after the separators before "E" and "C" are kept as the records have them.
    EXPECT_EQ(records("T0P"),
              std::vector<std::string>{"U:tilo-player-1;M:0;G:31; E:6; C:1;A:5;O:0"});
    EXPECT_FALSE(shown("button_video"));
    EXPECT_FALSE(shown("button_buy1"));
    tk::tick(13);
    EXPECT_TRUE(shown("button_close_unneed"));
    EXPECT_EQ(text("label_life_count"), "5");
}

TEST_F(BuyLifeTest, ACancelledVideoOrAVideoAtFullLivesGivesNothing) {
    wallet().pub_life = 4;
    open();
    // The failed video has to leave the lives alone and set the state back to 0, as for a granted
    // one.
    platform.state.video = plat::Outcome::Fail;
    ASSERT_TRUE(tk::click("button_video"));
    tk::tick(7);
    EXPECT_EQ(wallet().pub_life, 4);
    EXPECT_EQ(wallet().video_state, 0);
    EXPECT_TRUE(records("T0P").empty());

    // Fills the lives behind the dialog's back, as regeneration would between two refreshes. The
    // handler must look at the wallet again, and it turns back before the click sound and before a
    // second record.
    wallet().pub_life = 5;
    const int clicks = sounds("music/sound_button_clicked.mp3");
    dialog().on_video();  // the button hides at the next refresh; a tap before it does nothing
    EXPECT_EQ(records("T0O").size(), 1u);
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), clicks);
}

// The reward belongs to the video and not to the dialog on screen: 60 frames after the close the
// answer still raises the lives from 2 to 3, and exactly once.
TEST_F(BuyLifeTest, AVideoStillPlayingRefusesASecondOneAndGrantsAfterTheDialogClosed) {
    wallet().pub_life = 2;
    open();
    platform.state.video = plat::Outcome::Wait;
    ASSERT_TRUE(tk::click("button_video"));
    tk::tick(30);
    EXPECT_TRUE(VideoPoll::is_pending());
    dialog().on_video();  // a second tap while the first video plays starts nothing
    EXPECT_EQ(plat::Registry::calls_of("of_vedio_play").size(), 1u);
    EXPECT_EQ(records("T0O").size(), 1u);
    // Closed while the video plays: the poll keeps the dialog until it has answered.
    dialog().on_close();
    tk::tick(60);
    ASSERT_TRUE(platform.finish_video(true));
    tk::tick(7);
    EXPECT_FALSE(VideoPoll::is_pending());
    EXPECT_EQ(wallet().pub_life, 3);
    EXPECT_EQ(wallet().video_state, 0);
}

TEST_F(BuyLifeTest, ALifeRegeneratingWhileOpenShowsWithinAFifthOfASecond) {
    wallet().pub_life = 3;
    // A life takes 900 seconds, of which 899 have passed. Sixty frames make up the last second,
    // and twelve more are a fifth of a second at that rate, the longest the label may lag behind.
    wallet().last_life_second = static_cast<long>(eng::Clock::epoch_seconds()) - 899;
    open();
    EXPECT_EQ(text("label_life_count"), "3");
    tk::tick(60);  // the life is due after one more second
    tk::tick(12);
    EXPECT_EQ(text("label_life_count"), "4");
}

TEST_F(BuyLifeTest, TheTopBarsLivesButtonOpensItOnTheOwner) {
    DialogBuyLife* life = DialogBuyLife::of_open_from_top_bar(layer());
    ASSERT_NE(life, nullptr);
    // The dialog has a member named parent of its own, which hides the method of the base class,
    // so the call has to name Node. Both must point to the layer.
    EXPECT_EQ(life->Node::parent(), layer());
    EXPECT_EQ(life->parent, layer());
    EXPECT_EQ(life->listener, nullptr);
    EXPECT_EQ(life->local_z_order(), 999);
    EXPECT_EQ(records("T06"), std::vector<std::string>{"U:tilo-player-1;I:1"});
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), 1);
}

}  // namespace
