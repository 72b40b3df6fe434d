/*
 * Checks that the thanks dialog saves its present at the tap, then plays its effects and reports
 * to its listener before it leaves. The tests step through that timeline in ticks of about a
 * sixtieth of a second, reading the wallet, the dialog's children and the owner between steps.
 * Closing without the tap reports a different action.
 */
#include "frontend/DialogThanks.h"

#include "engine/ParticleSystem.h"
#include "engine/SkeletonNode.h"
#include "engine/Widget.h"
#include "foundation/PUI.h"
#include "frontend/ShopFixture.h"
#include "manager/TiloMagicOneCsb.h"

#include <string>
#include <vector>

namespace {

class ThanksTest : public tk::ShopFixture {
protected:
    DialogThanks* open(DialogListener* listener = nullptr) {
        dialog_ = eng::Retained<DialogThanks>(DialogThanks::make(layer(), 999, listener));
        return dialog_.get();
    }
    DialogThanks& dialog() { return *dialog_.get(); }
    template <class T>
    int children_of_kind() {
        // Counts direct children of one type, which is how the tests see an effect node being
        // added.
        int n = 0;
        for (eng::Node* child : dialog_.get()->children()) n += dynamic_cast<T*>(child) ? 1 : 0;
        return n;
    }

private:
    eng::Retained<DialogThanks> dialog_;
};

TEST_F(ThanksTest, TheLayoutHoldsTheNamedNodes) {
    EXPECT_EQ(missing_nodes(DialogThanks::kLayout, {"button_get_it", "panel_pub1"}),
              std::vector<std::string>{});
}

TEST_F(ThanksTest, TheTapSavesThePresentPlaysTheEffectsAndReportsFifteenAfterThreePointNine) {
    const long hammers = wallet().of_get_own_count("hammer");
    const long colour_bombs = wallet().of_get_own_count("same");
    tk::ClosingOwner owner;
    open(&owner);
    tk::tick(45);
    ASSERT_TRUE(tk::click("button_get_it"));
    // Saved at the tap, before any effect.
    wallet().of_get_magic("hammer")->own_count = 0;
    // The hammer count in memory was just set to 0, so a reloaded value of one more than at the
    // start can only have come from the save.
    wallet().of_load();
    EXPECT_EQ(wallet().of_get_own_count("hammer"), hammers + 1);
    EXPECT_EQ(wallet().of_get_own_count("same"), colour_bombs + 1);

    EXPECT_FALSE(tk::click("button_get_it"));  // every button is off: no second present
    EXPECT_FALSE(
        dynamic_cast<eng::Widget*>(PUI::of_find_by_name(&dialog(), "button_get_it"))->enabled());
    EXPECT_FALSE(PUI::of_find_by_name(&dialog(), "panel_pub1")->visible());
    EXPECT_EQ(children_of_kind<eng::SkeletonNode>(), 1);
    EXPECT_EQ(sounds("music/sound_award.mp3"), 1);
    EXPECT_EQ(children_of_kind<eng::ParticleSystem>(), 0);
    tk::tick(31);  // 0.5 s
    EXPECT_EQ(children_of_kind<eng::ParticleSystem>(), 1);

    // With the 31 ticks before, this makes 231, about 3.85 s, just short of the report. Six more
    // make 237, about 3.95 s, just past it.
    tk::tick(200);
    EXPECT_TRUE(owner.received.empty());
    tk::tick(6);  // 3.9 s after the tap
    ASSERT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kThanksTaken});
    EXPECT_EQ(owner.received[0].first, nullptr);
    // The owner is told first and the dialog stops running within the next tick, so the two are
    // checked apart.
    tk::tick(1);
    EXPECT_FALSE(dialog().running());
    EXPECT_EQ(g->open_dialog_count, 0);
}

TEST_F(ThanksTest, WithoutAListenerItClosesSilentlyAndItsCloseReportsSixteen) {
    open();
    ASSERT_TRUE(tk::click("button_get_it"));
    // 240 ticks are about 4 s, enough to pass the moment of the report with no listener to receive
    // it.
    tk::tick(240);
    EXPECT_FALSE(dialog().running());

    tk::ClosingOwner owner;
    open(&owner);
    dialog().on_close();
    ASSERT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kThanksClosed});
    EXPECT_EQ(owner.received[0].first, nullptr);
    EXPECT_TRUE(dialog().closing());
}

}  // namespace
