/*
 * Switches the keyboard state of a view installed in the director and checks the open flag, the
 * view's own request list and the journal's "keyboard" texts against each other.
 */
#include "engine/View.h"

#include "engine/Director.h"
#include "engine/Journal.h"
#include "testkit/TestKit.h"

#include <string>
#include <vector>

namespace {

class ViewTest : public tk::Fresh {};

TEST_F(ViewTest, EveryKeyboardRequestIsKeptAndJournaledEvenWhenNothingChanges) {
    eng::Director::instance()->set_view(eng::View::create("tilo"));
    eng::View* view = eng::Director::instance()->view();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ime_keyboard_open());
    view->set_ime_keyboard_state(true);
    EXPECT_TRUE(view->ime_keyboard_open());
    view->set_ime_keyboard_state(false);
    view->set_ime_keyboard_state(false);  // a purchase closes it whether it was open or not
    EXPECT_FALSE(view->ime_keyboard_open());
    // The repeated false leaves the open flag unchanged, so only these two lists, with three
    // entries for three calls, show that a repeat is not dropped.
    EXPECT_EQ(view->ime_keyboard_requests(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(eng::Journal::texts("keyboard"), (std::vector<std::string>{"show", "hide", "hide"}));
}

}  // namespace
