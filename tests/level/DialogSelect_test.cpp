// The pre-level dialog: play sent once and only with a life (or unlimited lives), the video
// start with or without its gift, the booster taps, the fail hint, and the target groups.

#include "level/DialogSelect.h"

#include "board/TiloTarget.h"
#include "engine/Layer.h"
#include "events/TiloTreasure.h"
#include "foundation/PUI.h"
#include "frontend/DialogBuyLife.h"
#include "frontend/DialogBuyMagic.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"
#include "platform/Drive.h"
#include "support/DialogOwner.h"
#include "support/LevelStage.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Opens the dialog on a bare layer of level 6, with a recording owner in place of the level scene.
// The lives, boosters, targets and fail count it shows are read from the shared game state, so
// tests change that state and then open a dialog.
class DialogSelectTest : public tk::LevelStage {
protected:
    void SetUp() override {
        LevelStage::SetUp();
        ASSERT_TRUE(start_level(6));
        layer_ = eng::Layer::create();
        scene()->add_child(layer_);
    }
    // Does not set last_dialog. A test has to store the result there before it calls count_open(),
    // which reads that pointer unchecked.
    DialogSelect* open() {
        DialogSelect* dialog = DialogSelect::make(layer_, 900, &owner);
        plat::tick(1);
        return dialog;
    }
    // Drops the senders and keeps the actions in the order they came.
    std::vector<DialogAction> sent() const {
        std::vector<DialogAction> actions;
        for (const auto& r : owner.received) actions.push_back(r.second);
        return actions;
    }
    template <class D>
    int count_open() const {
        // Looks at the direct children of last_dialog, so a dialog opened deeper down or on
        // another parent is not counted. The comparison adds 1 for a child of type D and 0 for
        // others.
        int n = 0;
        for (eng::Node* child : last_dialog->children()) n += dynamic_cast<D*>(child) != nullptr;
        return n;
    }
    // Dereferences the lookup directly, so the name must be one that the booster list knows.
    TiloMagicOneCsb& booster(const char* name) { return *g->magic->of_get_magic(name); }
    eng::Layer* layer_ = nullptr;
    DialogSelect* last_dialog = nullptr;
    tk::DialogOwner owner;
};

TEST_F(DialogSelectTest, PlayIsSentOnceAndOnlyWithALifeOrUnlimitedLives) {
    struct Case {
        const char* what;
        long lives;
        bool unlimited;
        size_t sent;
        // Purchase dialogs per tap, not in total: the check below doubles it for the two taps.
        int life_dialogs;
    } cases[] = {{"a life", 1, false, 1, 0},
                 {"no life, unlimited period", 0, true, 1, 0},
                 {"no life", 0, false, 0, 1}};
    for (const Case& c : cases) {
        owner.received.clear();
        g->magic->pub_life = c.lives;
        g->magic->life_free_second = c.unlimited ? 2000000000L : 0;
        g->magic->last_life_second = 2000000000L;  // no refill comes due during the test
        last_dialog = open();
        last_dialog->on_play();
        // With a life or an unlimited period the first tap has already sent play, so this one must
        // add nothing. Without either, nothing was sent and the second tap opens a purchase dialog
        // again, which makes two.
        last_dialog->on_play();  // a quick second tap
        EXPECT_EQ(sent().size(), c.sent) << c.what;
        if (c.sent == 1) {
            // The guard keeps the index away from an empty list in the case without a life.
            EXPECT_EQ(sent()[0], DialogAction::kPlay) << c.what;
        }
        EXPECT_EQ(count_open<DialogBuyLife>(), c.life_dialogs * 2) << c.what << ": one per tap";
    }
}

TEST_F(DialogSelectTest, TheVideoStartsTheAttemptWithItsGiftOnlyWhenWatched) {
    struct Case {
        // The value video_state takes when the video ends. 2 earns the gift, while 3 and 0 leave
        // start_gift empty; the attempt starts in all three cases.
        int64_t outcome;
        const char* gift;
    } cases[] = {{2, "start_gift_one"}, {3, ""}, {0, ""}};
    for (const Case& c : cases) {
        owner.received.clear();
        g->start_gift.clear();
        last_dialog = open();
        // Set before the wait begins, because 0 is itself an outcome: left at 0, the wait could
        // end without a video having played.
        g->magic->video_state = 1;
        last_dialog->on_video_waiting();
        plat::tick(30);
        EXPECT_TRUE(owner.received.empty()) << "still playing";
        g->magic->video_state = c.outcome;
        // Seven frames, a little over a tenth of a second, is the time the dialog has to notice
        // the outcome and send its one action.
        plat::tick(7);
        ASSERT_EQ(sent().size(), 1u) << c.outcome;
        EXPECT_EQ(g->start_gift, c.gift) << c.outcome;
        // The dialog puts the state back to 0 after using it, so the outcome of this video is not
        // left over for a later wait.
        EXPECT_EQ(g->magic->video_state, 0);
    }
}

TEST_F(DialogSelectTest, ABoosterTapSelectsDeselectsOrOpensItsPurchase) {
    last_dialog = open();
    booster("beforesame").own_count = 2;
    last_dialog->on_magic("beforesame");
    EXPECT_TRUE(booster("beforesame").selected);
    last_dialog->on_magic("beforesame");
    EXPECT_FALSE(booster("beforesame").selected);

    // Nothing owned but one free piece: the two counts are separate, and either is enough to
    // select the booster.
    booster("beforebombbomb").own_count = 0;
    booster("beforebombbomb").free_count = 1;
    last_dialog->on_magic("beforebombbomb");
    EXPECT_TRUE(booster("beforebombbomb").selected) << "a free piece needs no purchase";
    EXPECT_EQ(count_open<DialogBuyMagic>(), 0);

    booster("beforelineline").own_count = 0;
    last_dialog->on_magic("beforelineline");
    EXPECT_FALSE(booster("beforelineline").selected);
    // The name of the tapped booster is left in the shared state, and a purchase dialog opens in
    // place of a selection.
    EXPECT_EQ(g->pending_string, "beforelineline");
    EXPECT_EQ(count_open<DialogBuyMagic>(), 1);
    EXPECT_TRUE(booster("beforebombbomb").selected) << "selections are independent";
    EXPECT_TRUE(owner.received.empty()) << "the dialog spends and sends nothing";

    // Two pieces are still owned and the booster was deselected above, so a tap would select it if
    // the level offered it. The flag alone holds it back.
    booster("beforesame").select_enabled = false;
    last_dialog->on_magic("beforesame");
    EXPECT_FALSE(booster("beforesame").selected) << "a booster the level does not offer";
}

TEST_F(DialogSelectTest, TheBoosterButtonsAreForgottenWhenTheDialogGoes) {
    last_dialog = open();
    EXPECT_NE(booster("beforesame").button, nullptr);
    // The booster objects live in g->magic and outlast the dialog, while the button goes with it.
    // A pointer that was not cleared would dangle and be used by the next redraw.
    last_dialog->remove_from_parent(true);
    plat::tick(1);
    EXPECT_EQ(booster("beforesame").button, nullptr);
    booster("beforesame").of_set_gaming_state();  // nothing to draw, nothing touched
}

TEST_F(DialogSelectTest, TheFailHintComesEveryThirdFailOncePerDialog) {
    // Multiples of three are due, except 0: a level not failed yet gives no hint although 0
    // divides by three.
    for (int f : {0, 1, 2, 3, 4, 5, 6, 7, 9})
        EXPECT_EQ(DialogSelect::is_hint_due(f), f == 3 || f == 6 || f == 9) << f;
    g->fail_count = 6;
    last_dialog = open();
    EXPECT_TRUE(last_dialog->hint_shown);
    g->fail_count = 4;
    last_dialog = open();
    EXPECT_FALSE(last_dialog->hint_shown);
    // This action makes the dialog look at the fail count again. At 4 fails that changes nothing.
    last_dialog->doDialogAction(nullptr, DialogAction::kBoosterShopClosed);
    EXPECT_FALSE(last_dialog->hint_shown);
    // The count changes while the dialog is open, so the hint that follows can come from handling
    // the action and not from the opening.
    g->fail_count = 3;
    last_dialog->doDialogAction(nullptr, DialogAction::kBoosterShopClosed);
    EXPECT_TRUE(last_dialog->hint_shown) << "the second form, on an outcome of an opened dialog";
}

TEST_F(DialogSelectTest, TheTargetGroupFollowsTheCountAndHidesUnusedSlots) {
    struct Case {
        size_t targets;
        const char* group;
        // Lists the slots to check in the chosen group. The four-target group has five slots: 4
        // targets leave the last hidden, 6 targets fill all five and the sixth is not shown, and
        // no targets at all still pick this group, with its slots hidden.
        std::vector<bool> slots;  // slots 0..4 shown
    } cases[] = {{0, "node_four_targets", {false, false, false, false, false}},
                 {1, "node_one_targets", {true}},
                 {3, "node_three_targets", {true, true, true}},
                 {4, "node_four_targets", {true, true, true, true, false}},
                 {6, "node_four_targets", {true, true, true, true, true}}};
    // The targets hold a pointer to this value, so it lives outside the loop and outlasts the
    // dialogs that read it. Their labels print it as "7".
    std::int64_t goal = 7;
    for (const Case& c : cases) {
        g->target->target_list.clear();
        for (size_t i = 0; i < c.targets; ++i) {
            auto target = std::make_unique<TiloTargetSingle>();
            target->icon = i == 0 ? "jelly1.png" : "target_bear.png";
            target->goal = &goal;
            g->target->target_list.push_back(std::move(target));
        }
        last_dialog = open();
        for (const char* name :
             {"node_one_targets", "node_two_targets", "node_three_targets", "node_four_targets"})
            EXPECT_EQ(last_dialog->find(name)->visible(), std::string(name) == c.group)
                << c.targets << " " << name;
        eng::Node* group = last_dialog->find(c.group);
        for (size_t k = 0; k < c.slots.size(); ++k) {
            // The groups use the same slot names, so the search starts at the chosen group; from
            // the dialog it could find a slot of a hidden one.
            eng::Node* slot = PUI::of_find_by_name(group, "sp_target_single_" + std::to_string(k));
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->visible(), c.slots[k]) << c.targets << " slot " << k;
            if (c.slots[k]) {
                EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(slot, "label_real")), "7");
            }
        }
    }
    EXPECT_FLOAT_EQ(of_target_icon_scale("jelly1.png"), 0.318f);
    EXPECT_FLOAT_EQ(of_target_icon_scale("target_bear.png"), 0.4f);
}

TEST_F(DialogSelectTest, TheTreasureButtonAndChestFollowTheTier) {
    last_dialog = open();
    EXPECT_FALSE(last_dialog->find("button_treasure_map")->visible());
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(last_dialog->find("sp_treasure_box" + std::to_string(i))->visible());
    g->treasure->of_start_treasure();
    // Three wins in a row make tier 2, so a newly opened dialog shows the second chest alone, next
    // to the map button.
    g->treasure->level_succ_continue_count = 3;
    last_dialog = open();
    EXPECT_TRUE(last_dialog->find("button_treasure_map")->visible());
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(last_dialog->find("sp_treasure_box" + std::to_string(i))->visible(), i == 2);
}

}  // namespace
