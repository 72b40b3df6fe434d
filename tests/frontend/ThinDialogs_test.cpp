// The dialogs that for now only show their layout: which button ends each and what it reports.

#include "frontend/DialogAskPlayerGetMoreAward.h"
#include "frontend/DialogBuyLife.h"
#include "frontend/DialogRate.h"
#include "frontend/DialogSevenDayGift.h"

#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"
#include "support/DialogOwner.h"
#include "testkit/Stage.h"

#include <functional>
#include <string>

namespace {

class ThinDialogsTest : public tk::DialogStage {};

TEST_F(ThinDialogsTest, EachEndsByItsButtonWithItsReport) {
    struct Case {
        const char* name;
        std::function<DialogPub*(eng::Node*, DialogListener*)> make;
        const char* button;
        bool reports;  // with a listener, it reports (with itself as sender)
        DialogAction action;
    } cases[] = {
        {"lives",
         [](eng::Node* p, DialogListener* l) {
             return DialogPub::make_dialog<DialogBuyLife>(p, 999, l);
         },
         "button_close", false, DialogAction::kPlay},
        {"extra award",
         [](eng::Node* p, DialogListener* l) {
             return DialogPub::make_dialog<DialogAskPlayerGetMoreAward>(p, 999, l);
         },
         "button_close", false, DialogAction::kPlay},
        {"rating",
         [](eng::Node* p, DialogListener* l) {
             return DialogPub::make_dialog<DialogRate>(p, 999, l);
         },
         "button_close", false, DialogAction::kPlay},
        {"rating liked",
         [](eng::Node* p, DialogListener* l) {
             return DialogPub::make_dialog<DialogRate>(p, 999, l);
         },
         "button_like_it", false, DialogAction::kPlay},
        {"seven-day gift",
         [](eng::Node* p, DialogListener* l) {
             return DialogPub::make_dialog<DialogSevenDayGift>(p, 999, l);
         },
         "button_close", true, DialogAction::kSevenDayGiftClosed},
    };
    for (const Case& c : cases) {
        tk::DialogOwner owner;
        DialogPub* dialog = c.make(layer(), &owner);
        ASSERT_NE(dialog, nullptr) << c.name;
        ASSERT_NE(dialog->root, nullptr) << c.name;
        ASSERT_TRUE(click_in(dialog, c.button)) << c.name;
        EXPECT_TRUE(dialog->closing()) << c.name;
        if (c.reports) {
            ASSERT_EQ(owner.received.size(), 1u) << c.name;
            EXPECT_EQ(owner.received[0].first, dialog) << c.name;
            EXPECT_EQ(owner.received[0].second, c.action) << c.name;
        } else {
            EXPECT_TRUE(owner.received.empty()) << c.name;
        }
    }
}

TEST_F(ThinDialogsTest, TheRatingOpensThePlatformPageAndNoSevenDayGiftIsDue) {
    plat::FakeOrvelPub platform;
    platform.install();
    DialogRate* rate = DialogPub::make_dialog<DialogRate>(layer(), 999, nullptr);
    rate->on_like_it();
    EXPECT_EQ(plat::Registry::count("of_rate"), 1u);
    EXPECT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 0);
}

}  // namespace
