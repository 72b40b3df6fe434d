/*
 * Checks which offer buttons the top bar shows for a date, a level progress and a purchase state,
 * and which dialog a tap on each opens. The bar decides this while it is built, so a test sets the
 * clock, the opened points and the saved strings first and calls build() afterwards. A changed
 * condition is therefore checked on a new bar, not on the old one. The fixture writes its own
 * stage so that progress can be set point by point.
 */
#include "frontend/PanelCoinPub.h"

#include "engine/Clock.h"
#include "engine/Layer.h"
#include "events/DialogChristmasStart.h"
#include "events/DialogCoinCarnival.h"
#include "events/DialogValentineSale.h"
#include "events/DialogValentineStart.h"
#include "events/DialogWatchVideoGetBox.h"
#include "events/OfferFixture.h"
#include "events/TiloCoinCarnival.h"
#include "foundation/PF.h"
#include "frontend/FrontendFixture.h"

#include <functional>
#include <string>

namespace {

class TopBarOffers : public tk::FrontendOwnAssets {
protected:
    void SetUp() override {
        tk::FrontendOwnAssets::SetUp();
        std::string text = "[stage]\n";
        for (int i = 0; i < 30; ++i)
            text += (i == 0 ? "true" : "false") + std::string(",level/level_001\n");
        // The stage must have more points than the highest index passed to open_up_to, which is 25
        // here; thirty leave room. The text has to be in place before the model is initialised
        // below.
        put("screen/stages_001", text + "[stage]\n[group]\ntrue,1,30\n[group]\n");
        preload();
        g->of_init_model("001");
        owner = eng::Layer::create();
        scene()->add_child(owner);
    }
    PanelCoinPub* build() {
        PanelCoinPub* bar = PanelCoinPub::of_add_to(owner, 99, nullptr);
        tk::tick();
        return bar;
    }
    // Noon keeps the time well away from both midnights, so the cases at the edge of a period
    // depend on the day alone.
    static void on_day(int year, int month, int day) {
        eng::Clock::set(static_cast<double>(tk::noon(year, month, day)));
    }
    // The index counts from zero and is included, so 20 opens 21 levels. Points are only ever
    // opened, never closed again, so cases that share a test must list their indexes in rising
    // order.
    static void open_up_to(int index) {
        for (int i = 0; i <= index; ++i) g->stage->points[static_cast<size_t>(i)].opened = true;
    }
    static bool shown(PanelCoinPub* bar, const std::string& name) {
        eng::Node* node = PUI::of_find_by_name(bar, name);
        return node != nullptr && node->visible();
    }

    eng::Layer* owner = nullptr;
};

TEST_F(TopBarOffers, TheValentineButtonShowsFromJanuary22ToFebruary15) {
    // Each edge of the period is tested from both sides: the day before it, its first day, its
    // last day and the day after.
    const struct {
        int month, day;
        bool shown;
    } cases[] = {{1, 21, false}, {1, 22, true}, {2, 15, true}, {2, 16, false}};
    for (const auto& c : cases) {
        on_day(2026, c.month, c.day);
        PanelCoinPub* bar = build();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(shown(bar, "button_valentine"), c.shown) << c.month << "/" << c.day;
        bar->remove_from_parent();
    }
}

TEST_F(TopBarOffers, TheValentineDiscountWaitsForThe22ndLevelAndEndsWhenBought) {
    // The first two cases share a date, so only the 22nd level makes the difference. The last one
    // has enough levels and a day within the offer, which leaves the purchase as the only reason
    // to hide the button.
    const struct {
        const char* name;
        int opened, month, day;
        bool bought, shown;
    } cases[] = {
        {"the 21st level opened", 20, 2, 11, false, false},
        {"the 22nd level opened", 21, 2, 11, false, true},
        {"the last day", 21, 2, 17, false, true},
        {"after the days", 21, 2, 18, false, false},
        {"bought", 25, 2, 12, true, false},
    };
    for (const auto& c : cases) {
        open_up_to(c.opened);
        // Written in every case, so that none depends on what an earlier one saved.
        PF::save_string("buy_valentine_package_done", c.bought ? "true" : "");
        on_day(2026, c.month, c.day);
        PanelCoinPub* bar = build();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(shown(bar, "button_valentine_discount"), c.shown) << c.name;
        bar->remove_from_parent();
    }
}

TEST_F(TopBarOffers, TheCarnivalButtonShowsOnlyWhileTheCarnivalIsOffered) {
    on_day(2026, 3, 1);
    PanelCoinPub* fresh = build();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(shown(fresh, "button_coin_carnival"));
    fresh->remove_from_parent();

    // The claim changes the carnival's state, and the bar built next reads it to decide on the
    // button.
    ASSERT_TRUE(g->coin_carnival->of_claim_purchase());  // today's claim is taken
    PanelCoinPub* claimed = build();
    ASSERT_NE(claimed, nullptr);
    EXPECT_FALSE(shown(claimed, "button_coin_carnival"));
    // Not bound while hidden: a tap on it opens nothing.
    auto* button =
        dynamic_cast<eng::Widget*>(PUI::of_find_by_name(claimed, "button_coin_carnival"));
    ASSERT_NE(button, nullptr);
    // Made visible by hand so that the tap is not stopped by the hidden state; the missing binding
    // is then what keeps the dialog from opening.
    button->set_visible(true);
    tk::click(button);
    EXPECT_EQ(g->open_dialog_count, 0);
}

TEST_F(TopBarOffers, EachOfferButtonOpensItsDialogOnTheBarWithoutAListener) {
    // This day lies in both Valentine periods, and index 21 opens the 22nd level that the discount
    // waits for. Both conditions matter because a button may be left unbound when its offer is not
    // running, as the carnival's is.
    on_day(2026, 2, 12);
    open_up_to(21);
    const struct {
        const char* button;
        // A dynamic_cast needs its type at compile time, so each case carries its own check
        // instead of a type name.
        std::function<bool(eng::Node*)> is_it;
    } cases[] = {
        {"button_video_for_box",
         [](eng::Node* n) { return dynamic_cast<DialogWatchVideoGetBox*>(n) != nullptr; }},
        {"button_christmas",
         [](eng::Node* n) { return dynamic_cast<DialogChristmasStart*>(n) != nullptr; }},
        {"button_valentine",
         [](eng::Node* n) { return dynamic_cast<DialogValentineStart*>(n) != nullptr; }},
        {"button_valentine_discount",
         [](eng::Node* n) { return dynamic_cast<DialogValentineSale*>(n) != nullptr; }},
        {"button_coin_carnival",
         [](eng::Node* n) { return dynamic_cast<DialogCoinCarnival*>(n) != nullptr; }},
    };
    for (const auto& c : cases) {
        // A new bar for each case ensures that the dialog found among its children comes from this
        // tap.
        PanelCoinPub* bar = build();
        ASSERT_NE(bar, nullptr);
        auto* button = dynamic_cast<eng::Widget*>(PUI::of_find_by_name(bar, c.button));
        ASSERT_NE(button, nullptr) << c.button;
        // The tap below works outside December too, so this button is bound even while it is
        // hidden, unlike the carnival's.
        button->set_visible(true);  // the Christmas button shows only in December
        ASSERT_TRUE(tk::click(button)) << c.button;
        DialogPub* opened = nullptr;
        for (eng::Node* child : bar->children())
            if (c.is_it(child)) opened = dynamic_cast<DialogPub*>(child);
        ASSERT_NE(opened, nullptr) << c.button;
        EXPECT_EQ(opened->local_z_order(), 999) << c.button;
        // The dialog gets no listener, but its parent field still points to the bar that opened
        // it.
        EXPECT_EQ(opened->listener, nullptr) << c.button;
        EXPECT_EQ(opened->parent, bar) << c.button;
        bar->remove_from_parent();
        tk::tick();
    }
}

}  // namespace
