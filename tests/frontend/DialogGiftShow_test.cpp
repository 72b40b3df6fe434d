/*
 * Follows a reward string from its text to the slots on screen. It arrives in g->pending_string as
 * name,count pairs separated by semicolons. A leading HAVE_AWARD says the reward was granted
 * earlier and is only to be shown; without it the dialog grants the whole string first. At most
 * ten gifts fill the slots, and the row is then centred. Closing flies the row away for 0.8
 * seconds before the listener hears of it, or before the dialog closes itself when it has none.
 */
#include "frontend/DialogGiftShow.h"

#include "engine/Audio.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "frontend/ShopFixture.h"

#include <string>
#include <vector>

namespace {

using gift_show_rules::Gift;

// Joins each gift into one string, such as "icon_coin_big X30", so whole lists can be compared in
// a single check.
std::vector<std::string> described(const std::vector<Gift>& gifts) {
    std::vector<std::string> out;
    for (const Gift& gift : gifts) out.push_back(gift.icon + " " + gift.amount);
    return out;
}

TEST(GiftShowRules, TheMarkAndTheGiftsOfARewardString) {
    struct Case {
        const char* text;
        bool granted;
        std::vector<std::string> gifts;
    };
    // An entry counts only with exactly two fields. Of "hammer,1,2;;bomb;same,3" the first has
    // three, the second is empty and the third has one, so just same,3 remains.
    const Case cases[] = {
        {"HAVE_AWARDcoin_big,30", true, {"icon_coin_big X30"}},
        {"life_unlimited,2", false, {"icon_life_unlimited X2h"}},
        {"HAVE_AWAR", false, {}},  // shorter than the mark: granted as it stands
        {"HAVE_AWARD", true, {}},
        {"coin_big,030", false, {"icon_coin_big X030"}},  // the amount as written
        {"hammer,1,2;;bomb;same,3", false, {"icon_same X3"}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // The flag starts as false for every case, so a mark found in one text cannot carry over
        // to the next.
        bool granted = false;
        const std::string reward = gift_show_rules::strip_granted_mark(c.text, granted);
        EXPECT_EQ(granted, c.granted) << c.text;
        EXPECT_EQ(described(gift_show_rules::gifts_of(reward)), c.gifts) << c.text;
    }
    std::string twelve;
    // The counts run from 0 to 11 and the list is cut after ten gifts, so the last one kept reads
    // X9. The semicolon at the end adds no gift.
    for (int i = 0; i < 12; ++i) twelve += "coin_big," + PF::tostring(i) + ";";
    const std::vector<Gift> gifts = gift_show_rules::gifts_of(twelve);
    ASSERT_EQ(gifts.size(), 10u);
    EXPECT_EQ(gifts.back().amount, "X9");
}

class GiftShowTest : public tk::ShopFixture {
public:
    static std::vector<std::string> slot_nodes() {
        std::vector<std::string> names = {"button_close", "node_gifts", "sp_sunlight_back"};
        for (int i = 0; i < 10; ++i) names.push_back("node_gift" + PF::tostring(i));
        return names;
    }

protected:
    DialogGiftShow* open(const std::string& reward, DialogListener* listener = nullptr) {
        // The reward must be in the shared string before make(), which reads it and leaves the
        // string empty.
        g->pending_string = reward;
        gift_ = eng::Retained<DialogGiftShow>(DialogGiftShow::make(layer(), 999, listener));
        return gift_.get();
    }
    DialogGiftShow& gift() { return *gift_.get(); }
    eng::Node* find(const std::string& name) { return PUI::of_find_by_name(gift_.get(), name); }
    eng::Node* slot(int i) { return find("node_gift" + PF::tostring(i)); }
    // The visible icons of a slot, by name.
    std::vector<std::string> icons_of(int i) {
        std::vector<std::string> names;
        // Slots repeat their inner node names, so the search begins at the slot; starting from the
        // dialog would not tell the slots apart.
        for (eng::Node* icon : PUI::of_find_by_name(slot(i), "node_icon")->children())
            if (icon->visible()) names.push_back(icon->name());
        return names;
    }
    int shown_slots() {
        int n = 0;
        for (int i = 0; i < 10; ++i) n += slot(i)->visible() ? 1 : 0;
        return n;
    }

private:
    eng::Retained<DialogGiftShow> gift_;
};

TEST_F(GiftShowTest, TheLayoutHoldsTheNamedNodesInEverySlot) {
    EXPECT_EQ(missing_nodes(DialogGiftShow::kLayout, slot_nodes()), std::vector<std::string>{});
    // The mark alone opens the dialog with no gifts and grants nothing, which is enough to look at
    // the nodes of the ten slots.
    open("HAVE_AWARD");
    for (int i = 0; i < 10; ++i) {
        for (const char* name : {"label_count", "label_count_left", "node_icon"})
            EXPECT_NE(PUI::of_find_by_name(slot(i), name), nullptr) << i << name;
    }
}

TEST_F(GiftShowTest, AMarkedRewardIsOnlyShown) {
    wallet().pub_money1 = 100;
    open("HAVE_AWARDcoin_big,30");
    EXPECT_EQ(wallet().pub_money1, 100);
    EXPECT_EQ(gift().reward_text, "coin_big,30");
    // The string is emptied once read, so the same reward is not left there to be taken a second
    // time.
    EXPECT_EQ(g->pending_string, "");
    EXPECT_EQ(shown_slots(), 1);
    EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(slot(0), "label_count")), "X30");
    EXPECT_FALSE(PUI::of_find_by_name(slot(0), "label_count_left")->visible());
    EXPECT_EQ(icons_of(0), std::vector<std::string>{"icon_coin_big"});
}

TEST_F(GiftShowTest, AnUnmarkedRewardIsGrantedBeforeItShowsAllOfItEvenBeyondTenSlots) {
    wallet().pub_money1 = 100;
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += "coin_big,1;";
    // Thirteen entries go in. The grant works on the full text, so twelve single coins turn 100
    // into 112 and the lives in thirteenth place count too, although the slots stop at ten.
    open(twelve + "life_unlimited,2");
    EXPECT_EQ(wallet().pub_money1, 112);
    EXPECT_TRUE(wallet().is_life_free_time());
    EXPECT_EQ(shown_slots(), 10);
    EXPECT_EQ(g->pending_string, "");
    EXPECT_NE(PF::read_string("tilo_magic_save.100"), "");  // the grant saved the wallet
}

TEST_F(GiftShowTest, HoursOfUnlimitedLivesReadWithAnH) {
    open("life_unlimited,2");
    EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(slot(0), "label_count")), "X2h");
    EXPECT_EQ(icons_of(0), std::vector<std::string>{"icon_life_unlimited"});
}

TEST_F(GiftShowTest, TheShownSlotsAreCentredOnTheFirstSlotsPlace) {
    // The row stands at x 240 at scale 0.8, its slots 90 points apart.
    open("HAVE_AWARDcoin_big,30;hammer,1");
    // The middle of two slots lies 45 points right of the first. At scale 0.8 that is 36 points on
    // screen, so the row moves from 240 to 204.
    EXPECT_FLOAT_EQ(find("node_gifts")->position_x(), 240 - 90 * 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(find("node_gifts")->scale_x(), 0.8f);
    gift().of_close_dialog();
    open("HAVE_AWARDcoin_big,30;hammer,1;bomb,2");
    EXPECT_FLOAT_EQ(find("node_gifts")->scale_x(), 1.0f);
    // Three gifts raise the row's scale to 1, so the shift is half of 180 points without reduction
    // and the row stands at 150.
    EXPECT_FLOAT_EQ(find("node_gifts")->position_x(), 240 - 180 * 0.5f);
    gift().of_close_dialog();
    open("HAVE_AWARDcoin_big,30");
    // A single gift is already in the middle, so the row keeps its place.
    EXPECT_FLOAT_EQ(find("node_gifts")->position_x(), 240);
}

TEST_F(GiftShowTest, TheJinglePlaysOnceOnTheMusicTrackOnlyWhileMusicIsOn) {
    // A different, looping track runs first, so both the new path and the cleared loop flag must
    // come from the dialog.
    eng::Audio::play_music("music/sound_award.mp3", true);
    open("HAVE_AWARDcoin_big,30");
    EXPECT_EQ(eng::Audio::music_path(), DialogGiftShow::kJingle);
    EXPECT_FALSE(eng::Audio::music_looped());
    gift().of_close_dialog();

    eng::Audio::play_music("music/sound_award.mp3", true);
    g->music_on = false;
    open("HAVE_AWARDcoin_big,30");
    // With music off the earlier track is still the current one, which shows that the dialog did
    // not touch the music track at all.
    EXPECT_EQ(eng::Audio::music_path(), "music/sound_award.mp3");
}

TEST_F(GiftShowTest, TwoQuickClosingTapsFlyTheRowAwayOnceAndReportOnce) {
    tk::ClosingOwner owner;
    open("HAVE_AWARDcoin_big,30", &owner);
    tk::tick(110);
    ASSERT_TRUE(tk::click("button_close"));
    // The button still accepts this tap while the row is flying, so the dialog has to ignore it. A
    // second flight would add more actions to the list checked next.
    ASSERT_TRUE(tk::click("button_close"));
    EXPECT_EQ(tk::action_names(find("node_gifts")),
              (std::vector<std::string>{"BezierTo", "ScaleTo"}));
    EXPECT_FALSE(find("sp_sunlight_back")->visible());
    // At 60 frames a second, 0.8 seconds is 48 frames: after 47 nothing may be reported, and two
    // more pass the limit.
    tk::tick(47);
    EXPECT_TRUE(owner.received.empty());
    tk::tick(2);  // 0.8 s after the tap
    ASSERT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kGiftClosed});
    EXPECT_EQ(owner.received[0].first, &gift());
    EXPECT_FALSE(gift().running());
    // Another second goes by to catch a late report from the second tap.
    tk::tick(60);
    EXPECT_EQ(owner.received.size(), 1u);
}

TEST_F(GiftShowTest, WithoutAListenerItClosesItself) {
    open("HAVE_AWARDcoin_big,30");
    gift().on_button_close();
    tk::tick(49);
    EXPECT_FALSE(gift().running());
    // The count of open dialogs must return to zero on this path too, where no owner does the
    // closing.
    EXPECT_EQ(g->open_dialog_count, 0);
}

}  // namespace
