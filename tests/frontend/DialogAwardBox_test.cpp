// The award box: it reads the reward without changing the wallet or the pending string, and ends
// by its callback or its report.

#include "frontend/DialogAwardBox.h"

#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "support/DialogOwner.h"
#include "testkit/Stage.h"

namespace {

class DialogAwardBoxTest : public tk::DialogStage {};

TEST_F(DialogAwardBoxTest, EndsByItsCallbackOrItsReport) {
    manager().pending_string = "HAVE_AWARDcoin_big,30";
    const long coins = manager().magic->pub_money1;
    int removing = 0;
    DialogAwardBox* box = DialogAwardBox::make_with_callback(layer(), 999, [&] { ++removing; });
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->award_text, "HAVE_AWARDcoin_big,30");
    EXPECT_EQ(manager().pending_string, "HAVE_AWARDcoin_big,30");
    EXPECT_EQ(manager().magic->pub_money1, coins);
    ASSERT_TRUE(click_in(box, "button_for_touch"));
    box->on_touch();
    EXPECT_EQ(removing, 1);
    EXPECT_TRUE(box->closing());

    int plain = 0;
    DialogAwardBox* stays = DialogAwardBox::make_callback(layer(), 999, [&] { ++plain; });
    ASSERT_TRUE(click_in(stays, "button_for_touch"));
    EXPECT_EQ(plain, 1);
    EXPECT_FALSE(stays->closing());
    EXPECT_EQ(stays->Node::parent(), layer());

    tk::DialogOwner owner;
    DialogAwardBox* reported = DialogAwardBox::make(layer(), 999, &owner);
    ASSERT_TRUE(click_in(reported, "button_for_touch"));
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, reported);
    EXPECT_EQ(owner.received[0].second, DialogAction::kAwardBoxClosed);
}

}  // namespace
