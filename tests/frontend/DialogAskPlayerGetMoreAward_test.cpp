/*
 * Checks the offer that trades a watched video for one random reward. A click starts the video;
 * when it succeeds the reward is drawn, added to the wallet and saved, and an award box shows it
 * if the level map is running. The tests fix the draw by seeding the shared random source before
 * the dialog opens, so nothing between the seeding and the draw may take a random number. A failed
 * or unavailable video must leave wallet and dialog as they were.
 */
#include "frontend/DialogAskPlayerGetMoreAward.h"

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/ShopFixture.h"
#include "manager/TiloMagicOneCsb.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

int draws_of_booster = 0;
int booster_zero() {
    ++draws_of_booster;
    return 0;
}
int booster_one() {
    ++draws_of_booster;
    return 1;
}

// The cases sit on the edges of the ranges: 0 to 4 give coins, 5 to 8 a booster and 9 unlimited
// life. The booster function may run only in the middle range, since a needless call would shift
// the random sequence for later draws.
TEST(MoreAwardRules, TheRewardOfEachDraw) {
    struct Case {
        int draw;
        int (*booster)();
        const char* reward;
        int booster_draws;
    } cases[] = {
        {0, booster_zero, "coin_big,30", 0},      {4, booster_zero, "coin_big,30", 0},
        {5, booster_zero, "beforebombbomb,1", 1}, {5, booster_one, "beforelineline,1", 1},
        {8, booster_one, "beforelineline,1", 1},  {9, booster_zero, "life_unlimited,1", 0},
    };
    for (const Case& c : cases) {
        draws_of_booster = 0;
        EXPECT_EQ(more_award_rules::reward_of(c.draw, c.booster), c.reward) << c.draw;
        EXPECT_EQ(draws_of_booster, c.booster_draws) << c.draw;
    }
}

class MoreAwardTest : public tk::ShopFixture {
protected:
    void SetUp() override {
        tk::ShopFixture::SetUp();
        // The running scene is the level map with its layer.
        scene()->set_name("SCENE_NAME_HALL");
        // The award box appears only when the running scene carries the map's name; the layer
        // named here is where it is then added.
        layer()->set_name("LAYER_NAME_STAGE_MAP");
        host_ = eng::Layer::create();
        layer()->add_child(host_);
    }
    DialogAskPlayerGetMoreAward* open() {
        dialog_ = eng::Retained<DialogAskPlayerGetMoreAward>(
            DialogAskPlayerGetMoreAward::make(host_, 999, nullptr));
        tk::tick(30);
        return dialog_.get();
    }
    DialogAskPlayerGetMoreAward& dialog() { return *dialog_.get(); }
    DialogAwardBox* box_on(eng::Node* node) {
        for (eng::Node* child : node->children())
            if (auto* box = dynamic_cast<DialogAwardBox*>(child)) return box;
        return nullptr;
    }
    // Seeds the random seam so that the next draws give this reward; the expected reward string.
    static std::string seed_for(int wanted_draw) {
        // Tries seeds until the first number below 10 is the wanted one, then takes the second
        // number to learn which booster would follow. An empty string means that no seed fitted.
        for (unsigned seed = 1; seed < 10000; ++seed) {
            PRandom::seed(seed);
            const int draw = PRandom::below(10);
            if (draw != wanted_draw) continue;
            const int booster = PRandom::below(2);
            // Seeding again rewinds the sequence, so the dialog draws the same two numbers that
            // were just looked at.
            PRandom::seed(seed);
            return more_award_rules::reward_of(draw, booster == 0 ? booster_zero : booster_one);
        }
        return "";
    }

    eng::Layer* host_ = nullptr;

private:
    eng::Retained<DialogAskPlayerGetMoreAward> dialog_;
};

TEST_F(MoreAwardTest, TheLayoutHoldsTheNamedNodes) {
    EXPECT_EQ(missing_nodes(DialogAskPlayerGetMoreAward::kLayout,
                            {"node_box_all", "button_close", "button_watch_video"}),
              std::vector<std::string>{});
}

TEST_F(MoreAwardTest, EachDrawIsGrantedAndSavedThenShownInOneBoxOnTheMap) {
    for (int draw : {4, 5, 9}) {
        const std::string reward = seed_for(draw);
        // Guards the rest of the pass, which relies on the seed found.
        ASSERT_FALSE(reward.empty()) << draw;
        wallet().pub_money1 = 100;
        wallet().life_free_second = 0;
        wallet().pub_life = 2;
        const long bombs = wallet().of_get_own_count("beforebombbomb");
        const long lines = wallet().of_get_own_count("beforelineline");
        open();
        ASSERT_TRUE(tk::click("button_watch_video")) << draw;
        EXPECT_EQ(records("T0O").back(), "I:StarChest;R:1;S:1");
        // Eight frames are about 0.13 s, enough for the poll's first look at 0.1 s.
        tk::tick(8);
        EXPECT_TRUE(dialog().closing()) << draw;
        // In the save file before any box is opened.
        TiloMagic reloaded;
        // A separate wallet loaded from the save shows that the grant was stored and not only held
        // in memory.
        reloaded.of_load();
        if (draw == 4) {
            EXPECT_EQ(wallet().pub_money1, 130);
            EXPECT_EQ(reloaded.pub_money1, 130);
        } else if (draw == 5) {
            // Either booster may come with the seed, so the reward string decides which count
            // rises by one and which stays.
            const bool bomb = reward == "beforebombbomb,1";
            EXPECT_EQ(wallet().of_get_own_count("beforebombbomb"), bombs + (bomb ? 1 : 0));
            EXPECT_EQ(wallet().of_get_own_count("beforelineline"), lines + (bomb ? 0 : 1));
            EXPECT_EQ(reloaded.of_get_own_count(bomb ? "beforebombbomb" : "beforelineline"),
                      (bomb ? bombs : lines) + 1);
        } else {
            EXPECT_EQ(reward, "life_unlimited,1");
            EXPECT_TRUE(wallet().is_life_free_time());
            // One unit of life_unlimited is an hour, 3600 s. Allowing 3599 covers a clock that
            // moves on by a second between the grant and this check.
            EXPECT_GE(wallet().life_free_second,
                      static_cast<long>(eng::Clock::epoch_seconds()) + 3599);
            EXPECT_EQ(reloaded.life_free_second, wallet().life_free_second);
        }
        DialogAwardBox* box = box_on(layer());
        ASSERT_NE(box, nullptr) << draw;
        EXPECT_EQ(box->local_z_order(), 999);
        EXPECT_EQ(box->listener, nullptr);
        // The box still holds its one reward unopened, yet the wallet has already been paid.
        EXPECT_EQ(box->boxes_left, 1) << draw;
        // Removes this box before the next pass, because box_on returns the first one it finds.
        box->of_close_dialog();
        tk::tick(120);
    }
}

TEST_F(MoreAwardTest, ElsewhereTheGrantStandsWithoutABox) {
    scene()->set_name("SCENE_NAME_MENU");
    // The returned reward is not needed: draw 4 is 30 coins, hence 130 below.
    seed_for(4);
    wallet().pub_money1 = 100;
    open();
    ASSERT_TRUE(tk::click("button_watch_video"));
    tk::tick(8);
    EXPECT_EQ(wallet().pub_money1, 130);
    EXPECT_EQ(box_on(layer()), nullptr);
    EXPECT_TRUE(dialog().closing());
}

TEST_F(MoreAwardTest, ACancelledOrMissingVideoGrantsNothingAndTheOfferStays) {
    wallet().pub_money1 = 100;
    open();
    platform.state.video = plat::Outcome::Fail;
    ASSERT_TRUE(tk::click("button_watch_video"));
    tk::tick(8);
    EXPECT_EQ(wallet().pub_money1, 100);
    EXPECT_EQ(wallet().video_state, 0);
    EXPECT_FALSE(dialog().closing());
    // With no video ready the click starts nothing, so the T0O records stay at the one from the
    // first click.
    platform.state.video_ready = 0;
    ASSERT_TRUE(tk::click("button_watch_video"));
    EXPECT_EQ(records("T0O").size(), 1u);
    ASSERT_TRUE(tk::click("button_close"));
    EXPECT_TRUE(dialog().closing());
}

}  // namespace
