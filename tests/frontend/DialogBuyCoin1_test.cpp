/*
 * Exercises the coin shop on two levels: the plain functions of coin_shop_rules are fed tables of
 * words, numbers and random draws, and DialogBuyCoin1 is opened on a test layer, tapped by node
 * name and advanced frame by frame. A dialog test sets the wallet, the shared state in g and the
 * fake platform before opening, because the source word travels through g->pending_string and is
 * used up by the opening. Purchases and videos then run in three steps, the tap, the platform's
 * answer and some frames for a poll to notice it, after which wallet, labels, listener actions and
 * sent records are compared.
 */
#include "frontend/DialogBuyCoin1.h"

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/ScrollView.h"
#include "events/TiloChristmasDoubleCoin.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/PShop.h"
#include "frontend/ShopFixture.h"
#include "manager/TiloStage.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// One pending word yields three results: the mode that picks the layout, the word written to the
// records, and the double-coin display. The Christmas word becomes "main_coin" with double_coin
// set, so the records carry the same word as for the plain coin button. Words outside the table,
// such as "discount_4", and the empty word fall back to "buy_coins" with no record word.
TEST(CoinShopRules, SourceWordsGiveTheShopModeTheRecordsWordAndTheDoubleCoinDisplay) {
    struct Case {
        const char* pending;
        const char* mode;
        const char* word;
        bool double_coin;
    };
    const Case cases[] = {
        {"main_coin", "buy_coins", "main_coin", false},
        {"goon_coin", "buy_coins", "goon_coin", false},
        {"on_jump", "buy_coins", "on_jump", false},
        {"on_tiger", "buy_coins", "on_tiger", false},
        {"buy_life", "buy_coins", "buy_life", false},
        {"buy_magic", "buy_coins", "buy_magic", false},
        {"activity_christmas_double_coin", "buy_coins", "main_coin", true},
        {"discount_1", "discount_1", "", false},
        {"discount_2", "discount_2", "", false},
        {"discount_3", "discount_3", "", false},
        {"discount_4", "buy_coins", "", false},
        {"open_group_from_gaming", "buy_coins", "", false},
        {"", "buy_coins", "", false},
    };
    for (const Case& c : cases) {
        const coin_shop_rules::Source source = coin_shop_rules::source_of(c.pending);
        EXPECT_EQ(source.mode, c.mode) << c.pending;
        EXPECT_EQ(source.word, c.word) << c.pending;
        EXPECT_EQ(source.double_coin, c.double_coin) << c.pending;
    }
}

TEST(CoinShopRules, ButtonsBuyTheirStoreRows) {
    // The double-coin display shifts the six price buttons by 23 rows and keeps their order:
    // button 5 buys row 5 normally and row 28 when doubled.
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(coin_shop_rules::price_row(n, false), n);
        EXPECT_EQ(coin_shop_rules::price_row(n, true), 23 + n);
    }
    // Bundles count from 1, not 0, so bundle n stands at row 14 + n; the first and the last are
    // checked.
    EXPECT_EQ(coin_shop_rules::bundle_row(1), 15);
    EXPECT_EQ(coin_shop_rules::bundle_row(8), 22);
    EXPECT_EQ(coin_shop_rules::discount_row("discount_1"), 9);
    EXPECT_EQ(coin_shop_rules::discount_row("discount_3"), 11);
    // A mode without a discount pack gives -1, which is no store row, so a caller has to test for
    // it before looking up a product.
    EXPECT_EQ(coin_shop_rules::discount_row("buy_coins"), -1);
}

// An offer takes up to two draws: the first is held against the chance, the second picks the pack
// by how much was paid. The cases sit in pairs on either side of each limit, so turning a "less
// than" into a "less or equal" breaks one of them. An empty offer means that no dialog is to open.
TEST(CoinShopRules, TheSaleOfferByChanceCountLevelAndMoneyPaid) {
    struct Case {
        const char* what;
        float chance;
        int shown;
        int opened_index;
        float paid;
        std::vector<int> draws;  // rand() values, in the order they are drawn
        const char* offer;
        // Tells where the function stopped: 0 when the cap on shown offers ended it, 1 when the
        // chance or the level check did, 2 when a pack was picked. Moving a check before or after
        // a draw changes this count even if the offer stays the same.
        size_t drawn;
    };
    // A draw is reduced modulo 10000 and divided by 10000: 15900 becomes 5900, then 0.59, which
    // lies below 0.6 and gives "discount_1". With up to 0.1 paid the packs split at 0.6 and 0.8;
    // above that, up to and including 9, the second and third pack split at 0.5; beyond 9 the
    // third is given, though the second draw is still taken. With a chance of 0.6 the first draw
    // passes at 6000 and fails at 6001.
    const Case cases[] = {
        {"a certain offer skips the cap", 1.0f, 7, 10, 0, {9999, 5900}, "discount_1", 2},
        {"the cap holds below certainty", 0.6f, 5, 10, 0, {0, 0}, "", 0},
        {"four shown: not capped yet", 0.6f, 4, 10, 0, {0, 0}, "discount_1", 2},
        {"a draw above the chance", 0.6f, 0, 10, 0, {6001, 0}, "", 1},
        {"a draw equal to the chance", 0.6f, 0, 10, 0, {6000, 0}, "discount_1", 2},
        {"highest opened index 9", 1.0f, 0, 9, 0, {0, 0}, "", 1},
        {"nothing paid, f 0.59", 1.0f, 0, 10, 0, {0, 5900}, "discount_1", 2},
        {"nothing paid, f 0.6", 1.0f, 0, 10, 0, {0, 6000}, "discount_2", 2},
        {"nothing paid, f 0.7999", 1.0f, 0, 10, 0, {0, 7999}, "discount_2", 2},
        {"nothing paid, f 0.8", 1.0f, 0, 10, 0, {0, 8000}, "discount_3", 2},
        {"draws are taken modulo 10000", 1.0f, 0, 10, 0, {0, 15900}, "discount_1", 2},
        {"paid 0.1: still the first branch", 1.0f, 0, 10, 0.1f, {0, 5900}, "discount_1", 2},
        {"paid 0.11, f 0.4999", 1.0f, 0, 10, 0.11f, {0, 4999}, "discount_2", 2},
        {"paid 0.11, f 0.5", 1.0f, 0, 10, 0.11f, {0, 5000}, "discount_3", 2},
        {"paid exactly 9: the 50:50 branch", 1.0f, 0, 10, 9.0f, {0, 0}, "discount_2", 2},
        {"paid 9.01: always the third", 1.0f, 0, 10, 9.01f, {0, 0}, "discount_3", 2},
    };
    for (const Case& c : cases) {
        size_t drawn = 0;
        // The draws come in through a callable, so the result is fixed by the table instead of by
        // rand(). Once the list is used up the callable returns 0 without counting, which keeps it
        // from reading past the end.
        const std::string offer = coin_shop_rules::sale_offer(
            c.chance, c.shown, c.opened_index, c.paid,
            [&] { return drawn < c.draws.size() ? c.draws[drawn++] : 0; });
        EXPECT_EQ(offer, c.offer) << c.what;
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }
}

// Holds its own reference to the open shop, so a test can still ask it for closing() or running()
// after it has left the scene. Opening another shop replaces that reference.
class CoinShopTest : public tk::ShopFixture {
protected:
    // The word has to be in g->pending_string before make() runs, as the dialog takes its source
    // from there and not from an argument. Without a listener the shop has nobody to report its
    // close to.
    DialogBuyCoin1* open(const std::string& pending, DialogListener* listener = nullptr,
                         int z = 999) {
        g->pending_string = pending;
        shop_ = eng::Retained<DialogBuyCoin1>(DialogBuyCoin1::make(layer(), z, listener));
        return shop_.get();
    }
    DialogBuyCoin1& shop() { return *shop_.get(); }
    // Searches below the shop held by this fixture, not the whole layer, so a former shop still
    // playing its closing frames can't be picked up by mistake. The result is null if the name
    // isn't found.
    eng::Node* find(const std::string& name) { return PUI::of_find_by_name(shop_.get(), name); }
    std::string coin_label() { return PUI::of_get_string(find("label_coin_count_pub")); }
    // The award box opened on the shop, or null.
    DialogAwardBox* box_on_shop() {
        // Looks at direct children only; a box added deeper in the tree would not be found.
        for (eng::Node* child : shop().children())
            if (auto* box = dynamic_cast<DialogAwardBox*>(child)) return box;
        return nullptr;
    }
    // Buys through a button with the store answering at once, and lets the poll see it.
    void buy_with(const std::string& button, bool ok) {
        // Wait keeps the purchase open after the tap, so that finish_purchase() decides how it
        // ends. The ten frames afterwards give the poll time to see the answer; without them
        // wallet and labels would be compared too early. A failed ASSERT leaves just this helper,
        // and the calling test goes on.
        platform.state.purchase = plat::Outcome::Wait;
        ASSERT_TRUE(tk::click(button)) << button;
        ASSERT_TRUE(platform.finish_purchase(ok));
        tk::tick(10);
    }

private:
    eng::Retained<DialogBuyCoin1> shop_;
};

// Guards the names that the code looks up in the layout files. missing_nodes() returns the names
// it can't find, so comparing with an empty list prints exactly those when a node was renamed or
// dropped.
TEST_F(CoinShopTest, EachFaceHoldsTheNodesItsModeNeeds) {
    std::vector<std::string> coins = {
        "button_close",      "button_video_free",   "scrollview_pub",       "label_coin_count_pub",
        "node_freecoin_567", "node_pub_panel",      "node_pos_without_top", "node_package4",
        "node_package5",     "node_video_freecoin", "fnt_chr_double_coin"};
    // Three numberings meet here: price buttons run from 0 to 5, bundle buttons from 1 to 8, and
    // panels from 1 to 6 with two digits, as in pub_panel_buycoins_01. That name takes 21
    // characters and its end mark, so 32 bytes are enough.
    for (int n = 0; n < 6; ++n) coins.push_back("button_buy_price" + PF::tostring(n));
    for (int n = 1; n <= 8; ++n) coins.push_back("button_buy_bundle" + PF::tostring(n));
    for (int n = 1; n <= 6; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "pub_panel_buycoins_%02d", n);
        coins.push_back(name);
    }
    EXPECT_EQ(missing_nodes(coin_shop_rules::layout_of("buy_coins"), coins),
              std::vector<std::string>{});
    for (const char* mode : {"discount_1", "discount_2", "discount_3"}) {
        EXPECT_EQ(missing_nodes(coin_shop_rules::layout_of(mode),
                                {"button_close", "button_buy_discount"}),
                  std::vector<std::string>{})
            << mode;
    }
}

TEST_F(CoinShopTest, TheShopProperIsBuiltFromItsSourceWord) {
    wallet().pub_money1 = 4321;
    // Set before opening, since the scale is checked without a frame in between. Width and height
    // scale separately: 720 / 1.5 = 480 and 1280 / 1.6 = 800, so the root is stretched to fill the
    // screen instead of keeping its proportions.
    set_screen(720, 1280);
    open("buy_life");
    // The word is used up by the opening, so a later dialog that reads the same string doesn't
    // inherit it.
    EXPECT_EQ(g->pending_string, "");
    EXPECT_EQ(shop().shop_mode, "buy_coins");
    EXPECT_EQ(shop().source_word, "buy_life");
    EXPECT_EQ(shop().csb_name, "csb_ui999/dialog_buy_coins.csb");
    EXPECT_EQ(shop().close_start_frame, 130);
    EXPECT_FALSE(find("node_freecoin_567")->visible());
    EXPECT_FLOAT_EQ(find("node_pub_panel")->position_y(), 1660);
    EXPECT_FLOAT_EQ(shop().root->scale_x(), 1.5f);
    EXPECT_FLOAT_EQ(shop().root->scale_y(), 1.6f);
    EXPECT_EQ(shop().root->position(), eng::Vec2(0, 0));
    EXPECT_EQ(coin_label(), "4321");
    EXPECT_FALSE(tk::find_as<eng::ScrollView>("scrollview_pub")->scroll_bar_enabled());
    EXPECT_TRUE(find("node_package4")->visible());
    EXPECT_FALSE(find("node_package5")->visible());
    EXPECT_FALSE(find("fnt_chr_double_coin")->visible());
    EXPECT_EQ(records("T0C"), std::vector<std::string>{"M:0;G:0;S:buy_life"});
}

// Covers both sides of the doubled display: what is shown on all six panels, and which products
// the unchanged button names ask the store for.
TEST_F(CoinShopTest, TheDoubleCoinDisplayBuysTheDoubledRowsAndNamesTheMainCoinButton) {
    open("activity_christmas_double_coin");
    EXPECT_EQ(records("T0C"), std::vector<std::string>{"M:0;G:0;S:main_coin"});
    for (int n = 1; n <= 6; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "pub_panel_buycoins_%02d", n);
        eng::Node* panel = find(name);
        EXPECT_FLOAT_EQ(panel->position_x(), 20 - 30) << name;
        EXPECT_TRUE(PUI::of_find_by_name(panel, "fnt_chr_double_coin")->visible()) << name;
    }
    // The first purchase is made to fail and the poll gets ten frames to see it, so that the shop
    // is free to take a second tap. The requests are then rows 23 and 28, the first and last of
    // the doubled rows.
    platform.state.purchase = plat::Outcome::Wait;
    ASSERT_TRUE(tk::click("button_buy_price0"));
    ASSERT_TRUE(platform.finish_purchase(false));
    tk::tick(10);
    ASSERT_TRUE(tk::click("button_buy_price5"));
    EXPECT_EQ(store_requests(), (std::vector<std::string>{product_of(23), product_of(28)}));
}

TEST_F(CoinShopTest, TheGoonCoinWordNamesTheCurrentLevel) {
    // The two levels differ on purpose: G:23 in the records proves that this word uses the current
    // level and not the last finished one, which is 7.
    g->current_level = 23;
    PF::save_string("last_finish_gamelevel", "7");
    open("goon_coin", nullptr, 9);
    EXPECT_EQ(shop().local_z_order(), 9);
    EXPECT_EQ(last_record("T0C"), "M:0;G:23;S:goon_coin");
    ASSERT_TRUE(tk::click("button_buy_price0"));
    EXPECT_EQ(last_record("T0D"), "M:0;G:23;S:goon_coin;I:" + product_of(0));
}

// A close is recorded when it comes soon after the opening, the list hasn't been scrolled and the
// source word is known. Five seconds still count and six don't; T carries the seconds. With the
// level set to 12, "goon_coin" reports G:12 while "main_coin" keeps G:0.
TEST_F(CoinShopTest, AQuickCloseWithoutTouchingTheListIsRecorded) {
    struct Case {
        const char* pending;
        double seconds;
        bool scroll;
        const char* record;  // "" for none
    };
    const Case cases[] = {
        {"main_coin", 5, false, "M:0;G:0;S:main_coin;T:5"},
        {"main_coin", 6, false, ""},
        {"main_coin", 2, true, ""},
        {"goon_coin", 1, false, "M:0;G:12;S:goon_coin;T:1"},
        {"", 1, false, ""},
        {"no_such_word", 1, false, ""},
    };
    g->current_level = 12;
    for (const Case& c : cases) {
        // Records pile up over the loop, so each case is measured against the count it started
        // with.
        const size_t before = records("T0C1").size();
        open(c.pending);
        tk::tick(130);  // the opening has played: the list can scroll
        if (c.scroll) tk::drag(eng::Vec2(240, 200), eng::Vec2(240, 500));
        // The clock is set from opened_at and not moved on from the present, so the 130 frames
        // played above don't add to the seconds under test.
        eng::Clock::set(static_cast<double>(shop().opened_at) + c.seconds);
        ASSERT_TRUE(tk::click("button_close")) << c.pending;
        const std::vector<std::string> after = records("T0C1");
        if (*c.record == '\0') {
            EXPECT_EQ(after.size(), before) << c.pending << " " << c.seconds;
        } else {
            ASSERT_EQ(after.size(), before + 1) << c.pending << " " << c.seconds;
            EXPECT_EQ(after.back(), c.record);
        }
        // Lets the closing frames run out before the next case opens its own shop on the same
        // layer.
        tk::tick(30);
    }
}

TEST_F(CoinShopTest, TheCloseReportsOnceAndTheShopClosesOnce) {
    tk::ClosingOwner owner;
    open("main_coin", &owner);
    eng::View* view = eng::Director::instance()->view();
    ASSERT_TRUE(tk::click("button_close"));
    EXPECT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kCoinShopClosed});
    EXPECT_EQ(owner.received[0].first, &shop());
    EXPECT_TRUE(shop().closing());
    // The count goes from one back to zero once. If both the listener and the shop counted the
    // close, it would drop a second time.
    EXPECT_EQ(g->open_dialog_count, 0);
    EXPECT_EQ(view->ime_keyboard_requests(), std::vector<bool>{false});
    // The closing event while the closing frames play changes nothing.
    eng::Director::instance()->event_dispatcher()->dispatch_custom_event(
        DialogBuyCoin1::kClosingEvent);
    EXPECT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), 1);
    tk::tick(30);
    EXPECT_FALSE(shop().running());
}

// The level map does not close the shop on action 2: the shop closes itself, counted once.
TEST_F(CoinShopTest, AListenerThatDoesNotCloseLeavesTheCloseToTheShop) {
    struct Silent : DialogListener {
        void doDialogAction(DialogPub*, DialogAction action) override { got.push_back(action); }
        std::vector<DialogAction> got;
    } map;
    // Silent stores the action and does nothing else, so closing() can turn true here through the
    // shop alone. The close is started by the event instead of a tap, and must still be reported.
    open("activity_christmas_double_coin", &map);
    eng::Director::instance()->event_dispatcher()->dispatch_custom_event(
        DialogBuyCoin1::kClosingEvent);
    EXPECT_EQ(map.got, std::vector<DialogAction>{DialogAction::kCoinShopClosed});
    EXPECT_TRUE(shop().closing());
    EXPECT_EQ(g->open_dialog_count, 0);
}

TEST_F(CoinShopTest, TheClosingEventIsHeardOnlyWhileTheShopIsInTheScene) {
    tk::ClosingOwner owner;
    open("main_coin", &owner);
    // The fixture's reference keeps the shop alive while it has no parent. The event sent in
    // between must not reach it, and adding it to the layer again must make it listen again
    // without a new dialog.
    shop().remove_from_parent(false);
    eng::Director::instance()->event_dispatcher()->dispatch_custom_event(
        DialogBuyCoin1::kClosingEvent);
    EXPECT_TRUE(owner.received.empty());
    layer()->add_child(&shop(), 999);
    eng::Director::instance()->event_dispatcher()->dispatch_custom_event(
        DialogBuyCoin1::kClosingEvent);
    EXPECT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kCoinShopClosed});
}

TEST_F(CoinShopTest, ACoinPackShowsItsCoinsAndRecordsWithoutAnAwardBox) {
    wallet().pub_money1 = 250;
    open("main_coin");
    buy_with("button_buy_price0", true);
    EXPECT_EQ(wallet().pub_money1, 1250);
    EXPECT_EQ(coin_label(), "1250");
    EXPECT_EQ(box_on_shop(), nullptr);
    EXPECT_EQ(records("T0E").size(), 1u);
    // A is the count before the purchase and C the difference to the new one: 1250 - 250 = 1000.
    // This differs from the records for spent coins, where A is what remains.
    EXPECT_EQ(records("T0G"),
              std::vector<std::string>{"U:tilo-player-1;M:0;G:0;E:2;I:1;C:1000;A:250;O:0"});
    EXPECT_TRUE(shop().touched);
    EXPECT_TRUE(shop().running());
}

// Follows one bundle through the grant, the award box and the layout: the beginner bundle
// disappears from this shop at once and from shops opened later.
TEST_F(CoinShopTest, ABundleShowsItsGrantedRewardInTheAwardBoxAndDropsTheBeginnerBundle) {
    open("main_coin");
    EXPECT_TRUE(find("node_package4")->visible());
    buy_with("button_buy_bundle4", true);
    DialogAwardBox* box = box_on_shop();
    ASSERT_NE(box, nullptr);
    // The reward is a list of name and count pairs joined by semicolons. Four pairs stand here,
    // hence a box_count of 4.
    EXPECT_EQ(g->pending_string, "coin_big,3000;beforesame,1;beforebombbomb,1;hammer,1");
    EXPECT_EQ(box->box_count, 4);
    EXPECT_EQ(box->listener, nullptr);
    EXPECT_FALSE(find("node_package4")->visible());
    tk::tick(60);  // the list moves up where the bundle stood, in a second
    EXPECT_EQ(find("node_pub_panel")->position(), find("node_pos_without_top")->position());
    EXPECT_EQ(records("T0E").size(), 1u);
    EXPECT_EQ(records("T0G").size(), 1u);

    // A shop opened after that starts without the beginner bundle.
    shop().of_close_dialog();
    open("main_coin");
    // Checked without a single frame: the second shop starts in the final layout and doesn't play
    // the move again.
    EXPECT_FALSE(find("node_package4")->visible());
    EXPECT_EQ(find("node_pub_panel")->position(), find("node_pos_without_top")->position());
}

TEST_F(CoinShopTest, AFailedPurchaseLeavesTheShopOpenAsItWas) {
    wallet().pub_money1 = 250;
    open("main_coin");
    buy_with("button_buy_price2", false);
    EXPECT_TRUE(shop().running());
    EXPECT_FALSE(shop().closing());
    // The tap must not leave traces after a failure: the button takes taps again and the loading
    // node is gone, so the player can retry.
    EXPECT_TRUE(tk::find_as<eng::Button>("button_buy_price2")->enabled());
    EXPECT_EQ(find(PackPurchase::kLoadingName), nullptr);
    EXPECT_EQ(wallet().pub_money1, 250);
    EXPECT_TRUE(records("T0E").empty());
    EXPECT_TRUE(records("T0G").empty());
}

// Buying a discount pack also closes the dialog, so the purchase still has to send its records
// while its own dialog is going away. The tiny screen is the harder case, as no closing frames
// keep the shop in the scene meanwhile.
TEST_F(CoinShopTest, ADiscountPackBoughtReportsTheCloseOnceAndStillSendsItsRecordsOnce) {
    struct Case {
        const char* what;
        bool tiny;  // on a tiny screen the shop leaves at once when it closes
    };
    for (const Case c : {Case{"closing frames", false}, Case{"tiny screen", true}}) {
        if (c.tiny) set_screen(200, 300);
        // Both passes share one fixture and its records, so the second pass has to be compared
        // with the counts left by the first.
        const size_t t0e = records("T0E").size();
        const size_t t0g = records("T0G").size();
        tk::ClosingOwner owner;
        open("discount_2", &owner);
        EXPECT_EQ(shop().csb_name, "csb_ui999/dialog_buy_discount_2.csb") << c.what;
        EXPECT_EQ(shop().close_start_frame, 100) << c.what;
        buy_with("button_buy_discount", true);
        // "discount_2" buys row 10, between the rows 9 and 11 that the rules give for its
        // neighbours.
        EXPECT_EQ(store_requests().back(), product_of(10)) << c.what;
        EXPECT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kCoinShopClosed})
            << c.what;
        EXPECT_TRUE(shop().closing()) << c.what;
        EXPECT_EQ(records("T0E").size(), t0e + 1) << c.what;
        EXPECT_EQ(records("T0G").size(), t0g + 1) << c.what;
        tk::tick(60);
        EXPECT_FALSE(shop().running()) << c.what;
        EXPECT_EQ(owner.received.size(), 1u) << c.what;
        EXPECT_EQ(g->open_dialog_count, 0) << c.what;
    }
}

// The wallet closes an open shop through its closing event when a double-coin pack completes the
// Christmas offer; the purchase's records still go out once.
TEST_F(CoinShopTest, TheDoubleCoinPurchaseThatCompletesTheOfferClosesTheShop) {
    tk::ClosingOwner owner;
    open("activity_christmas_double_coin", &owner);
    buy_with("button_buy_price1", true);
    EXPECT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kCoinShopClosed});
    EXPECT_EQ(records("T0E").size(), 1u);
    EXPECT_EQ(records("T0G").size(), 1u);
    // The button isn't enabled again here, unlike after a failed purchase, because the shop is
    // already closing.
    EXPECT_FALSE(tk::find_as<eng::Button>("button_buy_price1")->enabled());
}

TEST_F(CoinShopTest, CoinsBeyondThirtyTwoBitsAreKeptAtTheMaximumInTheRecords) {
    wallet().pub_money1 = 3000000000L;
    open("main_coin");
    buy_with("button_buy_price0", true);
    const std::string max = PF::tostring(std::numeric_limits<int32_t>::max());
    EXPECT_NE(last_record("T0E").find(";A:" + max + ";"), std::string::npos);
    // The old count of 3000000000 doesn't fit, so A is held at 2147483647. C is the new count less
    // that held value, 3000001000 - 2147483647 = 852517353, and therefore not the 1000 coins
    // bought.
    EXPECT_EQ(last_record("T0G"),
              "U:tilo-player-1;M:0;G:0;E:2;I:1;C:" +
                  PF::tostring(3000001000L - std::numeric_limits<int32_t>::max()) + ";A:" + max +
                  ";O:0");
}

TEST_F(CoinShopTest, AWatchedVideoGivesThirtyCoins) {
    // The video's record takes its level from this saved value, which is why G:8 is expected below
    // although the shop's own records say G:0.
    PF::save_string("last_finish_gamelevel", "8");
    wallet().pub_money1 = 100;
    open("main_coin");
    ASSERT_TRUE(tk::click("button_video_free"));
    EXPECT_EQ(last_record("T0O"), "I:freeCoins;R:1;S:1");
    tk::tick(10);
    EXPECT_EQ(wallet().pub_money1, 130);
    EXPECT_EQ(wallet().video_state, 0);
    EXPECT_EQ(coin_label(), "130");
    EXPECT_EQ(last_record("T0G"), "U:tilo-player-1;M:0;G:8;E:3;I:1;C:30;A:130;O:0");
    EXPECT_FALSE(find("node_video_freecoin")->visible());
    // The list stays at 1660 because the beginner bundle still stands above it. In the second half
    // the bundle is marked as gone, and the list rises by 200 to 1860.
    EXPECT_FLOAT_EQ(find("node_pub_panel")->position_y(), 1660);

    EXPECT_FALSE(tk::click("button_video_free"));  // the offer has gone with its node

    // Without the beginner bundle at the top, the list moves up to where it stood.
    shop().of_close_dialog();
    tk::tick(30);
    // Has to be saved before opening, since the shop decides on the bundle's place while it is
    // being built.
    PF::save_string(DialogBuyCoin1::kPackage4Key, "true");
    open("main_coin");
    ASSERT_TRUE(tk::click("button_video_free"));
    tk::tick(10);
    EXPECT_FLOAT_EQ(find("node_pub_panel")->position_y(), 1860);
}

TEST_F(CoinShopTest, ACancelledOrMissingVideoGivesNothing) {
    wallet().pub_money1 = 100;
    open("main_coin");
    platform.state.video = plat::Outcome::Fail;
    ASSERT_TRUE(tk::click("button_video_free"));
    tk::tick(10);
    EXPECT_EQ(wallet().pub_money1, 100);
    // The state returns to 0 after a cancelled video too; the offer stays visible, so the next tap
    // starts from a fresh state.
    EXPECT_EQ(wallet().video_state, 0);
    EXPECT_TRUE(find("node_video_freecoin")->visible());

    platform.state.video_ready = 0;
    ASSERT_TRUE(tk::click("button_video_free"));
    // The single record comes from the first tap. With no video ready, the second tap adds none.
    EXPECT_EQ(records("T0O").size(), 1u);
    EXPECT_EQ(PFJava::str_cur_page, "freeCoins");
}

TEST_F(CoinShopTest, AVideoStillPlayingRefusesASecondTapAndPaysOnce) {
    wallet().pub_money1 = 100;
    open("main_coin");
    platform.state.video = plat::Outcome::Wait;
    ASSERT_TRUE(tk::click("button_video_free"));
    tk::tick(30);
    ASSERT_TRUE(tk::click("button_video_free"));  // taken by the button, starts nothing
    EXPECT_EQ(plat::Registry::calls_of("of_vedio_play").size(), 1u);
    EXPECT_EQ(records("T0O").size(), 1u);
    ASSERT_TRUE(platform.finish_video(true));
    tk::tick(7);
    EXPECT_EQ(wallet().pub_money1, 130);
    EXPECT_EQ(records("T0G").size(), 1u);
    // The pending mark belongs to the poll and not to a dialog, so it has to be cleared at the end
    // or later videos would be refused.
    EXPECT_FALSE(VideoPoll::is_pending());
}

TEST_F(CoinShopTest, TheSaleOfferOpensADiscountOnlyFromTheEleventhLevelOn) {
    g->stage = std::make_unique<TiloStage>();
    g->stage->points.resize(20);
    // Opens the indices 0 to 9, which are ten levels. That is one short of the limit, so even a
    // chance of 1.0 shows nothing and the popup count stays at 0.
    for (int i = 0; i <= 9; ++i) g->stage->points[i].opened = true;
    tk::ClosingOwner owner;
    DialogBuyCoin1::of_show_sale_dialog(layer(), &owner, 1.0f);
    EXPECT_EQ(tk::find_as<DialogBuyCoin1>("", layer()), nullptr);
    EXPECT_EQ(g->sale_popup_count, 0);

    g->stage->points[10].opened = true;
    DialogBuyCoin1::of_show_sale_dialog(layer(), &owner, 1.0f);
    DialogBuyCoin1* offer = nullptr;
    for (eng::Node* child : layer()->children())
        if (auto* shop = dynamic_cast<DialogBuyCoin1*>(child)) offer = shop;
    ASSERT_NE(offer, nullptr);
    // The pack depends on a real random draw here, so only the beginning of the mode is compared.
    EXPECT_EQ(offer->shop_mode.rfind("discount_", 0), 0u);
    EXPECT_EQ(offer->listener, &owner);
    EXPECT_EQ(offer->local_z_order(), 999);
    EXPECT_EQ(g->sale_popup_count, 1);
    EXPECT_EQ(g->pending_string, "");
}

TEST_F(CoinShopTest, TheTopBarsCoinButtonOpensTheShopWithItsWord) {
    tk::ClosingOwner top_bar;
    DialogBuyCoin1* shop = DialogBuyCoin1::of_open_from_top_bar(layer(), &top_bar);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->source_word, "main_coin");
    EXPECT_FALSE(shop->double_coin);
    EXPECT_EQ(shop->listener, &top_bar);
    EXPECT_EQ(wallet().pub_statis_count_open_coin, 1);
    EXPECT_EQ(records("T06"), std::vector<std::string>{"U:tilo-player-1;I:2"});
    shop->of_close_dialog();

    const int64_t now = eng::Clock::epoch_seconds();
    // A window from ten seconds ago to 1000 seconds ahead makes the offer run now. The same button
    // then opens the doubled display, while the source word stays "main_coin".
    g->christmas_double_coin->window_begin = now - 10;
    g->christmas_double_coin->window_end = now + 1000;
    shop = DialogBuyCoin1::of_open_from_top_bar(layer(), &top_bar);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->double_coin);
    EXPECT_EQ(shop->source_word, "main_coin");
}

}  // namespace
