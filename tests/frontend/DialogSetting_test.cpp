/*
 * Checks the settings dialog: the rule that shows the free coins button, the reward for a watched
 * video, the sound and music switches, and the ranking, close and help actions. A test sets the
 * video count and the fake platform's state first, then opens the dialog, since the button's
 * visibility is settled while opening. After a click it runs ticks where a video result has to
 * arrive, and then compares the wallet, the saved keys and the dialog's children.
 */
#include "frontend/DialogSetting.h"

#include "engine/Audio.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/DialogGiftShow.h"
#include "frontend/ShopFixture.h"
#include "level/DialogHelp.h"
#include "manager/TiloAchievement.h"

#include <string>
#include <vector>

namespace {

TEST(SettingRules, TheFreeCoinsShowWithAVideoReadyAndAtMostTenWatched) {
    struct Case {
        bool ready;
        int watched;
        bool shown;
    };
    // The limit is inclusive: 10 watched still shows the button and 11 does not. The last row has
    // nothing watched, so the missing video alone hides it.
    const Case cases[] = {{true, 0, true}, {true, 10, true}, {true, 11, false}, {false, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(setting_rules::free_coins_shown(c.ready, c.watched), c.shown)
            << c.ready << " " << c.watched;
}

class SettingTest : public tk::ShopFixture {
protected:
    DialogSetting* open() {
        // No ticks run here, so a test can look at the state straight after opening; those that
        // click run 90 ticks themselves first.
        dialog_ = eng::Retained<DialogSetting>(DialogSetting::make(layer(), 999, nullptr));
        return dialog_.get();
    }
    DialogSetting& dialog() { return *dialog_.get(); }
    eng::Node* find(const std::string& name) { return PUI::of_find_by_name(dialog_.get(), name); }
    // A dialog of that class opened on the settings dialog, if any.
    template <class D>
    D* opened_on() {
        // Searches direct children and returns the first match, so a dialog nested deeper or put
        // on the layer is not found.
        for (eng::Node* child : dialog_.get()->children())
            if (auto* shown = dynamic_cast<D*>(child)) return shown;
        return nullptr;
    }
    DialogGiftShow* gift() { return opened_on<DialogGiftShow>(); }

private:
    eng::Retained<DialogSetting> dialog_;
};

TEST_F(SettingTest, TheLayoutHoldsTheNamedButtons) {
    EXPECT_EQ(missing_nodes(DialogSetting::kLayout,
                            {"button_close", "button_ranking", "button_sound1", "button_sound2",
                             "button_music1", "button_music2", "button_freecoins"}),
              std::vector<std::string>{});
}

TEST_F(SettingTest, TheFreeCoinsButtonShowsAtTenVideosWatchedAndNotAtEleven) {
    g->video_count = 10;
    open();
    EXPECT_TRUE(find("button_freecoins")->visible());
    // Closes this dialog before open() replaces the handle with the next one, so the cases do not
    // pile up on the layer.
    dialog().of_close_dialog();
    g->video_count = 11;
    open();
    EXPECT_FALSE(find("button_freecoins")->visible());
    dialog().of_close_dialog();
    // A count of 0 would show the button, so the hidden button below can come only from the video
    // not being ready.
    g->video_count = 0;
    platform.state.video_ready = 0;
    open();
    EXPECT_FALSE(find("button_freecoins")->visible());
}

TEST_F(SettingTest, AWatchedVideoPaysThirtyCoinsOnceAndShowsThem) {
    wallet().pub_money1 = 100;
    open();
    tk::tick(90);
    ASSERT_TRUE(tk::click("button_freecoins"));
    EXPECT_FALSE(find("button_freecoins")->visible());  // one grant per opening
    EXPECT_EQ(wallet().pub_money1, 100);                // nothing before the video's result
    EXPECT_EQ(gift(), nullptr);
    // The video's result is taken up during these ticks. The payment is 30, so 100 becomes 130,
    // and the video count and the achievement count both go up by one.
    tk::tick(10);
    EXPECT_EQ(wallet().pub_money1, 130);
    EXPECT_EQ(wallet().video_state, 0);
    EXPECT_EQ(g->video_count, 1);
    EXPECT_EQ(TiloAchievement::of_load_key(TiloAchievement::kCountAd), 1);
    ASSERT_NE(gift(), nullptr);
    EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(gift(), "label_count")), "X30");
    EXPECT_EQ(wallet().pub_money1, 130);  // the display only shows the coins
    EXPECT_FALSE(tk::click("button_freecoins"));
}

TEST_F(SettingTest, ACancelledOrFailedVideoPaysNothing) {
    wallet().pub_money1 = 100;
    // Fail makes the fake platform report an unsuccessful video. The request must still be
    // finished, with the video state back at 0, but without coins, counts or a gift display.
    platform.state.video = plat::Outcome::Fail;
    open();
    tk::tick(90);
    ASSERT_TRUE(tk::click("button_freecoins"));
    tk::tick(10);
    EXPECT_EQ(wallet().pub_money1, 100);
    EXPECT_EQ(wallet().video_state, 0);
    EXPECT_EQ(g->video_count, 0);
    EXPECT_EQ(TiloAchievement::of_load_key(TiloAchievement::kCountAd), 0);
    EXPECT_EQ(gift(), nullptr);
    EXPECT_EQ(g->pending_string, "");
}

TEST_F(SettingTest, AVideoNoLongerReadyOnlyHidesTheButton) {
    open();
    tk::tick(90);
    // The button was shown while a video was ready, so the click has to check again: it hides the
    // button and asks for no playback.
    platform.state.video_ready = 0;
    ASSERT_TRUE(tk::click("button_freecoins"));
    EXPECT_FALSE(find("button_freecoins")->visible());
    EXPECT_TRUE(plat::Registry::calls_of("of_vedio_play").empty());
}

TEST_F(SettingTest, TheSwitchesFlipShowAndPersist) {
    eng::Audio::play_music("music/music_menu.mp3", true);
    open();
    tk::tick(90);
    EXPECT_TRUE(find("button_music1")->visible());
    EXPECT_FALSE(find("button_music2")->visible());

    // The pair works as one switch: button_music1 shows while music is on and button_music2 while
    // it is off. A click changes the flag, the playing music, the saved text and the visible
    // button together.
    ASSERT_TRUE(tk::click("button_music1"));
    EXPECT_FALSE(g->music_on);
    EXPECT_FALSE(eng::Audio::is_music_playing());
    EXPECT_EQ(PF::read_string("ib_music"), "false");
    EXPECT_FALSE(find("button_music1")->visible());
    EXPECT_TRUE(find("button_music2")->visible());

    // Turning music back on must restart the menu track, looped, although the test names no track
    // here.
    ASSERT_TRUE(tk::click("button_music2"));
    EXPECT_TRUE(g->music_on);
    EXPECT_EQ(eng::Audio::music_path(), "music/music_menu.mp3");
    EXPECT_TRUE(eng::Audio::music_looped());
    EXPECT_EQ(PF::read_string("ib_music"), "true");

    tk::tick(30);  // clicks of one sound closer together than the manager's gap are dropped
    // Baseline for the two clicks below. Switching sound off adds no click sound and switching it
    // on adds one, so the flag has to change before the sound is tried.
    const int clicks = sounds("music/sound_button_clicked.mp3");
    ASSERT_TRUE(tk::click("button_sound1"));
    EXPECT_FALSE(g->sound_on);
    EXPECT_EQ(PF::read_string("ib_sound"), "false");
    EXPECT_TRUE(find("button_sound2")->visible());
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), clicks);  // silent: sound is now off
    tk::tick(30);
    ASSERT_TRUE(tk::click("button_sound2"));
    EXPECT_TRUE(g->sound_on);
    EXPECT_EQ(PF::read_string("ib_sound"), "true");
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), clicks + 1);
}

TEST_F(SettingTest, TheOtherButtonsAndMembers) {
    open();
    tk::tick(90);
    ASSERT_TRUE(tk::click("button_ranking"));
    EXPECT_EQ(plat::Registry::calls_of("of_goole_show").size(), 1u);

    ASSERT_TRUE(tk::click("button_close"));
    EXPECT_TRUE(dialog().closing());
    // The count of open dialogs drops at the click, without waiting for the closing frames to run.
    EXPECT_EQ(g->open_dialog_count, 0);

    open();
    // Help opens as a child of this dialog with order 999 and no listener, so its closing is not
    // reported back here.
    dialog().on_help();
    ASSERT_NE(opened_on<DialogHelp>(), nullptr);
    EXPECT_EQ(opened_on<DialogHelp>()->local_z_order(), 999);
    EXPECT_EQ(opened_on<DialogHelp>()->listener, nullptr);
}

}  // namespace
