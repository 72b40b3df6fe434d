// The continue offer: prices by offer count and first payment, the side-mode pack by calendar
// days, the coin continue with its wait (during which no other answer counts), the skip, the
// decline with or without the streak confirmation.

#include "level/DialogAskGoon.h"

#include "engine/Layer.h"
#include "events/TiloTreasure.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/DialogBuyCoin1.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "platform/Drive.h"
#include "support/DialogOwner.h"
#include "support/LevelStage.h"

#include <array>
#include <string>
#include <vector>

namespace {

// A count of 0 is priced like 1, and 7 like 3. On the first offer a payment made before raises its
// own price only: the continue from 600 to 900, the skip from 1500 to 1800. At the top prices the
// two flags change nothing. The gift comes with the second offer and later ones.
TEST(GoonOffer, PricesFollowTheOfferCountAndTheFirstPayments) {
    struct Case {
        int count;
        bool paid_continue, paid_skip;
        int64_t goon, jump;
        const char* gift;
    } cases[] = {{1, false, false, 600, 1500, ""},
                 {1, true, false, 900, 1500, ""},
                 {1, true, true, 900, 1800, ""},
                 {0, false, true, 600, 1800, ""},
                 {2, false, false, 1200, 2400, "goon_bomb"},
                 {3, true, true, 1500, 3000, "goon_bomb"},
                 {7, false, false, 1500, 3000, "goon_bomb"}};
    for (const Case& c : cases) {
        const GoonOffer offer = DialogAskGoon::of_get_offer(c.count, c.paid_continue, c.paid_skip);
        EXPECT_EQ(offer.continue_price, c.goon) << c.count;
        EXPECT_EQ(offer.skip_price, c.jump) << c.count;
        EXPECT_EQ(offer.continue_gift, c.gift) << c.count;
    }
}

// Row 32 holds from the day of purchase to two days after it; from three days on it is 31, as for
// a pack never bought. February 27 to March 1, 2024 is three days because of the leap day, hence
// 31. Subtracting the date numbers would go wrong at the end of a month or year.
TEST(GoonOffer, ThePackOfferCountsCalendarDays) {
    struct Case {
        int64_t stored, today;
        int row;
    } cases[] = {
        {0, 20240301, 31},         // never bought
        {20240301, 20240301, 32},  // today
        {20240229, 20240301, 32},  // across a leap day: one day, not 72
        {20240228, 20240301, 32}, {20240227, 20240301, 31},
        {20231231, 20240101, 32},                            // across a year end: one day, not 8870
        {20231229, 20240101, 31}, {20230228, 20230302, 32},  // no leap day: two days
        {20240302, 20240301, 0},                             // a stored date in the future: no pack
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogAskGoon::of_get_pack_row(c.stored, c.today), c.row)
            << c.stored << " " << c.today;
    EXPECT_EQ(DialogAskGoon::of_days_between(20240229, 20240301), 1);
    EXPECT_EQ(DialogAskGoon::of_days_between(20231231, 20240101), 1);
}

// A row pairs a level with a number of fails, and both must match: {5, 3} matches level 5 after 3
// fails, but not after 2. Even then only an offer count of 0 or 1 is certain; the rest get 0.2.
TEST(GoonOffer, TheSaleOfferIsCertainOnlyOnAMatchingFirstOffer) {
    const std::vector<std::array<int, 2>> rows = {{5, 3}, {8, 2}};
    struct Case {
        int64_t level;
        int fails, count;
        float chance;
    } cases[] = {
        {5, 3, 1, 1.0f}, {8, 2, 0, 1.0f}, {5, 3, 2, 0.2f}, {5, 2, 1, 0.2f}, {6, 3, 1, 0.2f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DialogAskGoon::of_get_sale_chance(rows, c.level, c.fails, c.count),
                        c.chance)
            << c.level << " " << c.fails << " " << c.count;
}

// The index is the number of wins in a row. The bar is full at 15 and stays at 100 beyond it, and
// a negative number gives 0.
TEST(GoonOffer, TheStreakBarFollowsTheWinsInARow) {
    const int percents[] = {0, 10, 15, 25, 30, 35, 45, 50, 55, 60, 70, 75, 80, 85, 90, 100, 100};
    for (int s = 0; s <= 16; ++s)
        EXPECT_EQ(DialogConfirmExit::of_get_streak_percent(s), percents[s]);
    EXPECT_EQ(DialogConfirmExit::of_get_streak_percent(-3), 0);
}

class DialogAskGoonTest : public tk::LevelStage {
protected:
    void SetUp() override {
        LevelStage::SetUp();
        ASSERT_TRUE(start_level(2));
        layer_ = eng::Layer::create();
        scene()->add_child(layer_);
        g->gift_bag_fail_limits.clear();
    }
    // The dialog takes the fail reason from g->pending_string and the offer count from
    // g->continue_count, so both are set before make(). An earlier dialog is not removed, so tests
    // search through the returned pointer.
    DialogAskGoon* open(const std::string& reason, int count = 1) {
        g->pending_string = reason;
        g->continue_count = count;
        DialogAskGoon* dialog = DialogAskGoon::make(layer_, 998, &owner);
        plat::tick(1);
        return dialog;
    }
    std::vector<DialogAction> sent() const {
        std::vector<DialogAction> actions;
        for (const auto& r : owner.received) actions.push_back(r.second);
        return actions;
    }
    eng::Layer* layer_ = nullptr;
    tk::DialogOwner owner;
};

// Of the six nodes, only the title and the gain that belong to the reason may be visible. Opening
// with count 2 also brings the gift and the price of 1200.
TEST_F(DialogAskGoonTest, TheTitleAndWhatTheContinueGivesFollowTheFailReason) {
    struct Case {
        const char* reason;
        const char* title;
        const char* gives;
    } cases[] = {{"fail_moves_out", "sp_title_outmove", "sp_coin_5m"},
                 {"fail_time_out", "sp_title_outtime", "sp_coin_20s"},
                 {"fail_bug_escape", "sp_title_bug_escape", "sp_coin_killbug"}};
    for (const Case& c : cases) {
        DialogAskGoon* dialog = open(c.reason, 2);
        for (const char* name : {"sp_title_outmove", "sp_title_outtime", "sp_title_bug_escape",
                                 "sp_coin_5m", "sp_coin_20s", "sp_coin_killbug"})
            EXPECT_EQ(dialog->find(name)->visible(),
                      std::string(name) == c.title || std::string(name) == c.gives)
                << c.reason << " " << name;
        EXPECT_TRUE(dialog->find("goon_bomb_gift")->visible());
        EXPECT_EQ(PUI::of_get_string(dialog->find("label_continue_price")), "1200");
    }
}

// The coins go at the tap, but the answer is sent only after the wait. Until then
// pub_can_goon_times is 1, and it returns to 0 on delivery. The taps in between must neither pay
// again nor send another answer.
TEST_F(DialogAskGoonTest, APaidContinueGoesThroughAfterHalfASecondWhateverElseIsPressed) {
    g->magic->pub_money1 = 1200;  // exactly the price
    DialogAskGoon* dialog = open("fail_moves_out", 2);
    dialog->on_goon_coin();
    EXPECT_EQ(g->magic->pub_money1, 0);
    EXPECT_EQ(g->magic->pub_can_goon_times, 1);
    dialog->on_goon_coin();  // a second tap during the wait
    dialog->on_exit();       // and a decline
    dialog->on_jump();
    dialog->on_goon_pack(31);
    dialog->doDialogAction(nullptr, DialogAction::kExitYes);
    EXPECT_TRUE(owner.received.empty()) << "the wait is not cut short";
    EXPECT_EQ(g->magic->pub_money1, 0) << "paid once";
    // At 60 frames a second, half a second is 30 frames, so 31 get past it.
    plat::tick(31);
    EXPECT_EQ(sent(), std::vector<DialogAction>{DialogAction::kContinueBought});
    // The same string that brought the fail reason in now carries the gift out to the receiver.
    EXPECT_EQ(g->pending_string, "goon_bomb");
    EXPECT_EQ(g->magic->pub_can_goon_times, 0);
    EXPECT_EQ(PF::read_string("FIRST_GOONCOIN_DONE"), "true");
}

// One coin short of the 600 for the continue, and far below the 1500 for the skip. The dialog
// stays unanswered, so the second tap still works.
TEST_F(DialogAskGoonTest, TooFewCoinsOpenTheCoinShopAndPayNothing) {
    g->magic->pub_money1 = 599;
    DialogAskGoon* dialog = open("fail_moves_out");
    dialog->on_goon_coin();
    EXPECT_EQ(g->magic->pub_money1, 599);
    EXPECT_FALSE(dialog->answered);
    dialog->on_jump();
    EXPECT_TRUE(owner.received.empty());
    int shops = 0;
    for (eng::Node* child : dialog->children())
        shops += dynamic_cast<DialogBuyCoin1*>(child) != nullptr;
    EXPECT_EQ(shops, 2) << "one shop per tap, the offer stays open";
}

// 2000 - 1500 leaves 500. The answer is there without a tick, as the skip has no wait like that of
// the coin continue.
TEST_F(DialogAskGoonTest, TheSkipPaysAndSendsFourteen) {
    g->magic->pub_money1 = 2000;
    DialogAskGoon* dialog = open("fail_time_out");
    dialog->on_jump();
    EXPECT_EQ(g->magic->pub_money1, 500);
    EXPECT_EQ(sent(), std::vector<DialogAction>{DialogAction::kContinueSkip});
    EXPECT_EQ(PF::read_string("FIRST_JUMP_DONE"), "true");
}

TEST_F(DialogAskGoonTest, ADeclineAsksFirstOnlyWhileAStreakRuns) {
    DialogAskGoon* dialog = open("fail_moves_out");
    dialog->on_exit();
    EXPECT_EQ(sent(), std::vector<DialogAction>{DialogAction::kContinueDeclined});

    // Forgets the first decline, so that the checks below see only what the second dialog sends.
    owner.received.clear();
    g->treasure->of_start_treasure();
    g->treasure->level_succ_continue_count = 3;
    dialog = open("fail_moves_out");
    dialog->on_exit();
    EXPECT_TRUE(owner.received.empty());
    DialogConfirmExit* confirm = nullptr;
    for (eng::Node* child : dialog->children())
        if (auto* c = dynamic_cast<DialogConfirmExit*>(child)) confirm = c;
    ASSERT_NE(confirm, nullptr);
    confirm->on_no();
    EXPECT_TRUE(owner.received.empty()) << "back to the offer";
    dialog->on_exit();
    // The confirmation closed by "no" may still be among the children, so the search takes the one
    // that is not closing.
    for (eng::Node* child : dialog->children())
        if (auto* c = dynamic_cast<DialogConfirmExit*>(child))
            if (!c->closing()) confirm = c;
    confirm->on_yes();
    EXPECT_EQ(sent(), std::vector<DialogAction>{DialogAction::kContinueDeclined});
    // Passes when the node is absent as well as when it is hidden.
    EXPECT_FALSE(dialog->find("dialog_continue_csb") != nullptr &&
                 PUI::of_find_by_name(dialog, "dialog_continue_csb")->visible());
}

}  // namespace
