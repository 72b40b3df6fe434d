/*
 * Checks the prize wheel from its arithmetic up to whole spins paid with coins or a video. The
 * rules hold the weighted segments, the draw, the angle to turn and the paid spin counter; the
 * dialog uses them to pick a target, turn the wheel and show that segment's gift. The fixture sets
 * the last video spin an hour back, so the coin button is the one offered unless a test moves that
 * time. A coin spin draws its target at the click, while a video spin keeps the one drawn earlier.
 */
#include "frontend/DialogTiger.h"

#include "engine/Clock.h"
#include "engine/Widget.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/DialogGiftShow.h"
#include "frontend/ShopFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(TigerRules, EightSegmentsWithTheirWeightsAndAngles) {
    const std::vector<tiger_rules::Segment> table = tiger_rules::segments();
    const std::vector<std::string> awards = {
        "coin_big,800",    "hammer,1",         "coin_normal,200",  "beforesame,1",
        "coin_little,100", "beforebombbomb,1", "beforelineline,1", "life_unlimited,1"};
    // The weights add up to 600, the size of the bag that the draws index, so the first segment
    // has 20 chances in 600.
    const std::vector<int64_t> weights = {20, 50, 100, 100, 30, 100, 100, 100};
    ASSERT_EQ(table.size(), 8u);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].award, awards[i]) << i;
        EXPECT_EQ(table[i].weight, weights[i]) << i;
        // Each segment is 45 degrees wide and centred on a multiple of 45: the first runs from
        // -22.5 to 22.5 and the last from 292.5 to 337.5, which closes the circle without gaps.
        EXPECT_FLOAT_EQ(table[i].from_angle, 45.0f * static_cast<float>(i) - 22.5f) << i;
        EXPECT_FLOAT_EQ(table[i].to_angle, 45.0f * static_cast<float>(i) + 22.5f) << i;
    }
}

TEST(TigerRules, EveryDrawOfTheBagLandsInTheProportionOfTheWeights) {
    const std::vector<tiger_rules::Segment> table = tiger_rules::segments();
    std::vector<int64_t> landed(table.size(), 0);
    // Every position of the 600-entry bag once, then a draw beyond it wraps round.
    for (int draw = 0; draw < 600; ++draw) ++landed[tiger_rules::target_of(table, draw)];
    EXPECT_EQ(landed, (std::vector<int64_t>{20, 50, 100, 100, 30, 100, 100, 100}));
    // Segments fill the bag in order: positions 0 to 19 belong to the first and 20 to 69 to the
    // second. Draw 620 wraps to 20 and gives the second, and an empty table gives 0 instead of
    // dividing by its size.
    EXPECT_EQ(tiger_rules::target_of(table, 0), 0);
    EXPECT_EQ(tiger_rules::target_of(table, 19), 0);
    EXPECT_EQ(tiger_rules::target_of(table, 20), 1);
    EXPECT_EQ(tiger_rules::target_of(table, 599), 7);
    EXPECT_EQ(tiger_rules::target_of(table, 600 + 20), 1);
    EXPECT_EQ(tiger_rules::target_of({}, 123), 0);
}

TEST(TigerRules, ASpinRestsWithTheTargetUnderThePointerWhateverTheStart) {
    const float starts[] = {0, 45, 359.7f, 360, 725.5f, -30, -725};
    for (float rotation : starts) {
        for (int64_t target = 0; target < 8; ++target) {
            const float start = tiger_rules::start_rotation(rotation);
            const float turn = tiger_rules::spin_degrees(start, target);
            // 4680 is 13 full turns, less 45 degrees for each step to the target. Target 2 rests
            // at 4590, which is 12 turns and 270 degrees, whatever the start.
            EXPECT_FLOAT_EQ(start + turn, 4680.0f - 45.0f * static_cast<float>(target))
                << rotation << " " << target;
            // From a rotation of one turn or less: 11 to 13 full turns. (A negative remainder,
            // which only a wheel turned backwards leaves, adds up to one turn more.)
            if (start >= 0) {
                EXPECT_GE(turn, 11 * 360.0f) << rotation << " " << target;
                EXPECT_LE(turn, 13 * 360.0f) << rotation << " " << target;
            }
        }
    }
    // Full turns and the fraction are dropped: 725.5 less two turns is 5.5, which becomes 5.
    EXPECT_FLOAT_EQ(tiger_rules::start_rotation(725.5f), 5);
    EXPECT_FLOAT_EQ(tiger_rules::start_rotation(-725), -5);  // the sign is kept
}

TEST(TigerRules, ThePaidSpinCounter) {
    struct Case {
        // A coin spin adds one to the saved text, with an empty save counting as 0, and a video
        // spin sets it back to 0.
        const char* saved;
        bool video;
        const char* next;
    } cases[] = {{"", false, "1"}, {"1", false, "2"}, {"7", true, "0"}, {"", true, "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(tiger_rules::next_paid_spins(c.saved, c.video), c.next) << c.saved << c.video;
}

class TigerTest : public tk::ShopFixture {
protected:
    void SetUp() override {
        tk::ShopFixture::SetUp();
        // The free spin waits: the last video spin was an hour ago.
        wallet().last_tiger_second = now() - 3600;
    }
    DialogTiger* open() {
        dialog_ = eng::Retained<DialogTiger>(DialogTiger::make(layer(), 999, &owner));
        tk::tick(90);
        return dialog_.get();
    }
    DialogTiger& wheel() { return *dialog_.get(); }
    eng::Node* find(const std::string& name) { return PUI::of_find_by_name(dialog_.get(), name); }
    bool enabled(const std::string& name) {
        auto* widget = dynamic_cast<eng::Widget*>(find(name));
        return widget != nullptr && widget->enabled();
    }
    // Looks among the wheel's own children, so it also tells that the gift was put on the wheel
    // and not on the layer.
    DialogGiftShow* gift_on_wheel() {
        for (eng::Node* child : wheel().children())
            if (auto* gift = dynamic_cast<DialogGiftShow*>(child)) return gift;
        return nullptr;
    }
    static long now() { return static_cast<long>(eng::Clock::epoch_seconds()); }

    tk::ClosingOwner owner;

private:
    eng::Retained<DialogTiger> dialog_;
};

TEST_F(TigerTest, TheLayoutHoldsTheNamedNodes) {
    EXPECT_EQ(missing_nodes(DialogTiger::kLayout, {"sp_pie", "button_close", "button_free",
                                                   "button_coin", "temp_tiger_aim_play"}),
              std::vector<std::string>{});
}

TEST_F(TigerTest, ACoinSpinTakes300TurnsSixSecondsAndShowsTheSegmentsGift) {
    // Exactly the price, so the spin must be allowed and leave 0 coins.
    wallet().pub_money1 = 300;
    open();
    EXPECT_FALSE(find("button_free")->visible());
    EXPECT_TRUE(find("button_coin")->visible());
    EXPECT_EQ(wheel().price, 300);
    ASSERT_TRUE(tk::click("button_coin"));
    EXPECT_EQ(wallet().pub_money1, 0);
    EXPECT_FALSE(find("temp_tiger_aim_play")->visible());
    EXPECT_FALSE(enabled("button_coin"));  // no second spin while it turns
    EXPECT_FALSE(enabled("button_close"));
    EXPECT_EQ(sounds("music/sound_spin.mp3"), 1);
    EXPECT_EQ(PF::read_string(DialogTiger::kPaidSpinsKey), "1");
    // Read after the click, because a coin spin replaces the target drawn before it.
    const int64_t target = wheel().target;
    // 300 ticks are about five seconds, with the wheel still turning and nothing shown or
    // reported. The next 62 carry it past six seconds.
    tk::tick(300);
    EXPECT_EQ(gift_on_wheel(), nullptr);
    EXPECT_TRUE(owner.received.empty());
    tk::tick(62);
    EXPECT_FLOAT_EQ(wheel().wheel->rotation(), 4680.0f - 45.0f * static_cast<float>(target));
    DialogGiftShow* gift = gift_on_wheel();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->reward_text, wheel().segments[static_cast<size_t>(target)].award);
    // The gift gets no listener; the owner hears from the wheel itself, which reports the action
    // while staying open for another spin.
    EXPECT_EQ(gift->listener, nullptr);
    EXPECT_TRUE(enabled("button_coin"));
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, nullptr);
    EXPECT_EQ(owner.received[0].second, DialogAction::kListClosed);
    EXPECT_FALSE(wheel().closing());
}

TEST_F(TigerTest, TwoCoinSpinsCountTwoAndAlwaysDrawAnew) {
    wallet().pub_money1 = 600;
    open();
    std::vector<int64_t> targets;
    for (int spin = 0; spin < 2; ++spin) {
        // The same seed is set twice: first to work out the draw that rand() will give, then so
        // that the click draws that same number. Any other call to rand() before the click's draw
        // would break the match.
        srand(static_cast<unsigned>(spin));
        const int64_t expected = tiger_rules::target_of(wheel().segments, rand());
        srand(static_cast<unsigned>(spin));
        ASSERT_TRUE(tk::click("button_coin"));
        EXPECT_EQ(wheel().target, expected);
        tk::tick(370);
        // The gift display is closed and given time to go, so that it does not stand in the way of
        // the next click.
        if (DialogGiftShow* gift = gift_on_wheel()) gift->of_close_dialog();
        tk::tick(60);
    }
    EXPECT_EQ(wallet().pub_money1, 0);
    EXPECT_EQ(PF::read_string(DialogTiger::kPaidSpinsKey), "2");
}

TEST_F(TigerTest, ShortOfCoinsTheShopOpensOnTheWheelsParentForItsListener) {
    // One coin short of the price. The refused click must leave the coins, the target, the button
    // and the spin counter as they were.
    wallet().pub_money1 = 299;
    open();
    const int64_t target = wheel().target;
    ASSERT_TRUE(tk::click("button_coin"));
    auto* shop = tk::find_as<DialogBuyCoin1>("", layer());
    // The shop is opened beside the wheel on the layer, so the search goes through the layer's
    // children.
    for (eng::Node* child : layer()->children())
        if (auto* one = dynamic_cast<DialogBuyCoin1*>(child)) shop = one;
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->source_word, "on_tiger");
    EXPECT_EQ(shop->listener, &owner);
    EXPECT_EQ(shop->local_z_order(), 999);
    EXPECT_EQ(wallet().pub_money1, 299);
    EXPECT_EQ(wheel().target, target);
    EXPECT_TRUE(enabled("button_coin"));
    EXPECT_EQ(PF::read_string(DialogTiger::kPaidSpinsKey), "");
}

TEST_F(TigerTest, AWatchedVideoSpinsFreeOnTheTargetDrawnBeforeAndStartsTheWait) {
    // A full day since the last video spin brings the free spin back and makes the price 0; the
    // hour set by the fixture does not.
    wallet().last_tiger_second = now() - 86400;
    PF::save_string(DialogTiger::kPaidSpinsKey, "3");
    open();
    EXPECT_EQ(wheel().price, 0);
    EXPECT_TRUE(find("button_free")->visible());
    EXPECT_FALSE(find("button_coin")->visible());
    EXPECT_EQ(records("T0R"), std::vector<std::string>{"I:spinReward;R:1;E:1;S:1"});
    // Kept from before the video to show that the free spin uses this target and does not draw
    // again.
    const int64_t target = wheel().target;
    platform.state.video = plat::Outcome::Wait;
    ASSERT_TRUE(tk::click("button_free"));
    EXPECT_EQ(records("T0O"), std::vector<std::string>{"I:spinReward;R:1;S:1"});
    // The video succeeds here, and the ticks that follow let the dialog notice it and start the
    // spin.
    ASSERT_TRUE(platform.finish_video(true));
    tk::tick(8);
    // The wait starts at the video's success: the coin spin shows at once, off while it turns.
    EXPECT_EQ(wallet().last_tiger_second, now());
    EXPECT_FALSE(find("button_free")->visible());
    EXPECT_TRUE(find("button_coin")->visible());
    EXPECT_FALSE(enabled("button_coin"));
    EXPECT_EQ(wallet().video_state, 0);
    // The counter stood at 3 and the video spin resets it.
    EXPECT_EQ(PF::read_string(DialogTiger::kPaidSpinsKey), "0");
    EXPECT_EQ(wheel().target, target);
    tk::tick(370);
    ASSERT_NE(gift_on_wheel(), nullptr);
    EXPECT_EQ(gift_on_wheel()->reward_text, wheel().segments[static_cast<size_t>(target)].award);
    EXPECT_TRUE(enabled("button_coin"));
}

TEST_F(TigerTest, ACancelledVideoSpinsNothingAndTheFreeSpinStays) {
    wallet().last_tiger_second = now() - 86400;
    open();
    // The failed video must end the polling and clear the video state, yet leave the free button
    // in place and the wheel still.
    platform.state.video = plat::Outcome::Fail;
    ASSERT_TRUE(tk::click("button_free"));
    tk::tick(8);
    EXPECT_FALSE(VideoPoll::is_pending());
    EXPECT_EQ(wallet().video_state, 0);
    EXPECT_TRUE(find("button_free")->visible());
    EXPECT_EQ(sounds("music/sound_spin.mp3"), 0);
    // With no video ready the second click starts nothing, so the record count stays at the one
    // from the first click.
    platform.state.video_ready = 0;
    ASSERT_TRUE(tk::click("button_free"));
    EXPECT_EQ(records("T0O").size(), 1u);
}

TEST_F(TigerTest, LeavingTells28AndClosesAtOnce) {
    open();
    ASSERT_TRUE(tk::click("button_close"));
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, nullptr);
    EXPECT_EQ(owner.received[0].second, DialogAction::kListClosed);
    EXPECT_TRUE(wheel().closing());
    // One tick is enough for the wheel to leave its parent, unlike dialogs that play closing
    // frames first.
    tk::tick();
    EXPECT_EQ(wheel().Node::parent(), nullptr);
}

}  // namespace
