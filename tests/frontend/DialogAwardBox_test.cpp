/*
 * Checks the award box, which displays rewards that its opener has already granted. The reward
 * string waits in g->pending_string before the box is made; parsing turns it into one entry per
 * item type and at most six boxes. The first box opens by itself or by an early tap, further taps
 * open the rest, and the next tap starts an end sequence that lays out the cards and then waits
 * for a closing tap. Tests follow this sequence by counting frames at 60 a second, and the factory
 * used decides how the box finally goes away.
 */
#include "frontend/DialogAwardBox.h"

#include "engine/Clock.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "frontend/ShopFixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

std::vector<std::string> item_names(const std::vector<AwardBoxType>& types) {
    std::vector<std::string> names;
    for (AwardBoxType type : types) names.push_back(award_box_rules::item_name(type));
    return names;
}

// Ticks are the count divided by the step, rounded down: 99 with step 2 gives 49, and 250 with
// step 5 gives 50. A count of zero still gets one tick. The rows sit on both sides of the changes
// at 5 and 20, where the span grows from 0.5 to 0.8 and then to 1.0 s.
TEST(AwardBoxRules, CountUpStepsTicksAndSpansByCount) {
    struct Case {
        int32_t count;
        int32_t step, ticks;
        float span;
    };
    const Case cases[] = {
        {0, 1, 1, 0.5f},    {1, 1, 1, 0.5f},
        {4, 1, 4, 0.5f},    {5, 1, 5, 0.8f},
        {19, 1, 19, 0.8f},  {20, 2, 10, 1.0f},
        {99, 2, 49, 1.0f},  {100, 2, 50, 1.0f},
        {250, 5, 50, 1.0f}, {kMax32, 35791395, 59, 1.0f},
    };
    for (const Case& c : cases) {
        const award_box_rules::CountUp up = award_box_rules::count_up(c.count);
        EXPECT_EQ(up.step, c.step) << c.count;
        EXPECT_EQ(up.ticks, c.ticks) << c.count;
        EXPECT_FLOAT_EQ(up.span, c.span) << c.count;
    }
    // The last steps stop at the target, also at the end of the 32-bit range.
    EXPECT_EQ(award_box_rules::count_up_next(1245, 5, 1250), 1250);
    EXPECT_EQ(award_box_rules::count_up_next(1250, 5, 1250), 1250);
    // 2147483646 plus the step does not fit in 32 bits; the result must still be the target and
    // not a wrapped sum.
    EXPECT_EQ(award_box_rules::count_up_next(kMax32 - 1, 35791395, kMax32), kMax32);
}

TEST(AwardBoxRules, EndCardsByBoxCount) {
    // The index is the number of boxes. Two and four boxes use the b cards and the other counts
    // the a cards; small sets take middle positions, such as a_2 for one box and b_2 with b_3 for
    // two.
    const std::vector<std::vector<std::string>> expected = {
        {},
        {"node_card_a_2"},
        {"node_card_b_2", "node_card_b_3"},
        {"node_card_a_1", "node_card_a_2", "node_card_a_3"},
        {"node_card_b_1", "node_card_b_2", "node_card_b_3", "node_card_b_4"},
        {"node_card_a_1", "node_card_a_2", "node_card_a_3", "node_card_a_4", "node_card_a_5"},
        {"node_card_a_1", "node_card_a_2", "node_card_a_3", "node_card_a_4", "node_card_a_5",
         "node_card_a_6"},
    };
    for (int boxes = 0; boxes <= 6; ++boxes)
        EXPECT_EQ(award_box_rules::card_names(boxes), expected[boxes]) << boxes;
}

class AwardBoxTest : public tk::ShopFixture {
protected:
    DialogAwardBox* open(const std::string& reward, DialogListener* listener = nullptr) {
        // Must be set before the box is made, because the types and counts are already parsed when
        // the factory returns.
        g->pending_string = reward;
        box_ = eng::Retained<DialogAwardBox>(DialogAwardBox::make(layer(), 999, listener));
        return box_.get();
    }
    DialogAwardBox& box() { return *box_.get(); }
    eng::Node* find(const std::string& name) { return PUI::of_find_by_name(box_.get(), name); }
    // The count text of a type's child under a holder of the box.
    std::string count_under(const std::string& holder, const std::string& stem) {
        return PUI::of_get_string(
            PUI::of_find_by_name(PUI::of_find_by_name(find(holder), "node_" + stem), "fnt_count"));
    }
    // Runs frames until the box waits for its closing tap, opening every box on the way.
    void open_every_box() { open_every_box(box()); }
    static void open_every_box(DialogAwardBox& box) {
        // Each round waits 31 frames, one more than the half-second tap lock, so its tap is not
        // ignored as too early. It stops without tapping once the box is ready to close, leaving
        // that tap to the caller. The limit of 40 rounds ends the loop if the box never gets
        // ready.
        for (int guard = 0; guard < 40 && !box.close_ready; ++guard) {
            tk::tick(31);
            if (!box.close_ready) tk::click("button_for_touch");
        }
    }

private:
    eng::Retained<DialogAwardBox> box_;
};

TEST_F(AwardBoxTest, TheLayoutHoldsEveryNamedNodeWithAChildPerType) {
    EXPECT_EQ(missing_nodes(DialogAwardBox::kLayout,
                            {"button_for_touch", "fnt_awardcount", "particle_2", "particle_3",
                             "particle_4", "node_pos_end_par", "node_magic", "node_magic_explain",
                             "node_card_all", "node_box_all", "node_box_end"}),
              std::vector<std::string>{});
    open("coin_big,1");
    std::vector<std::string> holders = {"node_magic_explain", "node_card_all"};
    for (int n = 1; n <= 6; ++n) holders.push_back("node_card_a_" + PF::tostring(n));
    for (int n = 1; n <= 4; ++n) holders.push_back("node_card_b_" + PF::tostring(n));
    for (const std::string& holder : holders) {
        for (AwardBoxType type = 0; type < award_box_rules::kTypes; ++type) {
            // Cards repeat the same child names, so the search starts from the holder and not from
            // the whole box.
            eng::Node* child =
                PUI::of_find_by_name(find(holder), "node_" + award_box_rules::stem(type));
            ASSERT_NE(child, nullptr) << holder << " " << type;
            EXPECT_NE(PUI::of_find_by_name(child, "fnt_count"), nullptr) << holder << " " << type;
        }
    }
}

TEST_F(AwardBoxTest, ItemsBecomeBoxesInTypeOrderAtMostSix) {
    struct Case {
        const char* reward;
        // Lists every accepted type, which can be more than the boxes: the last case has seven
        // types but six boxes.
        std::vector<std::string> opened;  // in the order the boxes open
        int32_t boxes;
    };
    // An item counts only as a known name with exactly one number above zero. So "hammer",
    // "bomb,1,2", "life_one,3", "bomb,-5" and "same,abc" give no box, and empty items between
    // semicolons are passed over.
    const Case cases[] = {
        {"coin_big,100;coin_big,50", {"coin_big"}, 1},
        {"hammer,2;coin_little,30", {"coin_little", "hammer"}, 2},
        {"hammer;bomb,1,2;life_one,3;same,4;;", {"same"}, 1},
        {"HAVE_AWARDcoin_big,30;hammer,1", {"hammer"}, 1},  // the mark is not removed
        {"bomb,-5;same,abc;hammer,07", {"hammer"}, 1},
        {"", {}, 0},
        {"same,1;bomb,1;hammer,1;beforesame,1;beforelineline,1;beforebombbomb,1;coin_big,1",
         {"coin_big", "beforebombbomb", "beforelineline", "beforesame", "hammer", "bomb", "same"},
         6},
    };
    for (const Case& c : cases) {
        open(c.reward);
        EXPECT_EQ(item_names(box().type_list), c.opened) << c.reward;
        EXPECT_EQ(box().box_count, c.boxes) << c.reward;
        // The map has an entry for each type, rewarded or not, which is why later checks can index
        // it by type.
        EXPECT_EQ(box().award_map.size(), 10u) << c.reward;
        EXPECT_EQ(g->pending_string, c.reward);  // left for the opener
        box().of_close_dialog();
    }
    open("coin_big,100;coin_big,50");
    // A repeated item replaces the earlier count: 50, neither 100 nor 150.
    EXPECT_EQ(box().award_map[0].count, 50);
    open("hammer,07");
    // The leading zero does not matter: "07" is read as 7.
    EXPECT_EQ(box().award_map[7].count, 7);
}

TEST_F(AwardBoxTest, CountUpRunsFromTheHoldingBeforeToTheHoldingAfterAndNeverGrants) {
    wallet().pub_money1 = 1250;  // the opener granted the 250 coins already
    open("coin_big,250");
    tk::tick(41);  // the opening ends and opens the first box by itself
    EXPECT_EQ(box().boxes_left, 0);
    // The start is worked out backwards, 1250 held minus 250 awarded, because the grant came
    // before the box.
    EXPECT_EQ(count_under("node_magic_explain", "coinbig"), "1000");
    EXPECT_EQ(count_under("node_card_all", "coinbig"), "*250");
    EXPECT_TRUE(find("particle_3")->visible());

    std::vector<std::string> shown;
    // Records the text whenever it changes. A raise takes 1.0 s / 50 = 0.02 s, longer than a frame
    // of 1/60 s, so one sample a frame misses no value.
    for (int frame = 0; frame < 200; ++frame) {
        tk::tick(1);
        const std::string now = count_under("node_magic_explain", "coinbig");
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    // 50 raises of 5 each, from 1005 to the holding after the reward.
    std::vector<std::string> expected = {"1000"};
    for (int value = 1005; value <= 1250; value += 5) expected.push_back(PF::tostring(value));
    EXPECT_EQ(shown, expected);
    // The wallet is unchanged and the save entry below is still empty: counting up is display
    // only.
    EXPECT_EQ(wallet().pub_money1, 1250);
    EXPECT_EQ(PF::read_string("tilo_magic_save.100"), "");
}

TEST_F(AwardBoxTest, UnlimitedLivesCountUpInHoursFromZero) {
    open("life_unlimited,6");
    tk::tick(41);
    // Hours start from zero instead of from the holding, and the zero is shown without the plus
    // sign that later values carry.
    EXPECT_EQ(count_under("node_magic_explain", "lifeunlimited"), "0h");
    EXPECT_EQ(count_under("node_card_all", "lifeunlimited"), "+6h");
    std::vector<std::string> shown;
    // Six steps span 0.8 s, so 120 frames cover the whole count with time to spare.
    for (int frame = 0; frame < 120; ++frame) {
        tk::tick(1);
        const std::string now = count_under("node_magic_explain", "lifeunlimited");
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0h", "+1h", "+2h", "+3h", "+4h", "+5h", "+6h"}));
}

TEST_F(AwardBoxTest, TapsLessThanHalfASecondApartAreIgnoredWhileBoxesRemain) {
    open("coin_big,10;hammer,2");
    tk::tick(41);
    ASSERT_EQ(box().boxes_left, 1);
    // Also set when the first box opens by itself, so the half second runs from that moment even
    // without a tap.
    const double opened_at = box().last_touch_time;
    auto frames_since = [opened_at] {
        // Rounded because the clock difference is a floating-point sum of frames and may fall
        // slightly short of a whole number.
        return static_cast<int>(std::lround((eng::Clock::now() - opened_at) * 60));
    };
    while (frames_since() < 29) tk::tick(1);
    tk::click("button_for_touch");
    // The ignored tap must not restart the wait, or the tap one frame later would be refused as
    // well.
    EXPECT_EQ(box().boxes_left, 1);
    tk::tick(1);  // 30 frames: half a second
    tk::click("button_for_touch");
    EXPECT_EQ(box().boxes_left, 0);
    EXPECT_TRUE(box().award_map[7].opened);
}

TEST_F(AwardBoxTest, ATapDuringTheOpeningOpensTheFirstBoxAtOnceAndOnlyOnce) {
    open("coin_big,10;hammer,2");
    // Five frames are well inside the opening, which would otherwise open the first box within 41
    // frames.
    tk::tick(5);
    tk::click("button_for_touch");
    EXPECT_EQ(box().boxes_left, 1);
    EXPECT_TRUE(box().award_map[0].opened);
    // Runs past the point where the uncut opening would have ended.
    tk::tick(60);
    EXPECT_EQ(box().boxes_left, 1);  // the cut opening does not open the next box
    EXPECT_FALSE(find("particle_3")->visible());
}

TEST_F(AwardBoxTest, TheEndShowsOneCardPerTypeThenTheNextTapCloses) {
    open("coin_big,10;hammer,2");
    tk::tick(41);
    // The first box is open by now; 31 frames clear the tap lock so that the next tap opens the
    // second.
    tk::tick(31);
    tk::click("button_for_touch");
    tk::tick(31);
    tk::click("button_for_touch");  // no box left: the end starts
    // Taps are off during the end sequence, so an impatient one cannot close the box before its
    // cards are shown.
    EXPECT_FALSE(box().touch_enabled);
    EXPECT_TRUE(find("node_box_end")->visible());
    EXPECT_FALSE(find("node_box_all")->visible());
    EXPECT_FALSE(find("node_magic")->visible());
    EXPECT_EQ(box().card_names, (std::vector<std::string>{"node_card_b_2", "node_card_b_3"}));

    // 50 + 2 x 6 + 6 = 68 frames, so 70 are enough for two cards.
    tk::tick(70);  // the end box's 50 frames, then one card every 0.1 s and one interval more
    EXPECT_TRUE(box().close_ready);
    EXPECT_TRUE(box().touch_enabled);
    eng::Node* first = PUI::of_find_by_name(find("node_box_end"), "node_card_b_2");
    eng::Node* second = PUI::of_find_by_name(find("node_box_end"), "node_card_b_3");
    // Each card holds a child for every type, and only the one for its own reward is shown.
    EXPECT_TRUE(PUI::of_find_by_name(first, "node_coinbig")->visible());
    EXPECT_FALSE(PUI::of_find_by_name(first, "node_hammer")->visible());
    EXPECT_EQ(PUI::of_get_string(
                  PUI::of_find_by_name(PUI::of_find_by_name(first, "node_coinbig"), "fnt_count")),
              "*10");
    EXPECT_TRUE(PUI::of_find_by_name(second, "node_hammer")->visible());
    EXPECT_EQ(PUI::of_get_string(
                  PUI::of_find_by_name(PUI::of_find_by_name(second, "node_hammer"), "fnt_count")),
              "*2");
    EXPECT_EQ(sounds("music/sound_awardbox_end.mp3"), 1);
    // One sound for each of the two cards, while the end sound plays once for the whole sequence.
    EXPECT_EQ(sounds("music/sound_awardbox_oneshow.mp3"), 2);

    tk::click("button_for_touch");  // no listener: it closes itself, at once
    EXPECT_FALSE(box().running());
    // A box that closes itself also has to give back its place in the count of open dialogs.
    EXPECT_EQ(g->open_dialog_count, 0);
}

TEST_F(AwardBoxTest, SevenTypesShowSixBoxesAndSixCards) {
    // The string names "same" first, but boxes follow the type order, in which it comes last and
    // is the one left out.
    open("same,1;bomb,1;hammer,1;beforesame,1;beforelineline,1;beforebombbomb,1;coin_big,1");
    open_every_box();
    ASSERT_TRUE(box().close_ready);
    const char* const shown[] = {"coinbig",    "beforebombbomb", "beforelineline",
                                 "beforesame", "hammer",         "bomb"};
    for (int n = 1; n <= 6; ++n) {
        eng::Node* card =
            PUI::of_find_by_name(find("node_box_end"), "node_card_a_" + PF::tostring(n));
        EXPECT_TRUE(PUI::of_find_by_name(card, std::string("node_") + shown[n - 1])->visible())
            << n;
        EXPECT_FALSE(PUI::of_find_by_name(card, "node_same")->visible()) << n;
    }
}

TEST_F(AwardBoxTest, AnEmptyRewardEndsAtOnceAndWaitsForTheClosingTap) {
    open("");
    tk::tick(41);
    // With nothing to open, the end starts straight after the opening and turns taps off without
    // any tap having been made.
    EXPECT_FALSE(box().touch_enabled);
    // With no cards, the 50 frames and one interval of 6 make 56, within these 60.
    tk::tick(60);
    EXPECT_TRUE(box().close_ready);
    EXPECT_TRUE(box().card_names.empty());
}

// Amounts and holdings beyond 32 bits are kept at the largest 32-bit value, never wrapped into a
// negative number that would hide the box.
TEST_F(AwardBoxTest, CountsAndHoldingsBeyondThirtyTwoBitsAreClamped) {
    // Larger than the 32-bit maximum of 2147483647.
    wallet().pub_money1 = 3000000000L;
    open("coin_big,500;hammer,99999999999");
    EXPECT_EQ(box().box_count, 2);
    // The count is subtracted before the limit is applied: 3000000000 - 500 is still too large and
    // becomes the maximum. Limiting first would give the maximum less 500.
    EXPECT_EQ(box().award_map[0].start_value, kMax32);
    EXPECT_EQ(box().award_map[7].count, kMax32);
    // Here the already limited count is taken from a holding of one hammer, giving -2147483646. A
    // start below zero is kept as it is and still fits in 32 bits.
    EXPECT_EQ(box().award_map[7].start_value, 1 - kMax32);
}

TEST_F(AwardBoxTest, EachFactoryEndsTheBoxItsOwnWay) {
    // make with a listener: 24 with the box as sender, which the listener closes.
    tk::ClosingOwner owner;
    open("coin_big,10", &owner);
    open_every_box();
    tk::click("button_for_touch");
    ASSERT_EQ(owner.received.size(), 1u);
    // The sender lets the listener know which dialog to close, and its closing is what stops the
    // box here.
    EXPECT_EQ(owner.received[0].first, &box());
    EXPECT_EQ(owner.received[0].second, DialogAction::kAwardBoxClosed);
    EXPECT_FALSE(box().running());

    // make_with_callback: the callback, then the box goes.
    int calls = 0;
    g->pending_string = "coin_big,10";
    // The box leaves the stage after its callback, so this reference is needed to ask it about
    // running() afterwards.
    eng::Retained<DialogAwardBox> removing(
        DialogAwardBox::make_with_callback(layer(), 999, [&calls] { ++calls; }));
    ASSERT_TRUE(removing);
    EXPECT_EQ(removing->local_z_order(), 999);
    open_every_box(*removing.get());
    tk::click("button_for_touch");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(removing->running());

    // make_callback: only the callback; the box stays for its owner to remove.
    eng::Retained<DialogAwardBox> plain(
        DialogAwardBox::make_callback(layer(), 999, [&calls] { ++calls; }));
    ASSERT_TRUE(plain);
    open_every_box(*plain.get());
    tk::click("button_for_touch");
    // The counter is shared with the previous box, so 2 means one call from each.
    EXPECT_EQ(calls, 2);
    // Nothing removes this box after its callback, so its touch button stays on the stage for
    // whatever might be tested after it.
    EXPECT_TRUE(plain->running());
}

}  // namespace
