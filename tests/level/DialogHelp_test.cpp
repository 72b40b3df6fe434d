/*
 * Checks a help dialog of eleven pages: turning stops at both ends, and the exit reports and
 * closes. The fixture retains the dialog, so its state can still be read after it has closed.
 */
#include "level/DialogHelp.h"

#include "engine/Widget.h"
#include "foundation/PUI.h"
#include "frontend/ShopFixture.h"

#include <string>
#include <vector>

namespace {

class HelpTest : public tk::ShopFixture {
protected:
    DialogHelp* open(DialogListener* listener = nullptr) {
        dialog_ = eng::Retained<DialogHelp>(DialogHelp::make(layer(), 999, listener));
        return dialog_.get();
    }
    DialogHelp& dialog() { return *dialog_.get(); }
    bool enabled(const std::string& name) {
        return dynamic_cast<eng::Widget*>(PUI::of_find_by_name(dialog_.get(), name))->enabled();
    }
    // Gives the index of the visible page, -1 for none and -2 for more than one, so comparing with
    // an index also proves that no other page shows.
    int shown_page() {
        int shown = -1;
        for (size_t i = 0; i < dialog().pages.size(); ++i)
            if (dialog().pages[i]->visible()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }

private:
    eng::Retained<DialogHelp> dialog_;
};

TEST_F(HelpTest, ThePagesTurnWithinTheirEnds) {
    open();
    ASSERT_EQ(dialog().pages.size(), 11u);
    for (eng::Node* page : dialog().pages) ASSERT_NE(page, nullptr);
    EXPECT_EQ(shown_page(), 0);
    EXPECT_FALSE(enabled("button_prev"));
    EXPECT_TRUE(enabled("button_next"));
    // Ten steps reach the last page, index 10, and the other two must change nothing.
    for (int i = 0; i < 12; ++i) dialog().on_next();  // past the end: kept on the last page
    EXPECT_EQ(dialog().page_index, 10);
    EXPECT_EQ(shown_page(), 10);
    EXPECT_FALSE(enabled("button_next"));
    EXPECT_TRUE(enabled("button_prev"));
    tk::tick(50);
    ASSERT_TRUE(tk::click("button_prev"));
    EXPECT_EQ(shown_page(), 9);
}

// With a null sender the owner has nothing to close, so the dialog must close itself.
TEST_F(HelpTest, TheExitReportsTwentyEightWithoutSenderAndCloses) {
    tk::ClosingOwner owner;
    open(&owner);
    tk::tick(50);
    ASSERT_TRUE(tk::click("button_close"));
    ASSERT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kListClosed});
    EXPECT_EQ(owner.received[0].first, nullptr);
    EXPECT_TRUE(dialog().closing());
}

}  // namespace
