/*
 * Checks the bar of coins, lives, prize wheel, chests and treasure at the top of a screen. The
 * rule functions are tested alone with tables. The other tests build the bar on a layer over fresh
 * game models, set model fields or saved strings, let time run and read labels and visibility back
 * by node name. What is set before build() shows at once, while a later change needs a refresh, so
 * the order of steps and the run times matter. Dialog outcomes reach the bar first, which passes
 * them on to an outer listener.
 */
#include "frontend/PanelCoinPub.h"

#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/LoadingBar.h"
#include "engine/Widget.h"
#include "events/TiloTreasure.h"
#include "events/TiloWatchVideoGetAward.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "frontend/DialogAskPlayerGetMoreAward.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/DialogBuyLife.h"
#include "frontend/DialogTiger.h"
#include "frontend/FrontendFixture.h"
#include "level/DialogSelect.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using tk::FrontendStage;

// Both ends of a record count, so 25 stars in 21 to 30 give 25 - 21 + 1 = 5 of 30 - 21 + 1 = 10,
// or 50 percent. The count is held at 0 or more and the span at 1 or more: stars 5 in a record 9
// to 8 would give -3 of 0, but come out as 0 of 1. The percentage is not capped, so 15 of 10 is
// 150.
TEST(TopBarRules, StarChestProgressWithinTheCurrentRecord) {
    struct Case {
        const char* name;
        int64_t stars, from, target;
        int64_t current, needed;
        float percent;
        bool ready;
    } cases[] = {
        {"first record, no star", 0, 1, 20, 0, 20, 0, false},
        {"second record, 25 stars", 25, 21, 30, 5, 10, 50, false},
        {"second record, 20 stars", 20, 21, 30, 0, 10, 0, false},
        {"second record, 30 stars", 30, 21, 30, 10, 10, 100, true},
        {"more than the target", 35, 21, 30, 15, 10, 150, true},
        {"a record whose target lies below its start", 5, 9, 8, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        const auto p = top_bar_rules::star_chest_progress(c.stars, c.from, c.target);
        EXPECT_EQ(p.current, c.current) << c.name;
        EXPECT_EQ(p.needed, c.needed) << c.name;
        EXPECT_FLOAT_EQ(p.percent, c.percent) << c.name;
        EXPECT_EQ(p.ready, c.ready) << c.name;
    }
}

// Numbers outside 1 to 3 fall back to the first sprite, so a node name comes back even for 0, 4 or
// a negative number.
TEST(TopBarRules, OneVideoChestSpriteShowsForTheNextChest) {
    const std::pair<int, const char*> cases[] = {
        {1, "sprite_video_for_box_1"}, {2, "sprite_video_for_box_2"},
        {3, "sprite_video_for_box_3"}, {0, "sprite_video_for_box_1"},
        {4, "sprite_video_for_box_1"}, {-1, "sprite_video_for_box_1"},
    };
    for (const auto& c : cases) EXPECT_EQ(top_bar_rules::video_chest_sprite(c.first), c.second);
}

// A day is one number, year then month then day, so 20261201 is the first of December. Both ends
// of the range are included, and 0 counts as outside it.
TEST(TopBarRules, TheChristmasButtonShowsFromTheFirstToTheThirtiethOfDecember) {
    const std::pair<int64_t, bool> cases[] = {
        {20261201, true},  {20261230, true},  {20261215, true},  {20261130, false},
        {20261231, false}, {20270101, false}, {20000101, false}, {0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(top_bar_rules::christmas_button_shown(c.first), c.second) << c.first;
}

// Records the outcomes the top bar forwards.
class OuterListener : public DialogListener {
public:
    // Only notes the call and leaves the dialog open, so a dialog found closing afterwards was not
    // closed here. The action is kept as an int to compare with plain numbers such as 24.
    void doDialogAction(DialogPub* dialog, DialogAction action) override {
        heard.emplace_back(dialog, static_cast<int>(action));
    }
    std::vector<std::pair<DialogPub*, int>> heard;
};

class TopBar : public FrontendStage {
protected:
    // The base set-up runs first because the following lines use g and scene(). The owner layer
    // hangs on the scene before a bar is put on it.
    void SetUp() override {
        FrontendStage::SetUp();
        preload();
        g->of_init_model("001");
        owner = eng::Layer::create();
        scene()->add_child(owner);
    }
    // Runs a tick before returning, so callers can read the labels straight away. A test that
    // builds several bars removes each from its parent before the next, because tk::find() takes
    // only a name and two bars would hold the same names.
    PanelCoinPub* build(DialogListener* outer = nullptr) {
        PanelCoinPub* bar = PanelCoinPub::of_add_to(owner, 99, outer);
        tk::tick();
        return bar;
    }
    static std::string text(const std::string& name) { return PUI::of_get_string(tk::find(name)); }
    // A node that is absent counts as not shown, so a false result does not tell a hidden node
    // from a missing one.
    static bool shown(const std::string& name) {
        eng::Node* node = tk::find(name);
        return node != nullptr && node->visible();
    }
    // Searches below the given root only, so the treasure view can be checked apart from the bar.
    // A missing node, or one that is not a widget, gives false.
    static bool enabled(eng::Node* root, const std::string& name) {
        auto* w = dynamic_cast<eng::Widget*>(PUI::of_find_by_name(root, name));
        return w != nullptr && w->enabled();
    }
    static long now() { return static_cast<long>(eng::Clock::epoch_seconds()); }
    // The first child of the node of that kind, or null.
    template <class T>
    static T* child_of(eng::Node* node) {
        // Looks at direct children only. That is how the tests tell a dialog opened on the owner
        // from one opened on the bar.
        for (eng::Node* child : node->children())
            if (auto* one = dynamic_cast<T*>(child)) return one;
        return nullptr;
    }

    eng::Layer* owner = nullptr;
};

// The bar must not raise the count of open dialogs or play their opening sound. A fresh game has
// 100 coins and 5 lives, and the time label then reads "F" instead of a countdown.
TEST_F(TopBar, IsBuiltWithoutBecomingAnOpenDialog) {
    PanelCoinPub* bar = build();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->name(), "panel_pub_coin");
    EXPECT_EQ(bar->local_z_order(), 99);
    EXPECT_EQ(bar->layer_owner, owner);
    EXPECT_EQ(g->open_dialog_count, 0);
    EXPECT_FALSE(bar->counted());
    EXPECT_EQ(sounds_played(DialogPub::kOpenSound), 0);
    EXPECT_EQ(text("label_coin_count_pub"), "100");
    EXPECT_EQ(text("label_life_count_pub"), "5");
    EXPECT_EQ(text("label_life_time_pub"), "F");
    EXPECT_FALSE(shown("button_third_model_activity"));
    // A fresh carnival is offered until its pack is bought.
    EXPECT_TRUE(shown("button_coin_carnival"));
    EXPECT_TRUE(shown("node_other"));
    bar->of_close_other();
    EXPECT_FALSE(shown("node_other"));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(eng::AssetPolicy::missing().empty()) << eng::AssetPolicy::missing().front();
}

// The refresh interval is 0.2 s: after 0.1 s the old coins still show, after 0.22 s the new ones
// do. With 100 s gone since the last life and 800 s left, a life takes 900 s, and 800 s reads as
// 13:20.
TEST_F(TopBar, RefreshesFromTheModelsFiveTimesASecond) {
    ASSERT_NE(build(), nullptr);
    g->magic->pub_money1 = 777;
    g->magic->pub_life = 3;
    g->magic->last_life_second = now() - 100;
    run_for(0.1);
    EXPECT_EQ(text("label_coin_count_pub"), "100");
    run_for(0.12);
    EXPECT_EQ(text("label_coin_count_pub"), "777");
    EXPECT_EQ(text("label_life_count_pub"), "3");
    EXPECT_EQ(text("label_life_time_pub"), "13:20");  // 800 s to the next life
}

TEST_F(TopBar, UnlimitedLivesShowTAndTheTimeLeft) {
    g->magic->life_free_second = now() + 2 * 3600;
    ASSERT_NE(build(), nullptr);
    EXPECT_EQ(text("label_life_count_pub"), "T");
    EXPECT_EQ(text("label_life_time_pub"), g->magic->of_get_life_second_string("en"));
    // The line above compares the label with the model's own string, which two empty strings would
    // also pass. The length pins the form down.
    EXPECT_EQ(text("label_life_time_pub").size(), 7u);  // "H:MM:SS"
}

// A free spin comes back after 86400 s, and exactly that long ago is already enough. After 100 s
// there are 86300 s left, which is 23 h, 58 min and 20 s. The free sign and the countdown exclude
// each other.
TEST_F(TopBar, TheWheelShowsFreeOrItsCountdown) {
    struct Case {
        const char* name;
        long since_spin;
        bool free;
    } cases[] = {{"a day ago", 86400, true}, {"100 s ago", 100, false}};
    for (const Case& c : cases) {
        g->magic->last_tiger_second = now() - c.since_spin;
        PanelCoinPub* bar = build();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(shown("sp_spin_free"), c.free) << c.name;
        EXPECT_EQ(shown("label_spin_time"), !c.free) << c.name;
        if (!c.free) {
            EXPECT_EQ(text("label_spin_time"), "23:58:20") << c.name;
        }
        bar->remove_from_parent();
    }
}

// The date comes from the platform side, not from the engine's clock. A screen of 240 by 320 hides
// the button even on a day inside the range.
TEST_F(TopBar, TheChristmasButtonFollowsThePlatformsDate) {
    struct Case {
        const char* name;
        int64_t today;
        bool tiny;
        bool shown;
    } cases[] = {
        {"December 1", 20261201, false, true},    {"December 30", 20261230, false, true},
        {"November 30", 20261130, false, false},  {"December 31", 20261231, false, false},
        {"a tiny screen", 20261210, true, false},
    };
    for (const Case& c : cases) {
        platform.state.today = c.today;
        set_screen(c.tiny ? 240 : 480, c.tiny ? 320 : 800);
        PanelCoinPub* bar = build();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(shown("button_christmas"), c.shown) << c.name;
        bar->remove_from_parent();
    }
    // Screen and date go back to values that would show the button, so that only the removed
    // platform function can be the reason it is hidden.
    set_screen(480, 800);
    platform.state.today = 20261210;
    platform.remove("of_get_today_number");
    PanelCoinPub* bar = build();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(shown("button_christmas")) << "without the platform's date";
}

// With the first record collected, the second runs from 4 to 8 stars: 5 stars give 5 - 4 + 1 = 2
// of 5, or 40 percent. At 8 stars it is 5 of 5, but the open button waits about a second more: it
// is still hidden after 0.95 s and shown after 1.35 s.
TEST_F(TopBar, TheStarChestShowsTheCurrentRecordAndOpensASecondAfterItIsReached) {
    // The bundled star records end at 3 and 8 stars: the first is collected.
    PF::save_string("achieve_star.saved", "true,");
    PF::save_string(TiloAchievement::kCountStars, "5");
    ASSERT_NE(build(), nullptr);
    EXPECT_EQ(text("label_current"), "2");
    EXPECT_EQ(text("label_needed"), "5");
    EXPECT_FLOAT_EQ(tk::find_as<eng::LoadingBar>("loadingbar_progress")->percent(), 40);
    EXPECT_TRUE(shown("sp_doing_frame"));
    EXPECT_FALSE(shown("button_open_box"));

    PF::save_string(TiloAchievement::kCountStars, "8");
    run_for(0.25);
    EXPECT_EQ(text("label_current"), "5");
    EXPECT_FLOAT_EQ(tk::find_as<eng::LoadingBar>("loadingbar_progress")->percent(), 100);
    EXPECT_FALSE(shown("button_open_box"));
    run_for(0.7);
    EXPECT_FALSE(shown("button_open_box"));
    run_for(0.4);
    EXPECT_TRUE(shown("button_open_box"));
    EXPECT_FALSE(shown("sp_doing_frame"));
    // Several more refreshes pass here. They must neither hide the button again nor restart the
    // wait.
    run_for(1);
    EXPECT_TRUE(shown("button_open_box"));
}

// The saved string holds one "true," per record, from the first on. With no record left to
// collect, the whole chest node hides, not just its button.
TEST_F(TopBar, EveryStarRecordCollectedHidesTheChest) {
    std::string flags;
    for (int i = 0; i < 10; ++i) flags += "true,";
    PF::save_string("achieve_star.saved", flags);
    ASSERT_NE(build(), nullptr);
    EXPECT_FALSE(shown("node_award_box"));
}

// The view shows progress through the enabled state. With 4 wins in a row, steps 1 to 4 are
// enabled and 5 to 15 are not. The boxes go the other way: box 1 is disabled, while 2 to 5 stay
// enabled.
TEST_F(TopBar, TheTreasureViewShowsTheStreakWhileTheTreasureRuns) {
    g->treasure->of_start_treasure();
    g->treasure->level_succ_continue_count = 4;  // tier 2
    PanelCoinPub* bar = build();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(shown("button_treasure"));
    EXPECT_EQ(text("label_treasure_left_time_button"), g->treasure->of_get_time_left_string());
    EXPECT_EQ(text("label_treasure_time_left"), g->treasure->of_get_time_left_string());

    ASSERT_TRUE(tk::click("button_treasure"));
    eng::Node* view = bar->child_by_name(PanelCoinPub::kTreasureName);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->local_z_order(), 500);
    EXPECT_EQ(view->position(), eng::Vec2(0, 0));
    EXPECT_EQ(sounds_played("music/sound_gift_boxshow.mp3"), 1);
    EXPECT_FALSE(PUI::of_find_by_name(view, "button_play")->visible());
    EXPECT_FALSE(enabled(view, "button_box1"));
    for (int n = 2; n <= 5; ++n) EXPECT_TRUE(enabled(view, "button_box" + std::to_string(n))) << n;
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(enabled(view, "button_step" + std::to_string(n)), n <= 4) << n;
    run_for(0.5);
    ASSERT_TRUE(tk::click("button_close"));
    EXPECT_EQ(bar->child_by_name(PanelCoinPub::kTreasureName), nullptr);
}

// Whether the button shows is settled when the bar is built. Half a second covers at least two
// refreshes, and neither brings the button back for a treasure started later.
TEST_F(TopBar, WithoutATreasureTheButtonHidesForTheBarsLife) {
    ASSERT_NE(build(), nullptr);
    EXPECT_FALSE(shown("button_treasure"));
    g->treasure->of_start_treasure();
    run_for(0.5);
    EXPECT_FALSE(shown("button_treasure"));
}

// The next chest is the number taken plus one. The first chest of a day needs no wait: its dot
// shows although last_time is now. After one or two taken today, a last_time of now means the next
// is not due yet.
TEST_F(TopBar, TheVideoChestShowsItsNextChestAndADotWhenOneIsDue) {
    struct Case {
        const char* name;
        int taken;  // chests taken today, the last just now
        bool dot;
        const char* sprite;
    } cases[] = {
        {"none taken", 0, true, "sprite_video_for_box_1"},
        {"one taken", 1, false, "sprite_video_for_box_2"},
        {"two taken", 2, false, "sprite_video_for_box_3"},
    };
    for (const Case& c : cases) {
        TiloWatchVideoGetAward& chest = *g->watch_video_get_award;
        chest.last_date = c.taken == 0 ? 0 : PF::to_int(PF::of_get_todays_date());
        chest.count = c.taken;
        chest.last_time = now();
        PanelCoinPub* bar = build();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(shown("sprite_video_for_box_red_dot"), c.dot) << c.name;
        // Checks all three sprites, so that exactly one of them is visible.
        for (int n = 1; n <= 3; ++n) {
            const std::string name = "sprite_video_for_box_" + std::to_string(n);
            EXPECT_EQ(shown(name), name == c.sprite) << c.name << ": " << name;
        }
        bar->remove_from_parent();
    }
}

// Whatever the dialog reports, the outer listener gets 24 with a null sender. The bar has closed
// the sender itself by then, and the coin label is up to date without waiting for a refresh. A
// null sender must be accepted too, with nothing to close.
TEST_F(TopBar, EveryOutcomeReachesTheOuterListenerAs24) {
    OuterListener outer;
    PanelCoinPub* bar = build(&outer);
    ASSERT_NE(bar, nullptr);
    DialogSelect* shop = DialogSelect::make(owner, 999, bar);  // stands in for the coin shop
    ASSERT_NE(shop, nullptr);
    g->magic->pub_money1 = 250;
    bar->doDialogAction(shop, DialogAction::kCoinShopClosed);
    EXPECT_TRUE(shop->closing());
    EXPECT_EQ(text("label_coin_count_pub"), "250");
    bar->doDialogAction(nullptr, DialogAction::kListClosed);  // the prize wheel, without itself
    using Heard = std::vector<std::pair<DialogPub*, int>>;
    EXPECT_EQ(outer.heard, (Heard{{nullptr, 24}, {nullptr, 24}}));
}

// The shop sits on the owner at 999, above the bar's 99, and reports to the bar. Both buttons
// leave a T06 record, ending in 2 for coins and 1 for lives.
TEST_F(TopBar, TheCoinAndLivesButtonsOpenTheirDialogsOnTheOwner) {
    OuterListener outer;
    PanelCoinPub* bar = build(&outer);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(tk::click("button_add_coin_pub"));
    auto* shop = child_of<DialogBuyCoin1>(owner);
    ASSERT_NE(shop, nullptr);
    // The qualified call picks the node's method parent() rather than the dialog field of the same
    // name, which the wheel test reads.
    EXPECT_EQ(shop->Node::parent(), owner);
    EXPECT_EQ(shop->local_z_order(), 999);
    EXPECT_EQ(shop->listener, bar);
    EXPECT_EQ(shop->source_word, "main_coin");
    EXPECT_EQ(records("T06"), std::vector<std::string>{"U:tilo-player-1;I:2"});
    // The shop's close reaches the bar, which closes it and tells its owner.
    g->magic->pub_money1 = 4321;
    shop->on_close();
    EXPECT_TRUE(shop->closing());
    EXPECT_EQ(text("label_coin_count_pub"), "4321");
    using Heard = std::vector<std::pair<DialogPub*, int>>;
    EXPECT_EQ(outer.heard, (Heard{{nullptr, 24}}));
    run_for(3);

    ASSERT_TRUE(tk::click("button_add_life_pub"));
    auto* life = child_of<DialogBuyLife>(owner);
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->Node::parent(), owner);
    EXPECT_EQ(life->local_z_order(), 999);
    // The lives dialog gets no listener, so its close reports nothing to the bar. The coin shop
    // differs in this.
    EXPECT_EQ(life->listener, nullptr);
    EXPECT_EQ(records("T06").back(), "U:tilo-player-1;I:1");
}

// Unlike the coin shop, the wheel is a child of the bar itself, so it goes when the bar goes. Its
// exit both reports and closes it.
TEST_F(TopBar, TheWheelButtonOpensTheWheelOnTheBarWhoseReportsReachTheOuterListener) {
    OuterListener outer;
    PanelCoinPub* bar = build(&outer);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(tk::click("button_spin"));
    auto* wheel = child_of<DialogTiger>(bar);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->local_z_order(), 999);
    EXPECT_EQ(wheel->listener, bar);
    EXPECT_EQ(wheel->parent, bar);
    wheel->on_exit();
    using Heard = std::vector<std::pair<DialogPub*, int>>;
    EXPECT_EQ(outer.heard, (Heard{{nullptr, 24}}));
    EXPECT_TRUE(wheel->closing());
}

// The reward is paid and the flag saved at the click, before the award box has finished: 100 + 20
// = 120 coins. The bar moves to the next record in the same step, where 5 stars are 2 of 5, so the
// open button hides.
TEST_F(TopBar, TheStarChestGrantsTheRecordMovesOnAtOnceAndOffersMoreForAVideo) {
    // The bundled star records end at 3 and 8 stars (rewards "coin_normal,20" and "hammer,1").
    PF::save_string(TiloAchievement::kCountStars, "5");
    g->magic->pub_money1 = 100;
    PanelCoinPub* bar = build();
    ASSERT_NE(bar, nullptr);
    run_for(1.1);
    ASSERT_TRUE(tk::click("button_open_box"));
    EXPECT_EQ(g->magic->pub_money1, 120);
    EXPECT_TRUE(g->achievement->star_list[0].awarded);
    EXPECT_EQ(PF::read_string("achieve_star.saved").rfind("true,", 0), 0u);
    // Now the next record: 5 stars of the span 4 to 8.
    EXPECT_EQ(text("label_current"), "2");
    EXPECT_EQ(text("label_needed"), "5");
    EXPECT_FALSE(shown("button_open_box"));
    auto* box = child_of<DialogAwardBox>(bar);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->local_z_order(), 999);
    EXPECT_EQ(g->pending_string, "coin_normal,20");
    EXPECT_EQ(box->boxes_left, 1);
    EXPECT_EQ(child_of<DialogAskPlayerGetMoreAward>(bar), nullptr);

    // Calling the box's callback by hand stands for the end of the box. Only then does the bar
    // offer more for a video, as the check before this found no such offer.
    ASSERT_TRUE(static_cast<bool>(box->callback_remove));
    box->callback_remove();
    EXPECT_EQ(PFJava::str_cur_page, "StarChest");
    auto* more = child_of<DialogAskPlayerGetMoreAward>(bar);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->local_z_order(), 999);
    EXPECT_EQ(more->listener, nullptr);

    // Without a ready video the chest offers nothing more.
    more->of_close_dialog();
    platform.state.video_ready = 0;
    bar->on_awardbox_step_next();
    // The search would also find the earlier offer while it is closing, so it has to be gone by
    // now for the null to mean that no new one was made.
    run_for(0.1);
    EXPECT_EQ(child_of<DialogAskPlayerGetMoreAward>(bar), nullptr);
}

// The chest node is hidden in this state, so the handler is called directly. It must refuse by
// itself: the coins stay at 100 and no award box opens.
TEST_F(TopBar, AChestCollectedAlreadyIsNotGrantedAgain) {
    std::string flags;
    for (int i = 0; i < 10; ++i) flags += "true,";
    PF::save_string("achieve_star.saved", flags);
    g->magic->pub_money1 = 100;
    PanelCoinPub* bar = build();
    ASSERT_NE(bar, nullptr);
    bar->on_awardbox();
    EXPECT_EQ(g->magic->pub_money1, 100);
    EXPECT_EQ(child_of<DialogAwardBox>(bar), nullptr);
}

// The handler is called directly because a fresh game hides this button. The tick lets the new
// scene become the running one before it is read.
TEST_F(TopBar, TheSideModeButtonLeadsIntoTheSideMode) {
    PanelCoinPub* bar = build();
    ASSERT_NE(bar, nullptr);
    bar->on_third_model_activity();
    tk::tick();
    ASSERT_NE(running(), nullptr);
    ASSERT_EQ(running()->child_count(), 1u);
    EXPECT_EQ(running()->children()[0]->type_name(), "LayerThirdModel");
}

}  // namespace
