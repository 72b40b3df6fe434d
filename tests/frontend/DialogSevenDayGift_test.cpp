/*
 * Checks how a saved count and date choose the day due, what each day grants, and how the dialog
 * carries a grant through to its owner. The fixture fixes today and yesterday, and open() makes
 * the dialog with the owner as listener and runs 130 ticks. A test that needs a streak must write
 * the save before opening, because the dialog's day is taken from it. A claim then changes the
 * booster stock, the save and the platform records and puts up a gift display; the owner is told
 * after that display closes.
 */
#include "frontend/DialogSevenDayGift.h"

#include "engine/Widget.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogGiftShow.h"
#include "frontend/ShopFixture.h"

#include <string>
#include <vector>

namespace {

// Dates are whole numbers made of year, month and day digits, so a later date is a larger number
// and can be compared directly.
constexpr int64_t kToday = 20260310;
constexpr int64_t kYesterday = 20260309;

// Builds the save through the production rule, so the tests hold no copy of its text layout.
std::string saved(int64_t count, int64_t lastday) {
    return seven_day_rules::saved_text(count, lastday);
}

TEST(SevenDayRules, TheDayDue) {
    // A last day equal to yesterday continues the streak: count 3 gives 4, and count 7 gives 8
    // without a cap. Today or a later date gives 0, meaning nothing is due. An older date, an
    // empty save or missing fields start again at 1.
    struct Case {
        const char* name;
        std::string saved;
        int64_t day;
    } cases[] = {
        {"no save file", "", 1},
        {"taken today", saved(2, kToday), 0},
        {"taken yesterday, day 3", saved(3, kYesterday), 4},
        {"taken yesterday, day 7", saved(7, kYesterday), 8},
        {"taken yesterday, count 0", saved(0, kYesterday), 1},
        {"taken two days ago", saved(5, 20260308), 1},
        {"a saved date after today (the clock set back)", saved(4, 20260320), 0},
        {"fields missing", "[other]1[other]", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seven_day_rules::day_due(c.saved, kToday, kYesterday), c.day) << c.name;
}

TEST(SevenDayRules, TheGiftOfEachDaySingleAndDoubled) {
    const char* single[] = {"beforelineline,1", "beforebombbomb,1", "beforesame,1",   "hammer,1",
                            "beforebombbomb,1", "bomb,1",           "hammer,1;bomb,1"};
    const char* doubled[] = {"beforelineline,2", "beforebombbomb,2", "beforesame,2",   "hammer,2",
                             "beforebombbomb,2", "bomb,2",           "hammer,2;bomb,2"};
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(seven_day_rules::gift_of(day, false), single[day - 1]) << day;
        EXPECT_EQ(seven_day_rules::gift_of(day, true), doubled[day - 1]) << day;
    }
    // A streak past the week can ask for day 8, which gets the seventh day's pair instead of
    // reading past the table.
    EXPECT_EQ(seven_day_rules::gift_of(8, false), "hammer,1;bomb,1");
}

class SevenDayTest : public tk::ShopFixture {
protected:
    // The base set-up runs first, and the dates and progress are then written over its state. The
    // saved level 16 comes back as G:16 in the grant records.
    void SetUp() override {
        tk::ShopFixture::SetUp();
        platform.state.today = kToday;
        platform.state.yesterday = kYesterday;
        g->mode_id = "001";
        PF::save_string("last_finish_gamelevel", "16");
    }
    DialogSevenDayGift* open() {
        dialog_ = eng::Retained<DialogSevenDayGift>(DialogSevenDayGift::make(layer(), 999, &owner));
        tk::tick(130);
        return dialog_.get();
    }
    DialogSevenDayGift& gift() { return *dialog_.get(); }
    eng::Node* find(const std::string& name) { return PUI::of_find_by_name(dialog_.get(), name); }
    // All seven boxes use the same child names, so a search from the dialog's root could not tell
    // them apart; this one starts inside the numbered box.
    eng::Node* in_box(int box, const std::string& name) {
        return PUI::of_find_by_name(find("node_box" + PF::tostring(box)), name);
    }
    // A missing node or one that is not a widget counts as disabled, so an expectation of false
    // alone does not prove that the button exists.
    bool enabled(const std::string& name) {
        auto* widget = dynamic_cast<eng::Widget*>(find(name));
        return widget != nullptr && widget->enabled();
    }
    DialogGiftShow* display() {
        for (eng::Node* child : gift().children())
            if (auto* shown = dynamic_cast<DialogGiftShow*>(child)) return shown;
        return nullptr;
    }
    long owned(const std::string& booster) { return wallet().of_get_own_count(booster); }

    tk::ClosingOwner owner;

private:
    eng::Retained<DialogSevenDayGift> dialog_;
};

TEST_F(SevenDayTest, TheLayoutsHoldTheNamedNodes) {
    std::vector<std::string> names = {"button_getit_one", "button_getit_two", "button_double",
                                      "node_button_one_pos", "node_button_two_pos"};
    for (int i = 1; i <= 7; ++i) names.push_back("node_box" + PF::tostring(i));
    EXPECT_EQ(missing_nodes(DialogSevenDayGift::kLayout, names), std::vector<std::string>{});
    // Loads the layout without a dialog, so its nodes are checked as stored, before any dialog
    // code has touched them.
    eng::Retained<eng::Node> root(eng::LayoutLoader::create_node(DialogSevenDayGift::kLayout));
    for (int i = 1; i <= 7; ++i) {
        eng::Node* box = PUI::of_find_by_name(root.get(), "node_box" + PF::tostring(i));
        for (const char* name : {"node_effect", "sp_checked", "sp_lock"})
            EXPECT_NE(PUI::of_find_by_name(box, name), nullptr) << i << " " << name;
    }
}

TEST_F(SevenDayTest, TheFirstDayOpensItsBoxGrantsOnceAndReports23ASecondAfterTheDisplay) {
    // Grants are measured against the stock at the start, so the test does not depend on how many
    // boosters a new wallet holds.
    const long before = owned("beforelineline");
    EXPECT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 1);
    open();
    EXPECT_EQ(gift().day, 1);
    EXPECT_EQ(plat::Registry::calls_of("of_firebase_daily_log").back().args[0].text, "1");
    EXPECT_TRUE(in_box(1, "sp_checked")->visible());
    EXPECT_TRUE(in_box(1, "node_effect")->visible());
    EXPECT_FALSE(in_box(2, "sp_checked")->visible());
    EXPECT_TRUE(in_box(1, "sp_lock")->visible());
    EXPECT_TRUE(in_box(7, "sp_lock")->visible());
    // Today's box is raised to order 999 among its siblings.
    EXPECT_EQ(find("node_box1")->local_z_order(), 999);

    ASSERT_TRUE(tk::click("button_getit_two"));
    EXPECT_FALSE(find(DialogSevenDayGift::kRootName)->visible());
    // C is the amount granted and A the stock after it: starting from 3, the record would end with
    // C:1 and A:4.
    EXPECT_EQ(records("T0H"),
              std::vector<std::string>{"U:tilo-player-1;M:0;G:16;E:9;I:1001;C:1;A:" +
                                       PF::tostring(before + 1) + ";O:0"});
    EXPECT_EQ(owned("beforelineline"), before + 1);
    EXPECT_EQ(PF::read_string(DialogSevenDayGift::kSaveKey), saved(1, kToday));
    // The save now holds today's date, so nothing more is due until the date changes.
    EXPECT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 0);
    ASSERT_NE(display(), nullptr);
    EXPECT_EQ(display()->reward_text, "beforelineline,1");
    EXPECT_EQ(display()->listener, &gift());

    // Calls the grant directly, because the hidden root already keeps a click away; the dialog
    // itself has to remember that it has paid.
    gift().of_award_do(true);  // a second grant is refused
    EXPECT_EQ(owned("beforelineline"), before + 1);
    EXPECT_EQ(records("T0H").size(), 1u);

    // Closing the display does not tell the owner at once. The report comes within the next 62
    // ticks, about a second, and names this dialog as the sender.
    display()->on_button_close_do();
    EXPECT_TRUE(owner.received.empty());
    tk::tick(62);
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, &gift());
    EXPECT_EQ(owner.received[0].second, DialogAction::kSevenDayGiftClosed);
}

TEST_F(SevenDayTest, AStreakOfSevenKeepsGrantingTheSeventhDay) {
    // Count 7 from yesterday makes day 8 due, but the dialog shows day 7. The claim saves 7 again,
    // so the next day starts from the same place and the seventh gift repeats.
    PF::save_string(DialogSevenDayGift::kSaveKey, saved(7, kYesterday));
    EXPECT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 8);
    const long hammers = owned("hammer");
    const long bombs = owned("bomb");
    open();
    EXPECT_EQ(gift().day, 7);
    ASSERT_TRUE(tk::click("button_getit_two"));
    EXPECT_EQ(owned("hammer"), hammers + 1);
    EXPECT_EQ(owned("bomb"), bombs + 1);
    // The seventh gift holds two boosters, and each gets a record of its own.
    EXPECT_EQ(records("T0H").size(), 2u);
    EXPECT_EQ(PF::read_string(DialogSevenDayGift::kSaveKey), saved(7, kToday));
}

TEST_F(SevenDayTest, TheDoubleIsOfferedOnlyToAPlayerWhoNeverPaidWhileAVideoIsReady) {
    struct Case {
        const char* name;
        float paid;
        int64_t video_ready;
        const char* mode;
        bool offered;
    } cases[] = {
        {"never paid, video ready", 0, 1, "001", true},
        {"paid once", 0.99f, 1, "001", false},
        {"no video", 0, 0, "001", false},
        {"the side mode", 0, 1, "003", false},
    };
    // Rows one, two and four have a video ready, which gives the three records counted after the
    // loop. Exactly one of the two button groups shows in each row.
    for (const Case& c : cases) {
        wallet().pub_money_buyed_total = c.paid;
        platform.state.video_ready = c.video_ready;
        g->mode_id = c.mode;
        open();
        EXPECT_EQ(find("node_button_two_pos")->visible(), c.offered) << c.name;
        EXPECT_EQ(find("node_button_one_pos")->visible(), !c.offered) << c.name;
        // Closes the dialog and runs a tick before the next row opens another on the same layer.
        gift().of_close_dialog();
        tk::tick();
    }
    // "T0R" goes out whenever a video is ready, offered or not.
    EXPECT_EQ(records("T0R").size(), 3u);
}

TEST_F(SevenDayTest, ADoubleDuringItsVideoTakesNoSingleGiftAndGrantsTheDoubleOnce) {
    // Count 3 from yesterday makes day 4 due, whose gift is one hammer, or two when doubled.
    PF::save_string(DialogSevenDayGift::kSaveKey, saved(3, kYesterday));
    const long before = owned("hammer");
    open();
    // Wait leaves the video unanswered until finish_video, which gives the test time to try the
    // other buttons while it plays.
    platform.state.video = plat::Outcome::Wait;
    ASSERT_TRUE(tk::click("button_double"));
    EXPECT_EQ(records("T0O"), std::vector<std::string>{"I:dailyBonus;R:1;S:1"});
    EXPECT_EQ(PF::read_string("pub_save_key_achieve_count_ad"), "1");
    EXPECT_FALSE(enabled("button_getit_two"));
    EXPECT_FALSE(tk::click("button_getit_two"));
    EXPECT_FALSE(tk::click("button_double"));
    // Waiting alone must grant nothing; the stock moves only once the result below has been
    // reported.
    tk::tick(30);
    EXPECT_EQ(owned("hammer"), before);
    ASSERT_TRUE(platform.finish_video(true));
    // The result is picked up in later ticks, not inside finish_video, so these must run before
    // the grant is checked.
    tk::tick(8);
    EXPECT_EQ(owned("hammer"), before + 2);
    ASSERT_NE(display(), nullptr);
    EXPECT_EQ(display()->reward_text, "hammer,2");
    EXPECT_EQ(records("T0H"),
              std::vector<std::string>{"U:tilo-player-1;M:0;G:16;E:9;I:1004;C:2;A:" +
                                       PF::tostring(before + 2) + ";O:0"});
    // The double changes the amount, not the streak: the count goes from 3 to 4, as it would for a
    // single gift.
    EXPECT_EQ(PF::read_string(DialogSevenDayGift::kSaveKey), saved(4, kToday));
    EXPECT_EQ(plat::Registry::calls_of("of_vedio_play").size(), 1u);
}

TEST_F(SevenDayTest, ACancelledVideoStillGrantsTheSingleGift) {
    const long before = owned("beforelineline");
    open();
    // The outcome has to be set before the click that starts the video. A failed one falls back to
    // the single gift, so the player does not lose the day.
    platform.state.video = plat::Outcome::Fail;
    ASSERT_TRUE(tk::click("button_double"));
    tk::tick(8);
    EXPECT_EQ(owned("beforelineline"), before + 1);
    EXPECT_EQ(wallet().video_state, 0);
    ASSERT_NE(display(), nullptr);
    EXPECT_EQ(display()->reward_text, "beforelineline,1");
}

TEST_F(SevenDayTest, OnATinyScreenBothDatesAre20000101WithoutAskingThePlatform) {
    g->visible_size = eng::Size(240, 320);
    // The count so far is kept and compared at the end, so calls made before this point do not
    // disturb the check.
    const size_t asked = plat::Registry::calls_of("of_get_today_number").size();
    EXPECT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 1);
    open();
    ASSERT_TRUE(tk::click("button_getit_two"));
    EXPECT_EQ(PF::read_string(DialogSevenDayGift::kSaveKey), saved(1, 20000101));
    // The claim saved 20000101 and today still reads as 20000101, so the day counts as taken and 0
    // is due.
    EXPECT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 0);
    EXPECT_EQ(plat::Registry::calls_of("of_get_today_number").size(), asked);
    EXPECT_TRUE(plat::Registry::calls_of("of_get_yesterday_number").empty());
}

}  // namespace
