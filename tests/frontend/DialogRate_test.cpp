/*
 * Opens the rating dialog, clicks its buttons or calls its handler, and reads the outcome back
 * from the saved preferences, the recorded platform calls and the listener. The fixture makes the
 * dialog on its layer, holds it and runs 90 ticks before a test acts on it. Agreeing saves the
 * answer and asks for the rating page, while closing does neither.
 */
#include "frontend/DialogRate.h"

#include "foundation/PF.h"
#include "frontend/ShopFixture.h"

#include <string>
#include <vector>

namespace {

class RateTest : public tk::ShopFixture {
protected:
    DialogRate* open(DialogListener* listener) {
        // The retained handle keeps the dialog readable after it has left its parent, which the
        // checks after a close rely on.
        dialog_ = eng::Retained<DialogRate>(DialogRate::make(layer(), 999, listener));
        tk::tick(90);
        return dialog_.get();
    }
    DialogRate& dialog() { return *dialog_.get(); }

private:
    eng::Retained<DialogRate> dialog_;
};

TEST_F(RateTest, TheLayoutHoldsBothButtonsAndItsClosingFrames) {
    EXPECT_EQ(missing_nodes(DialogRate::kLayout, {"button_close", "button_like_it"}),
              std::vector<std::string>{});
    open(nullptr);
    EXPECT_EQ(dialog().root->name(), "dialog_rate");
    EXPECT_EQ(dialog().csb_name, DialogRate::kLayout);
    EXPECT_EQ(dialog().close_start_frame, 100);
    EXPECT_EQ(dialog().close_end_frame, -1);
}

TEST_F(RateTest, AgreeingIsRecordedAndAsksForTheRatingPage) {
    tk::ClosingOwner owner;
    open(&owner);
    ASSERT_TRUE(tk::click("button_like_it"));
    EXPECT_EQ(PF::read_string(DialogRate::kAgreedKey), "true");
    EXPECT_EQ(plat::Registry::calls_of("of_rate").size(), 1u);
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, nullptr);  // the dialog closes itself
    EXPECT_EQ(owner.received[0].second, DialogAction::kRateClosed);
    EXPECT_TRUE(dialog().closing());
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), 1);
}

TEST_F(RateTest, ClosingWithoutAgreeingRecordsNothingAndTellsNoOneWithoutAListener) {
    open(nullptr);
    ASSERT_TRUE(tk::click("button_close"));
    EXPECT_EQ(PF::read_string(DialogRate::kAgreedKey), "");
    EXPECT_TRUE(plat::Registry::calls_of("of_rate").empty());
    EXPECT_TRUE(dialog().closing());
    // closing() turns true at the click, but the dialog leaves its parent during later ticks, so
    // the parent is checked after these.
    tk::tick(40);
    EXPECT_EQ(dialog().Node::parent(), nullptr);
}

TEST_F(RateTest, WithoutThePlatformsRatingPageTheAgreementStillStands) {
    platform.remove("of_rate");
    open(nullptr);
    // Calls the handler directly, so the saved answer and the close are shown not to depend on the
    // platform method removed above.
    dialog().on_email();
    EXPECT_EQ(PF::read_string(DialogRate::kAgreedKey), "true");
    EXPECT_TRUE(dialog().closing());
}

}  // namespace
