/*
 * Checks the end-of-level panel in two stages: its pure rules as tables of inputs and results,
 * then the panel on a live level scene driven by button clicks and counted frames. A scene test
 * sets up the conditions first (fail count, video state, random seed, event data), because
 * `finish` decides the level and the panel picks its first dialog at that moment. After that the
 * test presses buttons, lets frames pass and reads the panel's fields, the layer's children and
 * the wallet. Payments are compared with the balance held beforehand, and several are also read
 * back from storage.
 */
#include "level/PanelFinish.h"

#include "board/TiloTarget.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "events/DialogCompetitionResult.h"
#include "events/TiloBuildingLittle.h"
#include "events/TiloCompetition.h"
#include "foundation/PF.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "foundation/TiloApplication.h"
#include "frontend/DialogGiftShow.h"
#include "level/LayerGame.h"
#include "level/PanelUp.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "play/PanelGame.h"
#include "support/GameLibrary.h"
#include "support/LevelStage.h"
#include "testkit/Stage.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

eng::Director& director() { return *eng::Director::instance(); }

// Turns seconds into 60 Hz frames, rounding up and adding one, so that an action due exactly at
// the end of the span has run. For example, 2.0 s gives 121 frames and 0.35 s gives 22.
int frames(double seconds) { return static_cast<int>(std::ceil(seconds * 60)) + 1; }

// ---- pure rules ------------------------------------------------------------------------------

TEST(PanelFinishRules, CountUpChunksAreATenthOfTheAwardAtLeastOne) {
    struct Case {
        int64_t award;
        size_t flights;
        int64_t first;
        int64_t last;
    };
    // The chunk is a tenth of the award in whole coins, but at least 1, and the last chunk takes
    // what is left. An award of 25 gives chunks of 2, so twelve flights carry 24 and a thirteenth
    // carries 1. An award of 101 gives ten flights of 10 and one of 1.
    const Case cases[] = {
        {15, 15, 1, 1}, {25, 13, 2, 1},   {100, 10, 10, 10}, {19, 19, 1, 1},
        {80, 10, 8, 8}, {101, 11, 10, 1}, {1, 1, 1, 1},      {1000000, 10, 100000, 100000}};
    for (const Case& c : cases) {
        const std::vector<int64_t> chunks = finish_coin_chunks(c.award);
        // Fatal, because front() and back() below need a list that is not empty.
        ASSERT_EQ(chunks.size(), c.flights) << c.award;
        EXPECT_EQ(chunks.front(), c.first) << c.award;
        EXPECT_EQ(chunks.back(), c.last) << c.award;
        int64_t sum = 0;
        for (int64_t n : chunks) sum += n;
        EXPECT_EQ(sum, c.award) << c.award;
    }
    // Zero and negative awards give no flights at all, so no chunk can take coins out of the
    // wallet.
    EXPECT_TRUE(finish_coin_chunks(0).empty());
    EXPECT_TRUE(finish_coin_chunks(-5).empty());
}

// The stored text is read as a leading number and the larger of it and the level wins. "12x"
// counts as 12 and so beats level 3, while "abc" and the empty text count as nothing and let the
// level through.
TEST(PanelFinishRules, PassedLevelNeverDecreases) {
    struct Case {
        const char* stored;
        int64_t level;
        int64_t expected;
    };
    const Case cases[] = {{"", 5, 5},   {"7", 5, 7},    {"7", 8, 8},   {"abc", 3, 3},
                          {"-4", 2, 2}, {"10", 10, 10}, {"12x", 3, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(finish_passed_level(c.stored, c.level), c.expected) << c.stored << " " << c.level;
}

// Both figures are counted from the star before the chest's base: shown is stars - (base - 1) and
// needed is target - (base - 1). With 11 stars, base 11 and target 25 that gives 1 of 15. The last
// row has its target below its base, where shown is held at 0 and needed at 1, so the bar never
// divides by zero or less.
TEST(PanelFinishRules, StarChestShowsStarsAgainstItsTarget) {
    struct Case {
        int64_t stars, base, target;
        int64_t shown, needed;
        bool collecting;
    };
    // Targets 10 and 25: the first chest counts from 1, the next from 11.
    const Case cases[] = {{3, 1, 10, 3, 10, true},    {9, 1, 10, 9, 10, true},
                          {10, 1, 10, 10, 10, false}, {10, 11, 25, 0, 15, true},
                          {11, 11, 25, 1, 15, true},  {25, 11, 25, 15, 15, false},
                          {0, 1, 10, 0, 10, true},    {0, 5, 3, 0, 1, true}};
    for (const Case& c : cases) {
        const AwardBoxProgress bar = finish_award_box_progress(c.stars, c.base, c.target);
        EXPECT_EQ(bar.shown, c.shown) << c.stars << "/" << c.base << "-" << c.target;
        EXPECT_EQ(bar.needed, c.needed) << c.stars << "/" << c.base << "-" << c.target;
        // Collecting ends as soon as shown reaches needed: 9 of 10 still collects, 10 of 10 does
        // not.
        EXPECT_EQ(bar.collecting, c.collecting) << c.stars << "/" << c.base << "-" << c.target;
    }
}

// Pins the whole string, including field order and separators, so a change to any fixed field
// shows up here as well as in the scene test that compares a written record.
TEST(PanelFinishRules, HardGrantRecordNamesTheCoinsAndTheWalletAfter) {
    EXPECT_EQ(finish_hard_grant_record("p1", 12, 30, 130), "U:p1;M:0;G:12;E:3;I:1;C:30;A:130;O:0");
}

// ---- the panel on a running level scene --------------------------------------------------------

class PanelFinishTest : public tk::LevelStage {
protected:
    void SetUp() override {
        LevelStage::SetUp();
        // The fake platform has to be in place before the level starts, so that calls made while
        // the scene is being built already reach it.
        platform.install();
        ASSERT_TRUE(start_level(2));
        layer = run_scene();
        ASSERT_NE(layer, nullptr);
        // Taken once the scene is up, so anything the start of the level does to the wallet is not
        // mistaken for a payment by the panel.
        coins_before = g->magic->pub_money1;
    }
    // Opens a fresh level scene and returns its game layer, or null if the scene or the layer is
    // missing. The single tick lets the director make the replacement current. Tests that loop
    // over cases call this again for each one and must store the result in `layer`, since the
    // previous scene has been replaced.
    LayerGame* run_scene() {
        eng::Scene* scene = LayerGame::createScene();
        if (scene == nullptr) return nullptr;
        director().replace_scene(scene);
        tk::tick(1);
        return dynamic_cast<LayerGame*>(scene->child_by_name(LayerGame::kLayerName));
    }
    // The level decided as the board hands it over: won with `coins` collected, or lost.
    PanelFinish* finish(bool win, int64_t coins = 0) {
        if (win) {
            // The targets hold pointers to their counters, so writing through them completes the
            // goals without playing a move.
            for (const auto& single : g->target->of_get_target_list())
                *single->progress = *single->goal;
            // The panel takes its award from the top panel's coin counter, so this has to be set
            // before the panel is created. On a loss `coins` is ignored.
            layer->panel_up->coin_counter = coins;
        }
        layer->of_create_panel_finish();
        // The layer keeps ownership. The pointer is of use only while that layer lives, which is
        // why tests stop reading it once the next level has opened.
        return layer->panel_finish.get();
    }
    // Looks up the layer of whatever scene is running now. Comparing it with `layer` tells whether
    // the panel has left the level; null means the running scene is not a level, or that there is
    // none.
    LayerGame* running_layer() {
        eng::Scene* scene = director().running_scene();
        return scene != nullptr
                   ? dynamic_cast<LayerGame*>(scene->child_by_name(LayerGame::kLayerName))
                   : nullptr;
    }
    // Loads a second wallet from storage instead of asking the live one, so a payment that only
    // changed memory would show up as missing.
    long saved_coins() {
        TiloMagic fresh;
        fresh.of_load();
        return fresh.pub_money1;
    }
    static std::string last_record(const std::string& code) { return tk::last_record(code); }
    static plat::NativeLibrary game_library() { return tk::game_library(); }
    // Video results come back through the game's native entry points, as on the phone.
    plat::Host host{game_library()};
    // Bound to the host above, so it has to stay declared after it: members are initialised in
    // declaration order.
    plat::FakeOrvelPub& platform = host.platform();
    LayerGame* layer = nullptr;
    long coins_before = 0;
};

TEST_F(PanelFinishTest, AwardsCountUpInChunksIntoTheWalletThenTheNextLevelOpens) {
    struct Case {
        int64_t award;
        int64_t flights;
    };
    for (const Case& c : {Case{15, 15}, Case{25, 13}, Case{100, 10}}) {
        SCOPED_TRACE(c.award);
        // Each award gets its own level and scene, because the case before has already moved on to
        // the next level.
        ASSERT_TRUE(start_level(2));
        layer = run_scene();
        ASSERT_NE(layer, nullptr);
        const long before = g->magic->pub_money1;
        PanelFinish* panel = finish(true, c.award);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->node_result, nullptr);
        EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(panel->node_result, "label_coin_award")),
                  PF::tostring(c.award));
        tk::tick(frames(2.0));  // the dialog's opening
        ASSERT_TRUE(tk::click("button_next"));
        // If this press counted, a second set of flights would start and the arrivals checked
        // below would exceed the number of chunks.
        tk::click("button_next");  // a second press does nothing
        // Every chunk has landed 0.5 s after its start; the leave sequence has not ended yet.
        tk::tick(frames(0.1 * static_cast<double>(c.flights) + 0.5 + 0.1));
        // Chunks start 0.1 s apart, so 25 coins need 13 starts plus 0.5 s for the last flight,
        // about 1.8 s before the extra margin.
        EXPECT_EQ(panel->coin_arrivals, c.flights);
        // Each landing moves its chunk from the remaining award to the wallet, so the award has to
        // be used up when the last one is in.
        EXPECT_EQ(panel->coin_award, 0);
        EXPECT_EQ(g->magic->pub_money1, before + c.award);
        EXPECT_EQ(saved_coins(), before + c.award);
        tk::tick(frames(2.0));
        LayerGame* next = running_layer();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, layer);
        // Checked again after the scene change, since leaving also settles any award still open
        // and must find nothing to pay here.
        EXPECT_EQ(g->magic->pub_money1, before + c.award);
    }
}

// With nothing to count up, next goes straight to the leave sequence: no flight starts, and one
// second is enough to reach another scene.
TEST_F(PanelFinishTest, NoAwardLeavesAtOnceWithoutCoins) {
    PanelFinish* panel = finish(true, 0);
    ASSERT_NE(panel, nullptr);
    tk::tick(frames(2.0));
    plat::Registry::clear_calls();
    ASSERT_TRUE(tk::click("button_next"));
    EXPECT_EQ(panel->coin_arrivals, 0);
    tk::tick(frames(1.0));
    EXPECT_EQ(g->magic->pub_money1, coins_before);
    EXPECT_NE(running_layer(), layer);  // the next level's scene
}

TEST_F(PanelFinishTest, ClosingDuringTheCountUpCreditsEveryCoinOnce) {
    // Closed before any chunk landed, after some landed, and before next at all.
    for (double wait : {0.35, 0.75, -1.0}) {
        SCOPED_TRACE(wait);
        ASSERT_TRUE(start_level(2));
        layer = run_scene();
        ASSERT_NE(layer, nullptr);
        const long before = g->magic->pub_money1;
        PanelFinish* panel = finish(true, 100);
        ASSERT_NE(panel, nullptr);
        tk::tick(frames(2.0));
        // The negative wait stands for closing without pressing next, where the whole award is
        // still open.
        if (wait > 0) {
            ASSERT_TRUE(tk::click("button_next"));
            tk::tick(frames(wait));
        }
        ASSERT_TRUE(tk::click("button_close"));
        // Read with no frame in between, so the full 100 must be in the wallet and in storage by
        // the time the click returns.
        EXPECT_EQ(g->magic->pub_money1, before + 100);
        EXPECT_EQ(saved_coins(), before + 100);
        // Long enough for any flight still scheduled to land; an unchanged balance shows that none
        // of them pays a second time.
        tk::tick(frames(3.0));
        EXPECT_EQ(g->magic->pub_money1, before + 100);
        EXPECT_EQ(saved_coins(), before + 100);
    }
}

// Follows the doubled award from the video through the label to the wallet. The label climbs one
// coin at a time from 40 to 80, and the coins are paid only after that, by the ordinary count-up.
TEST_F(PanelFinishTest, DoubleVideoCountsFortyToEightyThenPaysEighty) {
    PanelFinish* panel = finish(true, 40);
    ASSERT_NE(panel, nullptr);
    tk::tick(frames(2.0));
    ASSERT_TRUE(tk::click("button_double"));
    tk::tick(frames(0.2));  // the poll has seen the reward
    EXPECT_TRUE(panel->double_used);
    EXPECT_TRUE(panel->doubling);
    // Accepting next here would start flights for an award that is still changing.
    tk::click("button_next");  // ignored while the doubling runs
    EXPECT_FALSE(panel->next_pressed);
    // Forty steps of one coin have 39 gaps of 0.05 s, which makes 1.95 s after the 0.6 s lead-in.
    tk::tick(frames(0.6 + 0.05 * 39 + 0.1));
    EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(panel->node_result, "label_coin_award")),
              "80");
    EXPECT_FALSE(panel->doubling);
    // No click comes before this: the panel goes on by itself after the doubling, and 80 coins
    // split into ten chunks of 8.
    tk::tick(frames(0.5 + 1.0 + 0.5));  // next, then ten chunks of 8
    EXPECT_EQ(panel->coin_arrivals, 10);
    EXPECT_EQ(g->magic->pub_money1, coins_before + 80);
    tk::tick(frames(2.0));
    EXPECT_EQ(g->magic->pub_money1, coins_before + 80);
}

// The close lands partway through the climb, when the label shows a figure between 40 and 80. The
// payment has to be the full doubled award and not the figure on the label.
TEST_F(PanelFinishTest, ClosingDuringTheDoublingPaysTheDoubledAwardOnce) {
    PanelFinish* panel = finish(true, 40);
    ASSERT_NE(panel, nullptr);
    tk::tick(frames(2.0));
    ASSERT_TRUE(tk::click("button_double"));
    tk::tick(frames(1.0));
    ASSERT_TRUE(panel->doubling);
    ASSERT_TRUE(tk::click("button_close"));
    // Runs past the time the doubling and its count-up would have taken, so a payment from either
    // would push the balance above 80.
    tk::tick(frames(4.0));
    EXPECT_EQ(g->magic->pub_money1, coins_before + 80);
}

// Retry acts after a delay: at 0.3 s the old scene still runs, and by 0.8 s a new one has replaced
// it with the level number unchanged.
TEST_F(PanelFinishTest, FailDialogRetrySendsRetryAfterHalfASecond) {
    PanelFinish* panel = finish(false);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->passed);
    ASSERT_NE(panel->node_result, nullptr);
    // The finished level is recorded on a loss too, not just on a win.
    EXPECT_EQ(PF::read_string("last_finish_gamelevel"), "2");
    tk::tick(frames(2.0));
    ASSERT_TRUE(tk::click("button_retry"));
    tk::tick(frames(0.3));
    EXPECT_EQ(running_layer(), layer);
    tk::tick(frames(0.5));
    LayerGame* again = running_layer();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, layer);
    EXPECT_EQ(g->current_level, 2);
}

TEST_F(PanelFinishTest, PassedLevelIsRaisedOnlyByAHigherWin) {
    PF::save_string("passed_lv", "9");
    // Cleared after the scene has started, so the counts below cover only calls made by deciding
    // the level.
    plat::Registry::clear_calls();
    finish(true, 0);
    EXPECT_EQ(PF::read_string("passed_lv"), "9");
    // The level-up event follows the stored value: winning level 2 with 9 stored changes nothing
    // and logs nothing, while the same win with 1 stored raises it to 2 and logs once.
    EXPECT_EQ(plat::Registry::count("of_firebase_level_up_log"), 0u);

    ASSERT_TRUE(start_level(2));
    layer = run_scene();
    PF::save_string("passed_lv", "1");
    plat::Registry::clear_calls();
    finish(true, 0);
    EXPECT_EQ(PF::read_string("passed_lv"), "2");
    EXPECT_EQ(plat::Registry::count("of_firebase_level_up_log"), 1u);
}

// The offer needs a win, at least four fails and a video that is ready. Each of the other three
// rows breaks one of these, and the losing row has six fails to show that fails alone are not
// enough.
TEST_F(PanelFinishTest, HardLevelOfferComesBeforeTheWinOnlyWithAVideo) {
    struct Case {
        bool win;
        int fails;
        int64_t video;
        bool offer;
    };
    for (const Case& c : {Case{true, 4, 1, true}, Case{true, 3, 1, false}, Case{true, 4, 0, false},
                          Case{false, 6, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.win) + " " + std::to_string(c.fails));
        ASSERT_TRUE(start_level(2));
        layer = run_scene();
        g->fail_count = c.fails;
        platform.state.video_ready = c.video;
        PanelFinish* panel = finish(c.win, 10);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(layer->child_by_name(PanelFinish::kHardName) != nullptr, c.offer);
        // The two are exclusive: while the offer stands the result dialog has not been built, and
        // without an offer it is there at once.
        EXPECT_EQ(panel->node_result == nullptr, c.offer);
    }
}

TEST_F(PanelFinishTest, HardLevelCancelledVideoThenPlainButtonGrantsThirty) {
    g->fail_count = 4;
    // The video ends without a reward, so its button must neither pay nor close the offer.
    platform.state.video = plat::Outcome::Fail;
    plat::Registry::clear_calls();
    PanelFinish* panel = finish(true, 0);
    ASSERT_NE(layer->child_by_name(PanelFinish::kHardName), nullptr);
    tk::tick(frames(1.0));
    ASSERT_TRUE(tk::click("button_goon_video1"));
    tk::tick(frames(0.3));
    EXPECT_NE(layer->child_by_name(PanelFinish::kHardName), nullptr);  // the offer stays
    EXPECT_EQ(g->magic->pub_money1, coins_before);
    EXPECT_EQ(plat::Registry::count("of_add_norrit_level"), 0u);  // not before the offer closes
    ASSERT_TRUE(tk::click("button_goon"));
    // The plain button pays in the click itself. The log call, the finished level, the record and
    // the switch to the win dialog are all checked with no frame in between.
    EXPECT_EQ(g->magic->pub_money1, coins_before + 30);
    EXPECT_EQ(plat::Registry::count("of_add_norrit_level"), 1u);
    EXPECT_EQ(PF::read_string("last_finish_gamelevel"), "2");
    // The record carries the balance after the grant, so it can only be built once the 30 coins
    // are in the wallet.
    EXPECT_EQ(last_record("T0G"),
              finish_hard_grant_record("tilo-player-1", 2, 30, coins_before + 30));
    EXPECT_EQ(layer->child_by_name(PanelFinish::kHardName), nullptr);
    EXPECT_NE(panel->node_result, nullptr);  // the win dialog follows
}

TEST_F(PanelFinishTest, HardLevelVideoButtonShowsNinetyWhenThePlatformSaysSo) {
    g->fail_count = 4;
    // This setting picks which of the two video buttons is visible, and with it the reward: 90
    // coins here against the 30 of the plain button.
    platform.state.special_level_reward_type = 1;
    finish(true, 0);
    eng::Node* offer = layer->child_by_name(PanelFinish::kHardName);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(PUI::of_find_by_name(offer, "button_goon_video2")->visible());
    EXPECT_FALSE(PUI::of_find_by_name(offer, "button_goon_video1")->visible());
    tk::tick(frames(1.0));
    ASSERT_TRUE(tk::click("button_goon_video2"));
    tk::tick(frames(0.3));
    EXPECT_EQ(g->magic->pub_money1, coins_before + 90);
}

// Seeds the random draws so that the panel's first draw is even (odd), then leaves the seed so.
void seed_first_draw(bool even) {
    for (unsigned s = 1; s < 100; ++s) {
        PRandom::seed(s);
        if ((PRandom::next() % 2 == 0) == even) {
            // Testing the seed used up its first draw, so the generator is set back to let the
            // panel receive that same draw. Nothing else may draw between this call and `finish`.
            PRandom::seed(s);
            return;
        }
    }
}

TEST_F(PanelFinishTest, OnlyAFirstWinCountsAStarForTheChest) {
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        ASSERT_TRUE(start_level(2));
        layer = run_scene();
        g->level_never_passed = first;
        // Read again in each round, because the star from the first round stays counted.
        const int64_t before = TiloAchievement::of_load_key(TiloAchievement::kCountStars);
        PanelFinish* panel = finish(true, 0);
        ASSERT_NE(panel->node_result, nullptr);
        EXPECT_EQ(TiloAchievement::of_load_key(TiloAchievement::kCountStars),
                  before + (first ? 1 : 0));
    }
}

TEST_F(PanelFinishTest, StarChestFillsWithTheFirstWinAndOpensIntoTheNextChest) {
    // The bundled chests need 3 stars, then 8. Two stars counted: this win fills the first one.
    TiloAchievement::of_add_key(TiloAchievement::kCountStars);
    TiloAchievement::of_add_key(TiloAchievement::kCountStars);
    // A wallet this full keeps the sale offer from covering the buttons.
    g->magic->pub_money1 = 1000;  // no sale offer over the dialog
    g->level_never_passed = true;
    PanelFinish* panel = finish(true, 0);
    ASSERT_NE(panel->node_result, nullptr);
    auto text = [panel](const char* name) {
        return PUI::of_get_string(PUI::of_find_by_name(panel->node_result, name));
    };
    eng::Node* open = PUI::of_find_by_name(panel->node_result, "button_open_box");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(text("label_current"), "2");  // read before this win's star
    EXPECT_EQ(text("label_needed"), "3");
    EXPECT_FALSE(open->visible());
    // The star's flight and the label follow the dialog's opening. The button comes about a second
    // later still, which is why the bar can read 3 of 3 while the chest cannot be opened yet.
    tk::tick(frames(1.2 + 1.2 + 0.1));  // the star has landed
    EXPECT_EQ(text("label_current"), "3");
    EXPECT_FALSE(open->visible());
    tk::tick(frames(1.0));
    EXPECT_TRUE(open->visible());
    ASSERT_TRUE(tk::click("button_open_box"));
    EXPECT_EQ(g->magic->pub_money1, 1020);
    // The first chest ended at 3, so the next counts from 4 to 8: three stars show as 0 of 5.
    // Opening the first one paid 20 coins.
    EXPECT_EQ(text("label_current"), "0");  // the next chest counts from its own base
    EXPECT_EQ(text("label_needed"), "5");
    EXPECT_FALSE(open->visible());
}

TEST_F(PanelFinishTest, BuildingGiftComesAfterTheCountUpOnlyOnABoxWin) {
    struct Case {
        int64_t wins_before;
        bool gift;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.wins_before);
        ASSERT_TRUE(start_level(2));
        layer = run_scene();
        TiloBuildingLittle& task = *g->building_little;
        // Puts the current time inside the event's window, so that the win counts for it.
        task.time_begin = eng::Clock::epoch_seconds() - 10;
        task.time_end = eng::Clock::epoch_seconds() + 3600;
        task.level_passed = c.wins_before;
        g->level_never_passed = true;
        g->magic->pub_money1 = 1000;  // no sale offer
        PanelFinish* panel = finish(true, 3);
        ASSERT_NE(panel->building_panel, nullptr);
        // The win is counted and the reward chosen when the panel opens, long before the gift is
        // shown: the second win earns a box, the third does not.
        EXPECT_EQ(task.level_passed, c.wins_before + 1);
        EXPECT_EQ(panel->building_reward.empty(), !c.gift);
        tk::tick(frames(3.0));
        ASSERT_TRUE(tk::click("button_next"));
        tk::tick(frames(0.3 + 0.5 + 0.68 + 0.5 + 0.1));  // three chunks, the leave sequence
        DialogGiftShow* shown = nullptr;
        // Without a gift the level has already been left and `layer` belongs to a replaced scene,
        // so its children may be walked only while it is still the running one.
        if (running_layer() == layer)
            for (eng::Node* child : layer->children())
                if (auto* gift = dynamic_cast<DialogGiftShow*>(child)) shown = gift;
        EXPECT_EQ(shown != nullptr, c.gift);
        if (shown == nullptr) continue;
        EXPECT_EQ(panel->gift_source, "building_award");
        // Sends the dialog's closing action straight to the panel, which is what lets it resume
        // the leave sequence.
        panel->doDialogAction(shown, DialogAction::kGiftClosed);
        tk::tick(frames(0.2));
        EXPECT_NE(running_layer(), layer);  // on to the next level
    }
}

TEST_F(PanelFinishTest, LevelGiftBoxComesOnceOnTheLevelItsEntryNames) {
    // The bundled list's first entry names level 10: its reward is paid when the box opens.
    g->current_level = 10;
    PanelFinish* panel = finish(true, 0);
    eng::Node* box = layer->child_by_name(PanelFinish::kGiftBoxName);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(panel->node_result, nullptr);
    // The reward is in the wallet before the box is claimed, so leaving at this point would not
    // lose it.
    EXPECT_EQ(g->magic->pub_money1, coins_before + 50);
    tk::tick(frames(2.0));
    ASSERT_TRUE(tk::click("button_clame"));
    tk::click("button_clame");  // a second claim does nothing
    DialogGiftShow* shown = nullptr;
    for (eng::Node* child : layer->children())
        if (auto* gift = dynamic_cast<DialogGiftShow*>(child)) shown = gift;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(panel->gift_source, "succ_box");
    // `gift_source` tells the panel what to do when the gift closes: after "succ_box" it removes
    // the box and builds the win dialog, while after "building_award" it goes on to the next
    // level.
    panel->doDialogAction(shown, DialogAction::kGiftClosed);
    EXPECT_EQ(layer->child_by_name(PanelFinish::kGiftBoxName), nullptr);
    EXPECT_NE(panel->node_result, nullptr);              // the win dialog
    EXPECT_EQ(g->magic->pub_money1, coins_before + 50);  // shown, not paid again

    // Winning the same level again finds the entry already used, so the win dialog comes directly.
    ASSERT_TRUE(start_level(2));
    layer = run_scene();
    g->current_level = 10;
    panel = finish(true, 0);
    EXPECT_EQ(layer->child_by_name(PanelFinish::kGiftBoxName), nullptr);
    EXPECT_NE(panel->node_result, nullptr);
}

TEST_F(PanelFinishTest, VideoBoxAfterALossPaysThirtyWhenTheVideoStarts) {
    layer->panel_game->video_box_ready = true;
    platform.state.video = plat::Outcome::Wait;  // the outcome never comes: the box pays anyway
    // An even first draw is one of the conditions for the box, so it is forced here instead of
    // left to chance.
    seed_first_draw(true);
    PanelFinish* panel = finish(false);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(layer->child_by_name(PanelFinish::kVideoBoxName), nullptr);
    EXPECT_EQ(panel->node_result, nullptr);  // the fail dialog waits for the offer
    tk::tick(frames(1.0));
    ASSERT_TRUE(tk::click("button_video_ad_show"));
    // Paid on the press, since the video's outcome is set never to arrive.
    EXPECT_EQ(g->magic->pub_money1, coins_before + 30);
    EXPECT_EQ(saved_coins(), coins_before + 30);
    tk::click("button_video_ad_show");  // the buttons are off after the first press
    EXPECT_EQ(g->magic->pub_money1, coins_before + 30);
    // The box closes on its own timer, about two seconds after the press, and only then does the
    // fail dialog follow.
    tk::tick(frames(2.1));
    EXPECT_EQ(layer->child_by_name(PanelFinish::kVideoBoxName), nullptr);
    EXPECT_NE(panel->node_result, nullptr);  // the fail dialog
    EXPECT_FALSE(panel->hard_offer_shown);
}

TEST_F(PanelFinishTest, VideoBoxNeedsItsFlagAnEvenDrawAndAVideo) {
    struct Case {
        bool ready;
        bool even;
        int64_t video;
        bool shown;
    };
    // The first row meets all three conditions; each of the others drops exactly one.
    for (const Case& c : {Case{true, true, 1, true}, Case{false, true, 1, false},
                          Case{true, false, 1, false}, Case{true, true, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.ready) + std::to_string(c.even) + std::to_string(c.video));
        ASSERT_TRUE(start_level(2));
        layer = run_scene();
        layer->panel_game->video_box_ready = c.ready;
        platform.state.video_ready = c.video;
        seed_first_draw(c.even);
        finish(true, 5);
        EXPECT_EQ(layer->child_by_name(PanelFinish::kVideoBoxName) != nullptr, c.shown);
    }
}

TEST_F(PanelFinishTest, DeclinedVideoBoxShowsTheResultAtOnce) {
    layer->panel_game->video_box_ready = true;
    seed_first_draw(true);
    PanelFinish* panel = finish(true, 5);
    tk::tick(frames(1.0));
    ASSERT_TRUE(tk::click("button_close"));
    EXPECT_EQ(layer->child_by_name(PanelFinish::kVideoBoxName), nullptr);
    EXPECT_NE(panel->node_result, nullptr);
    // Declining pays nothing, and the 5 coins of the win are not in the wallet either: they wait
    // for next or close on the result dialog.
    EXPECT_EQ(g->magic->pub_money1, coins_before);
}

TEST_F(PanelFinishTest, CompetitionResultOpensOnlyWhenTheModelHasSomethingToShow) {
    struct Case {
        int lines_pending;
        bool opens;
    };
    for (const Case& c : {Case{0, false}, Case{3, true}}) {
        SCOPED_TRACE(c.lines_pending);
        ASSERT_TRUE(start_level(2));
        layer = run_scene();
        TiloCompetition& competition = *g->competition;
        competition.competition_state = 1;
        competition.score_self = 5;  // a score alone does not open the result
        competition.time_begin = 0;
        // Half the maximum keeps the event open while leaving room to add to the value without
        // overflow.
        competition.time_end = INT64_MAX / 2;
        competition.lines_pending = c.lines_pending;
        PanelFinish* panel = finish(true, 0);
        ASSERT_NE(panel, nullptr);
        tk::tick(frames(2.0));
        ASSERT_TRUE(tk::click("button_next"));
        // There is no award, so this covers only the leave sequence, at whose end the panel
        // chooses between the result dialog and the next level.
        tk::tick(frames(0.3 + 0.5 + 0.1));
        bool shown = false;
        if (running_layer() == layer)
            for (eng::Node* child : layer->children())
                shown = shown || dynamic_cast<DialogCompetitionResult*>(child) != nullptr;
        EXPECT_EQ(shown, c.opens);
        EXPECT_EQ(running_layer() == layer, c.opens);
        if (!c.opens) continue;
        // Its close goes on to the next level.
        for (eng::Node* child : layer->children())
            if (auto* result = dynamic_cast<DialogCompetitionResult*>(child)) result->on_close();
        tk::tick(frames(0.5));
        EXPECT_NE(running_layer(), layer);
        // Unlike a retry, going on after a win raises the level number.
        EXPECT_EQ(g->current_level, 3);
    }
}

TEST_F(PanelFinishTest, AnswersAfterTheSceneClosedTouchNothing) {
    // The double video's answer arrives after the scene has gone to the map.
    platform.state.video = plat::Outcome::Wait;
    finish(true, 40);
    tk::tick(frames(2.0));
    ASSERT_TRUE(tk::click("button_double"));
    // Closing with the answer still open pays the plain 40, since no reward has been confirmed.
    ASSERT_TRUE(tk::click("button_close"));
    tk::tick(frames(2.0));
    // True means a video was still waiting, so the late answer really was delivered. By then the
    // panel that asked is gone, and the answer must neither double the award nor reach into it.
    EXPECT_TRUE(platform.finish_video(true));
    tk::tick(frames(2.0));
    EXPECT_EQ(g->magic->pub_money1, coins_before + 40);
}

}  // namespace
