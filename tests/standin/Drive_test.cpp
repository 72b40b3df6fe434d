/*
 * Checks the helpers that click a node by pointer or by name on a player's behalf. One function
 * gives the reason a node cannot be clicked, as a text that is empty when it can; the other makes
 * the click and reports whether it worked. The first test walks a table of nodes and reasons, and
 * the second shows that a node fit to be clicked can still lose the tap to something above it.
 */
#include "platform/Drive.h"

#include "engine/Button.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Panel.h"
#include "engine/Scene.h"
#include "testkit/Stage.h"

#include <string>

namespace {

using eng::Node;
using eng::Size;

class DriveTest : public tk::Stage {};

TEST_F(DriveTest, ClickSaysWhyAPlayerCouldNotClickANode) {
    auto button = [](bool enabled) {
        eng::Button* b = eng::Button::create();
        b->set_content_size(Size(50, 50));
        b->set_enabled(enabled);
        return b;
    };
    auto item = [](bool enabled) {
        eng::MenuItem* i = eng::MenuItem::create(nullptr);
        i->set_content_size(Size(50, 50));
        i->set_enabled(enabled);
        return i;
    };
    // The button placed under this node is itself visible and enabled, so its refusal has to come
    // from looking at its ancestors.
    Node* hidden_parent = Node::create();
    hidden_parent->set_visible(false);
    scene()->add_child(hidden_parent);
    eng::Menu* off_menu = eng::Menu::create();
    off_menu->set_enabled(false);
    scene()->add_child(off_menu);

    const struct {
        const char* what;
        Node* node;
        Node* parent;  // null: not on stage
        const char* refusal;
    } cases[] = {
        {"an enabled button", button(true), scene(), ""},
        {"an enabled menu item", item(true), scene(), ""},
        {"nothing", nullptr, nullptr, "not there"},
        {"a plain node", Node::create(), scene(), "not a button"},
        {"a button off stage", button(true), nullptr, "off stage"},
        {"a button under a hidden parent", button(true), hidden_parent, "hidden"},
        {"a disabled button", button(false), scene(), "disabled"},
        {"a disabled menu item", item(false), scene(), "disabled"},
        {"an item of a disabled menu", item(true), off_menu, "disabled"},
        {"a panel with touch off", eng::Panel::create(), scene(), "not touchable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The null test keeps the off-stage button parentless and also spares the row whose node
        // is null.
        if (c.parent) c.parent->add_child(c.node);
        EXPECT_EQ(plat::click_refusal(c.node), c.refusal);
        if (*c.refusal) {
            EXPECT_FALSE(plat::click(c.node));
        }
    }
}

TEST_F(DriveTest, AClickOnAMenuItemActivatesItUnlessSomethingAboveTakesTheTap) {
    int clicks = 0;
    eng::MenuItem* play = eng::MenuItem::create([&clicks](Node*) { ++clicks; });
    play->set_name("play");
    play->set_content_size(Size(80, 40));
    scene()->add_child(eng::Menu::create(play));
    EXPECT_TRUE(plat::click("play"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(play->activation_count(), 1u);

    eng::Panel* backdrop = eng::Panel::create();  // a dialog opened above it
    backdrop->set_modal(true);
    scene()->add_child(backdrop, 999);
    // The modal panel at z 999 takes the tap, so the click fails although the item is still
    // enabled and on stage. A direct activation would have raised the count to 2.
    EXPECT_FALSE(plat::click("play"));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
