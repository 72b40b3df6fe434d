// The dialogs that close by their close button without a report.

#include "frontend/DialogBuyLife.h"

#include "support/DialogOwner.h"
#include "testkit/Stage.h"

#include <functional>
#include <string>

namespace {

class ThinDialogsTest : public tk::DialogStage {};

// Each case opens a dialog with a listener, clicks its button and expects it to be closing. The
// lives dialog must stay silent even though it was given a listener.
TEST_F(ThinDialogsTest, EachEndsByItsButtonWithItsReport) {
    struct Case {
        const char* name;
        std::function<DialogPub*(eng::Node*, DialogListener*)> make;
        const char* button;
        bool reports;  // with a listener, it reports (with itself as sender)
        // Read only when reports is true, so the value in a silent case has no effect.
        DialogAction action;
    } cases[] = {
        {"lives",
         [](eng::Node* p, DialogListener* l) {
             return DialogPub::make_dialog<DialogBuyLife>(p, 999, l);
         },
         "button_close", false, DialogAction::kPlay},
    };
    for (const Case& c : cases) {
        // A new owner for each case, so received starts empty and holds no reports from an earlier
        // one.
        tk::DialogOwner owner;
        DialogPub* dialog = c.make(layer(), &owner);
        ASSERT_NE(dialog, nullptr) << c.name;
        // Clicking needs the loaded layout, so a missing root stops the test here.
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

}  // namespace
