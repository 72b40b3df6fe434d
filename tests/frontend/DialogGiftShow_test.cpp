// The gift display: what it grants and shows from the pending string, and its late close.

#include "frontend/DialogGiftShow.h"

#include "engine/BitmapText.h"
#include "foundation/PUI.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "support/DialogOwner.h"
#include "testkit/Stage.h"

#include <string>

namespace {

class DialogGiftShowTest : public tk::DialogStage {
protected:
    DialogGiftShow* open(const std::string& pending, DialogListener* listener) {
        manager().pending_string = pending;
        return DialogPub::make_dialog<DialogGiftShow>(layer(), 999, listener);
    }
    std::string slot_text(DialogGiftShow* show, int i) {
        eng::Node* slot = PUI::of_find_by_name(show, "node_gift" + std::to_string(i));
        if (slot == nullptr || !slot->visible()) return "(hidden)";
        auto* label = dynamic_cast<eng::BitmapText*>(PUI::of_find_by_name(slot, "label_count"));
        return label != nullptr ? label->string() : "(no label)";
    }
};

TEST_F(DialogGiftShowTest, GrantsUnlessMarkedAndShowsAtMostTenGifts) {
    struct Case {
        std::string pending;
        long coins_added;
        std::vector<std::string> slots;
    } cases[] = {
        {"HAVE_AWARDcoin_big,30", 0, {"X30", "(hidden)"}},
        {"coin_big,30", 30, {"X30", "(hidden)"}},
        {"life_unlimited,2;coin_normal,030", 30, {"X2h", "X030", "(hidden)"}},
        {"HAVE_AWAR", 0, {"(hidden)"}},
        {";coin_big;hammer,1,2;bomb,1", 0, {"X1", "(hidden)"}},
        {"coin_big,1;coin_big,1;coin_big,1;coin_big,1;coin_big,1;coin_big,1;coin_big,1;coin_big,1;"
         "coin_big,1;coin_big,1;coin_big,1;coin_big,1",
         12,
         {"X1", "X1", "X1", "X1", "X1", "X1", "X1", "X1", "X1", "X1"}},
    };
    for (const Case& c : cases) {
        const long before = manager().magic->pub_money1;
        DialogGiftShow* show = open(c.pending, nullptr);
        ASSERT_NE(show, nullptr) << c.pending;
        EXPECT_EQ(manager().pending_string, "") << c.pending;
        EXPECT_EQ(manager().magic->pub_money1 - before, c.coins_added) << c.pending;
        for (size_t i = 0; i < c.slots.size(); ++i)
            EXPECT_EQ(slot_text(show, static_cast<int>(i)), c.slots[i])
                << c.pending << " slot " << i;
        show->remove_from_parent();
    }
}

TEST_F(DialogGiftShowTest, ItsCloseEndsLateAndIsReportedOnce) {
    tk::DialogOwner owner;
    DialogGiftShow* show = open("HAVE_AWARDcoin_big,30", &owner);
    show->on_button_close();
    show->on_button_close();
    tk::tick(47);
    EXPECT_TRUE(owner.received.empty());
    tk::tick(2);
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, show);
    EXPECT_EQ(owner.received[0].second, DialogAction::kGiftClosed);
    tk::tick(60);
    EXPECT_EQ(owner.received.size(), 1u);

    eng::Retained<DialogGiftShow> alone(open("HAVE_AWARDcoin_big,30", nullptr));
    ASSERT_TRUE(click_in(alone.get(), "button_close"));
    tk::tick(49);
    EXPECT_EQ(alone->Node::parent(), nullptr) << "without a listener it closes itself";
}

}  // namespace
