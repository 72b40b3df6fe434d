/*
 * Checks which offer the stage map opens on arrival and what follows when it is bought. The choice
 * is tested first as a pure rule, then on stage, where progress, date and weekday have to be set
 * before visit() opens a map and runs it past its pop-ups. The turn between the two Christmas
 * offers is a saved flag, so it carries over from one visit to the next. Dialogs are looked up by
 * type among the children of the node expected to own them, which also checks where each one was
 * attached.
 */
#include "frontend/LayerStageMap.h"

#include "engine/Clock.h"
#include "engine/UserDefault.h"
#include "events/DialogChristmasDoubleCoin.h"
#include "events/DialogChristmasPackage.h"
#include "events/DialogStaturdaySundayPackage.h"
#include "events/DialogValentineSale.h"
#include "events/DialogValentineStart.h"
#include "events/OfferFixture.h"
#include "foundation/PF.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/FrontendFixture.h"
#include "frontend/PanelCoinPub.h"
#include "frontend/PurchaseScreens.h"
#include "manager/TiloMagic.h"

#include <string>

namespace {

using map_rules::Popup;

// With both Christmas offers due, the flag picks one and is then turned round, so they alternate.
// The double-coin alone stores false even when the flag was false already, and the package alone
// leaves it untouched. Without either, 6 and 7 give the weekend pack; any other number, such as 0
// or 8, is treated like Friday.
TEST(MapPopupRules, OneOfferPerVisitInTheChainsOrder) {
    struct Case {
        const char* name;
        bool double_coin, package, turn;
        int64_t weekday;
        Popup popup;
        bool set_turn, new_turn;
    } cases[] = {
        {"both due, the double-coin's turn", true, true, true, 3, Popup::kChristmasDoubleCoin, true,
         false},
        {"both due, the package's turn", true, true, false, 3, Popup::kChristmasPackage, true,
         true},
        {"only the double-coin, flag false", true, false, false, 6, Popup::kChristmasDoubleCoin,
         true, false},
        {"only the package leaves the flag", false, true, true, 6, Popup::kChristmasPackage, false,
         false},
        {"Saturday", false, false, true, 6, Popup::kWeekendPack, false, false},
        {"Sunday", false, false, true, 7, Popup::kWeekendPack, false, false},
        {"Friday", false, false, true, 5, Popup::kSaleAndValentine, false, false},
        {"no weekday from the platform", false, false, true, 0, Popup::kSaleAndValentine, false,
         false},
        {"a weekday beyond the week", false, false, true, 8, Popup::kSaleAndValentine, false,
         false},
    };
    for (const Case& c : cases) {
        const map_rules::PopupChoice choice =
            map_rules::popup_choice(c.double_coin, c.package, c.turn, c.weekday);
        EXPECT_EQ(choice.popup, c.popup) << c.name;
        EXPECT_EQ(choice.set_turn, c.set_turn) << c.name;
        // The new flag value has a meaning only when it is to be stored.
        if (c.set_turn) {
            EXPECT_EQ(choice.turn, c.new_turn) << c.name;
        }
    }
}

class MapOffers : public tk::FrontendOwnAssets {
protected:
    void SetUp() override {
        tk::FrontendOwnAssets::SetUp();
        PurchaseScreens::of_register();
        // A stage list long enough for the offers that wait for the 22nd level.
        std::string text = "[stage]\n";
        // Thirty levels on one level file, the first alone marked true. The group line spans the
        // same 1 to 30.
        for (int i = 0; i < 30; ++i)
            text += (i == 0 ? "true" : "false") + std::string(",level/level_001\n");
        put("screen/stages_001", text + "[stage]\n[group]\ntrue,1,30\n[group]\n");
    }
    // This moves the clock alone. The map's weekday comes from platform.state.weekday, so a test
    // about the weekend has to set both.
    static void on_day(int year, int month, int day) {
        eng::Clock::set(static_cast<double>(tk::noon(year, month, day)));
    }
    // A new map, run past its pop-up chain.
    LayerStageMap* visit() {
        // Each call opens a new map, so state seen on the next visit has come through saved values
        // or g. The 1.5 s are enough for the offer to open.
        LayerStageMap* map = open_map();
        run_for(1.5);
        return map;
    }
    // Looks at direct children only. A dialog that is closing can still be a child while its last
    // frames play, so it is passed over.
    template <class T>
    static T* open_on(eng::Node* parent) {
        for (eng::Node* child : parent->children())
            if (auto* dialog = dynamic_cast<T*>(child))
                if (!dialog->closing()) return dialog;
        return nullptr;
    }
    // True when nothing is saved yet, which gives the double-coin the first turn.
    static bool turn() { return eng::UserDefault::get_bool("pop_christams_double_coin", true); }
};

// 25 levels passed and this date make both offers due. The flag runs true, false, true:
// double-coin on the first visit, package on the second, double-coin again on the third.
TEST_F(MapOffers, BothChristmasOffersDueAlternateFromVisitToVisit) {
    pass_levels(25);
    on_day(2026, 12, 21);
    LayerStageMap* first = visit();
    ASSERT_NE(first, nullptr);
    auto* double_coin = open_on<DialogChristmasDoubleCoin>(first);
    ASSERT_NE(double_coin, nullptr);
    EXPECT_EQ(double_coin->local_z_order(), 999);
    EXPECT_EQ(double_coin->listener, nullptr);
    EXPECT_EQ(open_on<DialogChristmasPackage>(first), nullptr);
    EXPECT_FALSE(turn());

    LayerStageMap* second = visit();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(open_on<DialogChristmasPackage>(second), nullptr);
    EXPECT_EQ(open_on<DialogChristmasDoubleCoin>(second), nullptr);
    EXPECT_TRUE(turn());

    LayerStageMap* third = visit();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(open_on<DialogChristmasDoubleCoin>(third), nullptr);
}

TEST_F(MapOffers, TheDoubleCoinBuyOpensTheShopOnTheDoubleCoinRows) {
    pass_levels(3);
    on_day(2026, 12, 22);
    LayerStageMap* map = visit();
    ASSERT_NE(map, nullptr);
    auto* popup = open_on<DialogChristmasDoubleCoin>(map);
    ASSERT_NE(popup, nullptr);
    // Noted before the tap, so that the check is about this one opening.
    const int32_t opened = g->magic->pub_statis_count_open_coin;
    ASSERT_TRUE(tk::click(PUI::of_find_by_name(popup, "button_buy_discount")));
    // The shop hangs on the map and not on the pop-up, so it stays when the pop-up closes.
    auto* shop = open_on<DialogBuyCoin1>(map);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->double_coin);
    EXPECT_EQ(shop->source_word, "main_coin");
    EXPECT_EQ(shop->listener, map);
    EXPECT_EQ(shop->local_z_order(), 999);
    EXPECT_EQ(g->magic->pub_statis_count_open_coin, opened + 1);
    EXPECT_TRUE(popup->closing());
}

// The date alone would allow the Valentine start, but the weekend branch is chosen first and one
// visit opens one offer.
TEST_F(MapOffers, OnAWeekendWithoutChristmasTheWeekendPackAloneOpens) {
    pass_levels(3);
    on_day(2026, 2, 7);  // a Saturday, in the Valentine start dates
    platform.state.weekday = 6;
    LayerStageMap* map = visit();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(open_on<DialogStaturdaySundayPackage>(map), nullptr);
    EXPECT_EQ(open_on<DialogValentineStart>(map), nullptr);
    EXPECT_EQ(open_on<DialogBuyCoin1>(map), nullptr);
}

// One day earlier than the weekend test and weekday 5, so the choice falls through to the sale and
// Valentine branch.
TEST_F(MapOffers, OnAWeekdayInFebruaryTheValentineStartOpensWithTheMapAsListener) {
    pass_levels(3);
    on_day(2026, 2, 6);
    platform.state.weekday = 5;
    LayerStageMap* map = visit();
    ASSERT_NE(map, nullptr);
    auto* start = open_on<DialogValentineStart>(map);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->listener, map);
    EXPECT_EQ(open_on<DialogStaturdaySundayPackage>(map), nullptr);
}

TEST_F(MapOffers, AChristmasPackageBoughtOnTheMapClosesThePopupAndShowsItsAwardBox) {
    pass_levels(25);
    on_day(2026, 12, 17);  // the package's dates, not the double-coin's
    LayerStageMap* map = visit();
    ASSERT_NE(map, nullptr);
    auto* popup = open_on<DialogChristmasPackage>(map);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tk::click(PUI::of_find_by_name(popup, "button_buy_discount")));
    // The purchase is answered a moment after the tap, so the map needs some frames to close the
    // pop-up and open the box.
    run_for(0.2);
    EXPECT_TRUE(popup->closing());
    auto* box = open_on<DialogAwardBox>(map);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->local_z_order(), 999);
    EXPECT_EQ(box->listener, nullptr);
    EXPECT_FALSE(box->award_map.empty());
}

TEST_F(MapOffers, TheValentinePackBoughtOnTheMapTakesTheSaleAwayAndShowsThePack) {
    pass_levels(25);
    on_day(2026, 2, 12);
    LayerStageMap* map = visit();
    ASSERT_NE(map, nullptr);
    // The offers of the chain are closed to get a known start. The top bar is left alone, because
    // its discount button is tapped below.
    for (eng::Node* child : map->children())  // whatever the chain opened
        if (auto* dialog = dynamic_cast<DialogPub*>(child))
            if (!dynamic_cast<PanelCoinPub*>(child)) dialog->of_close_dialog();
    run_for(2);
    // Taken after the closed dialogs have had 2 s to leave, so it is the count to compare with at
    // the end.
    const int dialogs = g->open_dialog_count;
    auto* bar = dynamic_cast<PanelCoinPub*>(map->child_by_name("panel_pub_coin"));
    ASSERT_NE(bar, nullptr);
    eng::Node* discount = PUI::of_find_by_name(bar, "button_valentine_discount");
    ASSERT_NE(discount, nullptr);
    ASSERT_TRUE(discount->visible());
    ASSERT_TRUE(tk::click(discount));
    // The sale opens on the bar, unlike the offers of the chain, which open on the map.
    ASSERT_NE(open_on<DialogValentineSale>(bar), nullptr);
    run_for(1.5);

    // Searched for under the sale, since other offer dialogs use the same button name.
    ASSERT_TRUE(tk::click(tk::find("button_buy_discount", open_on<DialogValentineSale>(bar))));
    run_for(0.5);
    // The purchase removes the sale, hides its button and saves that the pack was bought, while
    // the award box opens on the map.
    EXPECT_EQ(bar->child_by_name("POPUP_NODE_VALENTINE_SALE"), nullptr);
    EXPECT_FALSE(discount->visible());
    EXPECT_EQ(PF::read_string("buy_valentine_package_done"), "true");
    auto* box = open_on<DialogAwardBox>(map);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->award_map.at(award_box_rules::type_of("coin_big")).count, 4000);
    EXPECT_EQ(tk::find("csb_node_buy_loading"), nullptr);
    // The sale went without its closing frames but gave its open-dialog count back.
    EXPECT_EQ(g->open_dialog_count, dialogs + 1);
}

}  // namespace
