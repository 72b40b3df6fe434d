/*
 * Checks the daily gift at two levels. The functions in daily_box_rules turn a number into a table
 * row and lay the nine rewards out over nine boxes; the dialog uses them on the first tap, grants
 * the drawn reward at once and turns the boxes a second later. Draws come from PRandom, so a test
 * fixes the reward by seeding. That seeding must come after open() and directly before the tap,
 * because another draw in between would use up the prepared number.
 */
#include "frontend/DialogDailyGiftBox.h"

#include "foundation/PF.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "frontend/ShopFixture.h"
#include "manager/TiloMagicOneCsb.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Seeds the draws so that the next one, modulo 860, falls in [low, high).
void seed_draw_in(int low, int high) {
    // Tries seeds 1, 2, 3 and so on until one fits. The loop has no other end, so [low, high) must
    // overlap 0 to 859; an empty range such as (500, 500) would run forever.
    for (unsigned seed = 1;; ++seed) {
        PRandom::seed(seed);
        const int r = PRandom::next() % 860;
        if (r >= low && r < high) {
            // The trial draw has moved the generator on, so the same seed is set again to make the
            // caller's next draw repeat r.
            PRandom::seed(seed);
            return;
        }
    }
}

TEST(DailyBoxRules, TheDrawFollowsTheRunningSums) {
    const std::vector<StructGiftAward> table = daily_box_rules::of_reward_table();
    struct Case {
        int64_t r;
        size_t drawn;
    };
    // Running sums: 500 700 720 730 750 770 790 850 860.
    const Case cases[] = {
        {0, 0},   {499, 0}, {500, 1}, {699, 1}, {700, 2}, {729, 3}, {730, 4},
        {789, 6}, {790, 7}, {849, 7}, {850, 8}, {859, 8}, {860, 0}};  // beyond the total: the first
                                                                      // reward
    for (const Case& c : cases) EXPECT_EQ(daily_box_rules::drawn_index(table, c.r), c.drawn) << c.r;
    // An empty table also gives 0, so the result is a usable index only when the table has rows.
    EXPECT_EQ(daily_box_rules::drawn_index({}, 0), 0u);
}

TEST(DailyBoxRules, ThePickedBoxHoldsTheDrawAndTheOthersFollowTheOrder) {
    const std::vector<StructGiftAward> table = daily_box_rules::of_reward_table();
    // Row 2, coin_big 300, goes to box 4. The order then indexes the eight rows that remain once
    // row 2 is taken out, so 7 means table row 8 for box 0, and 2 means row 3, the hammer, for box
    // 6.
    const std::vector<StructGiftAward> boxes =
        daily_box_rules::shown_rewards(table, 2, 4, {7, 6, 5, 4, 3, 2, 1, 0});
    std::vector<std::string> names;
    for (const StructGiftAward& award : boxes)
        names.push_back(award.name + PF::tostring(award.count));
    EXPECT_EQ(names, (std::vector<std::string>{"life_unlimited2", "life_unlimited1", "beforesame1",
                                               "beforelineline1", "coin_big300", "beforebombbomb1",
                                               "hammer1", "coin_normal100", "coin_little50"}));
    // A short order keeps table order for the rest; every reward shows once.
    EXPECT_EQ(daily_box_rules::shown_rewards(table, 0, 0, {}).size(), 9u);
    // With row 0 drawn into box 0 and no order given, the last box holds the last table row, the
    // two hours of unlimited lives.
    EXPECT_EQ(daily_box_rules::shown_rewards(table, 0, 0, {}).back().count, 2);
}

TEST(DailyBoxRules, TheCountTextMarksHoursOfUnlimitedLives) {
    EXPECT_EQ(daily_box_rules::count_text({"life_unlimited", 2, 10}), "*2h");
    EXPECT_EQ(daily_box_rules::count_text({"coin_big", 300, 20}), "*300");
}

class DailyBoxTest : public tk::ShopFixture {
protected:
    DialogDailyGiftBox* open() {
        dialog_ =
            eng::Retained<DialogDailyGiftBox>(DialogDailyGiftBox::make(layer(), 999, nullptr));
        return dialog_.get();
    }
    DialogDailyGiftBox& dialog() { return *dialog_.get(); }
    eng::Node* box(int i) {
        return PUI::of_find_by_name(dialog_.get(), "node_gift_" + PF::tostring(i));
    }
    // The boxes repeat the same inner node names, so a lookup has to start at one box to reach
    // that box's label or icon.
    eng::Node* in_box(int i, const std::string& name) { return PUI::of_find_by_name(box(i), name); }
    // Hidden icons are left out, so a correctly filled box gives a list with exactly one name.
    std::vector<std::string> icons_of(int i) {
        std::vector<std::string> names;
        for (eng::Node* icon : in_box(i, "node_icon")->children())
            if (icon->visible()) names.push_back(icon->name());
        return names;
    }

private:
    eng::Retained<DialogDailyGiftBox> dialog_;
};

TEST_F(DailyBoxTest, TheLayoutHoldsTheNamedNodes) {
    std::vector<std::string> names = {"button_getit", "node_message"};
    for (int i = 0; i < 9; ++i) names.push_back("node_gift_" + PF::tostring(i));
    EXPECT_EQ(missing_nodes(DialogDailyGiftBox::kLayout, names), std::vector<std::string>{});
    // The inner nodes are looked up below each box of an open dialog, which shows that every box
    // has its own set; a search by name from the root could be satisfied by a single box.
    open();
    for (int i = 0; i < 9; ++i)
        for (const char* name : {"button_clicked", "node_gift", "sp_light_effect", "label_count",
                                 "label_count_left", "node_icon"})
            EXPECT_NE(in_box(i, name), nullptr) << i << name;
}

TEST(DailyBoxRules, OverManyDrawsTheRewardsComeUpInTheirWeights) {
    // The table's weights out of 860, drawn 86000 times through the random seam.
    PRandom::seed(7);
    const std::vector<StructGiftAward> table = daily_box_rules::of_reward_table();
    std::vector<int> drawn(table.size(), 0);
    // This makes 100 draws for each unit of weight: 50000 expected for the first row and 1000 for
    // a row of weight 10.
    const int draws = 86000;
    for (int n = 0; n < draws; ++n) drawn[daily_box_rules::of_draw(table)] += 1;
    const int weights[] = {500, 200, 20, 10, 20, 20, 20, 60, 10};
    for (size_t i = 0; i < table.size(); ++i) {
        const double expected = draws * weights[i] / 860.0;
        // The allowed distance grows with the square root of the expected count: about 158 around
        // 1000, and about 1118 around 50000. The fixed seed makes the outcome repeatable.
        EXPECT_NEAR(drawn[i], expected, 5 * std::sqrt(expected)) << i;
    }
}

TEST_F(DailyBoxTest, OnlyTheFirstTapDrawsGrantsAndFillsTheBoxes) {
    wallet().pub_money1 = 0;
    open();
    tk::tick(90);
    seed_draw_in(0, 500);  // 50 coins
    EXPECT_FALSE(PUI::of_find_by_name(&dialog(), "button_getit")->visible());
    // Every box has a button of this name; the click reaches the one in box 0, as the next check
    // confirms.
    ASSERT_TRUE(tk::click("button_clicked"));  // box 0
    EXPECT_EQ(dialog().picked_box, 0);
    EXPECT_TRUE(PUI::of_find_by_name(&dialog(), "node_message")->visible());
    EXPECT_EQ(box(0)->local_z_order(), 99);
    EXPECT_EQ(dialog().shown[0].name, "coin_little");
    // Granted at once, before the boxes turn: closing now loses nothing.
    EXPECT_EQ(wallet().pub_money1, 50);

    for (int i = 0; i < 9; ++i) {
        // shown[i] is the reward of box i, so the icon and both labels of a box must agree with
        // that one entry.
        const StructGiftAward& award = dialog().shown[i];
        EXPECT_EQ(icons_of(i), std::vector<std::string>{"icon_" + award.name}) << i;
        EXPECT_EQ(PUI::of_get_string(in_box(i, "label_count")), daily_box_rules::count_text(award));
        // The text is already set here but stays hidden, because the boxes have not turned yet.
        EXPECT_FALSE(in_box(i, "label_count")->visible());
        EXPECT_EQ(in_box(i, "label_count_left")->visible(), award.name == "life_unlimited") << i;
    }

    const std::vector<StructGiftAward> first = dialog().shown;
    // Calling the handler directly goes past the button, so on_box itself has to refuse the second
    // pick and leave the reward, the boxes and the wallet as they are.
    dialog().on_box(3);  // a second tap does nothing
    EXPECT_EQ(dialog().picked_box, 0);
    EXPECT_EQ(dialog().shown.size(), first.size());
    EXPECT_EQ(wallet().pub_money1, 50);

    // At 60 frames a second, 61 frames is just past the one-second wait.
    tk::tick(61);  // a second later the boxes turn and the take button shows
    EXPECT_TRUE(PUI::of_find_by_name(&dialog(), "button_getit")->visible());
    for (int i = 0; i < 9; ++i) EXPECT_EQ(in_box(i, "sp_light_effect")->opacity(), 0) << i;
    EXPECT_EQ(tk::action_names(in_box(0, "node_gift")), std::vector<std::string>{"Sequence"});
    ASSERT_TRUE(tk::click("button_getit"));
    EXPECT_TRUE(dialog().closing());
}

TEST_F(DailyBoxTest, TwoHoursOfUnlimitedLivesReadStarTwoHAndAreGranted) {
    open();
    // 850 to 859 is the last row's share of the draw, 10 in 860, too rare to wait for without
    // choosing a seed.
    seed_draw_in(850, 860);
    dialog().on_box(5);
    EXPECT_EQ(dialog().shown[5].name, "life_unlimited");
    EXPECT_EQ(dialog().shown[5].count, 2);
    EXPECT_EQ(PUI::of_get_string(in_box(5, "label_count_left")), "*2h");
    EXPECT_TRUE(in_box(5, "label_count_left")->visible());
    // This reward is granted as time and not as a count, so the wallet is asked whether free time
    // is running.
    EXPECT_TRUE(wallet().is_life_free_time());
}

}  // namespace
