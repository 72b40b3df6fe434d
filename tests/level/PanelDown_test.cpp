// The bottom panel: booster selection and its refusals, the guide, the shop with input off, the
// charge ring (its tagged move, the full ring, the switch), the free-coins caps, the gift kind,
// the offer or direct start, and the gift-box video's outcomes.

#include "level/PanelDown.h"

#include "board/TiloScreen.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Journal.h"
#include "engine/ProgressTimer.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"
#include "play/PanelGame.h"
#include "support/PlayBoard.h"

#include <string>

namespace {

class PanelDownTest : public tk::PlayBoard {
protected:
    void SetUp() override {
        PlayBoard::SetUp();
        platform.install();
        // A started video stays undecided, so whatever a test sees happen comes from the start
        // itself or from an outcome the test sets by hand.
        platform.state.video = plat::Outcome::Wait;
    }
    // Taken down in the opposite order of the set-up, so the fake platform goes before the stage
    // it was installed on.
    void TearDown() override {
        platform.uninstall();
        PlayBoard::TearDown();
    }
    PanelDown& panel() { return *layer->panel_down; }
    TiloMagicOneCsb& booster(const std::string& name) { return g->magic->magic_map[name]; }
    eng::Node* node(const std::string& name) { return PUI::of_find_by_name(layer, name); }
    eng::Button* button(const std::string& name) { return dynamic_cast<eng::Button*>(node(name)); }
    // Looks at the layer's direct children only, by type name, so dialogs can be recognised
    // without including their headers.
    bool has_child_of_type(const std::string& type) {
        for (eng::Node* child : layer->children())
            if (child->type_name() == type) return true;
        return false;
    }

    plat::FakeOrvelPub platform;
};

TEST_F(PanelDownTest, ATapSelectsMovesOrDropsTheSelectionAndTheButtonTakesIt) {
    open_board();
    // Both boosters need stock, as a tap on an empty one would open the shop and select nothing.
    booster("hammer").own_count = 1;
    booster("bomb").own_count = 1;
    // The first tap goes through the real button, to prove that it is wired to the panel; the
    // later ones call on_magic directly.
    ASSERT_TRUE(
        tk::click(PUI::of_find_by_name(node("node_magic_hammer"), "button_magic_for_touch")));
    EXPECT_TRUE(booster("hammer").selected);
    EXPECT_TRUE(g->magic->is_have_doing_tool_wait_touch());
    tk::tick(5);
    panel().on_magic("bomb");
    EXPECT_FALSE(booster("hammer").selected);
    EXPECT_TRUE(booster("bomb").selected);
    // A cell is put into the board's selection by hand, so that dropping the booster has something
    // to clear.
    game->selected_cells.assign(1, CellPoint(1, 1));
    tk::tick(5);
    panel().on_magic("bomb");
    EXPECT_FALSE(booster("bomb").selected);
    EXPECT_TRUE(game->selected_cells.empty());
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), 3);

    // While the board is locked a tap does nothing, not even its sound.
    game->touch_lock = true;
    tk::tick(5);
    panel().on_magic("hammer");
    EXPECT_FALSE(booster("hammer").selected);
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), 3);
}

TEST_F(PanelDownTest, WithNoneLeftTheShopOpensWithInputOffUntilItCloses) {
    open_board();
    booster("same").own_count = 0;
    booster("same").free_count = 0;
    panel().on_magic("same");
    EXPECT_FALSE(booster("same").selected);
    EXPECT_FALSE(layer->input_enabled);
    // The shop learns through pending_string which booster it was opened for.
    EXPECT_EQ(g->pending_string, "same");
    EXPECT_TRUE(has_child_of_type("DialogBuyMagic"));
    layer->doDialogAction(nullptr, DialogAction::kBoosterBought);
    EXPECT_FALSE(layer->input_enabled) << "a purchase keeps the shop open and input off";
    layer->doDialogAction(nullptr, DialogAction::kBoosterShopClosed);
    EXPECT_TRUE(layer->input_enabled);
}

TEST_F(PanelDownTest, DuringTheGuideOnlyTheGuidedBoosterAnswersAndStaysSelected) {
    open_board();
    g->screen->helping_magic_gaming = "hammer";
    booster("hammer").own_count = 1;
    booster("bomb").own_count = 1;
    // Input off makes the two paths differ: the guided booster still answers, while the other one
    // is refused.
    layer->input_enabled = false;  // other buttons are refused now
    panel().on_magic("bomb");
    EXPECT_FALSE(booster("bomb").selected);
    panel().on_magic("hammer");
    EXPECT_TRUE(booster("hammer").selected);
    panel().on_magic("hammer");
    EXPECT_TRUE(booster("hammer").selected) << "no deselection while the guide is set";

    // Input is still off here. The hammer stays selected because the whole tap is ignored, not
    // because the guide protects it.
    g->screen->helping_magic_gaming.clear();
    panel().on_magic("hammer");
    EXPECT_TRUE(booster("hammer").selected) << "without the guide a refused scene ignores taps";
}

TEST_F(PanelDownTest, TheChargeRingMovesByItsTagAndShowsAFullCharge) {
    open_board();
    ASSERT_NE(panel().charge_ring, nullptr);
    g->magic->magic_charge_need = 150;
    g->magic->magic_charge_points = 75;
    panel().of_refresh_charge();
    panel().of_refresh_charge();
    int tagged = 0;
    // Two refreshes in a row must leave one running move. Without the shared tag both would pull
    // at the ring at the same time.
    for (eng::Action* a : panel().charge_ring->running_actions())
        if (a->tag() == 88001) ++tagged;
    EXPECT_EQ(tagged, 1) << "the second move, tagged 88001, replaces the first";
    // 75 of 150 points are 50 percent; 13 frames are enough for the ring's move to end there.
    tk::tick(13);
    EXPECT_FLOAT_EQ(panel().charge_ring->percentage(), 50);
    EXPECT_FALSE(node("juneng_effect_full")->visible());

    // 400 of 150 points would be about 267 percent; the ring stops at 100 and the full-charge
    // effect comes on.
    g->magic->magic_charge_points = 400;
    panel().of_refresh_charge();
    tk::tick(13);
    EXPECT_FLOAT_EQ(panel().charge_ring->percentage(), 100);
    EXPECT_TRUE(node("juneng_effect_full")->visible());
    EXPECT_TRUE(node("node_fire_progress")->visible());
}

TEST_F(PanelDownTest, TheChargedToolPictureFallsBackToTheWheelAndTheSwitchHidesTheRing) {
    struct Case {
        // Kinds 1, 2, 4 and 6 put the colour into the file name, kind 5 has one picture for all
        // colours, and the other two, 3 and 0, fall back to the wheel and report it through the
        // third argument.
        int kind, colour;
        const char* picture;
        bool wheel;
    } cases[] = {{1, 3, "row3.png", false}, {2, 0, "col0.png", false},  {4, 5, "bomb5.png", false},
                 {5, 2, "same.png", false}, {6, 1, "fish1.png", false}, {3, 1, "wheel.png", true},
                 {0, 1, "wheel.png", true}};
    for (const Case& c : cases) {
        bool wheel = false;
        EXPECT_EQ(panel_down_charge_picture(c.kind, c.colour, wheel), c.picture) << c.kind;
        EXPECT_EQ(wheel, c.wheel) << c.kind;
    }
    EXPECT_FLOAT_EQ(panel_down_charge_percent(1, 3), 100.0f / 3);
    // A need of 0 gives 0 percent and is not divided by.
    EXPECT_FLOAT_EQ(panel_down_charge_percent(5, 0), 0);

    open_board(5, 5, [] {
        g->magic->magic_charge_use = false;
        g->magic->magic_charge_tool = 3;
    });
    EXPECT_FALSE(node("node_charge_down")->visible());
    // With the charge switched off, building the panel also replaces the stored tool 3 by 7. The
    // ring's nodes are hidden, not removed, so they can still be found.
    EXPECT_EQ(g->magic->magic_charge_tool, 7);
    EXPECT_NE(node("charge_tool_pub_down"), nullptr);
}

TEST_F(PanelDownTest, FreeCoinsShowBelowElevenVideosAtSetUpAndBelowTenAfterwards) {
    // 10 is the one count where the two limits differ: it passes "below 11" while the panel is set
    // up. The click raises it to 11, and the later check, "below 10", hides the button.
    g->video_count = 10;
    open_board();
    EXPECT_TRUE(node("button_freecoins")->visible());
    const long coins = g->magic->pub_money1;
    ASSERT_TRUE(tk::click(node("button_freecoins")));
    EXPECT_EQ(g->magic->pub_money1, coins + 30) << "paid when the video starts";
    EXPECT_EQ(g->video_count, 11);
    EXPECT_TRUE(has_child_of_type("DialogGiftShow"));
    tk::tick(10);
    EXPECT_FALSE(node("button_freecoins")->visible());

    // A count of 0 passes the limit easily, so only the missing video can hide the button now.
    g->video_count = 0;
    platform.state.video_ready = 0;
    open_board();
    EXPECT_FALSE(node("button_freecoins")->visible()) << "no video ready";
}

TEST_F(PanelDownTest, TheGiftKindIsCoinsNearTheEndElseALineOrABombByTwoDraws) {
    // Success gives coins at once. Otherwise a level with a clock goes by its seconds, up to 30,
    // and the moves don't count: 5 moves with 31 s give no coins. Without a clock, 10 moves or
    // fewer do.
    struct Case {
        bool success;
        long long moves, seconds;
        bool coins;
    } cases[] = {{true, 30, 0, true},
                 {false, 10, 0, true},
                 {false, 11, 0, false},
                 {false, 5, 30, true},
                 {false, 5, 31, false}};
    for (const Case& c : cases) {
        const int kind = panel_down_choose_gift_kind(c.success, c.moves, c.seconds);
        if (c.coins)
            EXPECT_EQ(kind, 0) << c.moves << " " << c.seconds;
        else
            EXPECT_TRUE(kind == 1 || kind == 2 || kind == 4) << kind;
    }
    for (unsigned seed = 1; seed < 40; ++seed) {
        PRandom::seed(seed);
        const int first = PRandom::next();
        const int second = PRandom::next();
        // The second draw is looked at first: when its two lowest bits are 0 the kind is 4,
        // whatever the first draw was. So a second draw of 8 gives 4, while 6 followed by 5 gives
        // 2, as 6 is even.
        const int expected = (second & 3) == 0 ? 4 : (first % 2 == 0 ? 2 : 1);
        // Seeding again makes the function see the same two draws. The check therefore fixes their
        // order and number too: a further draw before them would change the results.
        PRandom::seed(seed);
        EXPECT_EQ(panel_down_choose_gift_kind(false, 20, 0), expected) << seed;
    }
}

TEST_F(PanelDownTest, ThePlatformChoosesBetweenTheOfferAndADirectStart) {
    struct Case {
        const char* what;
        bool defined;
        int64_t answer;
        bool offer;
    } cases[] = {{"answers 1", true, 1, true},
                 {"answers 0", true, 0, false},
                 {"method missing", false, 0, true}};
    for (const Case& c : cases) {
        open_board();
        // Installed afresh in each round, so a method taken away for one case can't be missing in
        // the next.
        platform.install();
        platform.state.can_show_reward_ui = c.answer;
        if (!c.defined) platform.remove("of_can_show_reward_ui");
        game->do_video_active_end();
        // Clears what opening the level recorded, so that the count below covers the click alone.
        plat::Registry::clear_calls();
        ASSERT_TRUE(tk::click(button("button_video_box_gaming"))) << c.what;
        EXPECT_EQ(layer->child_by_name("nodecsb_dialog_ad_gift") != nullptr, c.offer) << c.what;
        EXPECT_EQ(plat::Registry::count("of_vedio_play"), c.offer ? 0u : 1u) << c.what;
        EXPECT_NE(game->gift_box_kind, -1) << c.what;
    }
}

TEST_F(PanelDownTest, TheGiftVideoOutcomesPlaceRefundOrPay) {
    struct Case {
        int kind;
        // 2 stands for a video that was watched to its reward, 3 for one that failed.
        int64_t state;
    } cases[] = {{1, 2}, {4, 2}, {0, 2}, {2, 3}};
    for (const Case& c : cases) {
        open_board();
        game->do_video_active_end();
        // Set after do_video_active_end, so that the case's own kind is the one in place when the
        // video's outcome is handled.
        game->gift_box_kind = c.kind;
        const long coins = g->magic->pub_money1;
        const int videos = g->video_count;
        panel().of_ad_gift_show();
        ASSERT_NE(layer->child_by_name("nodecsb_dialog_ad_gift"), nullptr);
        panel().on_video_box_ad();
        EXPECT_FALSE(button("button_video_box_gaming")->enabled()) << c.kind;
        tk::tick(30);
        EXPECT_NE(layer->child_by_name("nodecsb_dialog_ad_gift"), nullptr) << "still playing";
        // The outcome is noticed by looking at this value from time to time, so some frames have
        // to pass before the dialog closes.
        g->magic->video_state = c.state;
        tk::tick(7);
        EXPECT_EQ(layer->child_by_name("nodecsb_dialog_ad_gift"), nullptr) << c.kind;
        EXPECT_EQ(g->video_count, videos + 2) << "counted at the start and at the outcome";
        // A failed video keeps the chosen kind and opens the button again, so the next try is for
        // the same gift.
        if (c.state == 3) {
            EXPECT_TRUE(button("button_video_box_gaming")->enabled()) << "one more try";
            EXPECT_EQ(game->gift_box_kind, c.kind);
            EXPECT_FALSE(game->video_gift_pending);
        } else if (c.kind >= 1) {
            // A line or bomb is only marked as pending here, to be placed on the board; the coins
            // stay as they were. Kind 0 pays its 30 coins at once and has nothing left to place,
            // so its button disappears.
            EXPECT_TRUE(game->video_gift_pending) << c.kind;
            EXPECT_FALSE(button("button_video_box_gaming")->enabled());
            EXPECT_EQ(g->magic->pub_money1, coins);
        } else {
            EXPECT_FALSE(game->video_gift_pending);
            EXPECT_EQ(g->magic->pub_money1, coins + 30);
            EXPECT_FALSE(node("button_video_box_gaming")->visible());
        }
    }
}

}  // namespace
