/*
 * Sends made-up touches to widgets on a test stage and checks which widget claims them, which
 * events its listeners hear and what state is left behind. The tests build widgets under the
 * stage's scene and hook lambdas to local counters, strings or vectors, which have to outlive the
 * last event sent. Whole gestures go through the test kit's tap, drag and click; single began,
 * moved and ended calls go to the dispatcher where the state between two steps matters. Expected
 * positions and counts follow from the sizes set in each test.
 */
#include "engine/Widget.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Layer.h"
#include "engine/LoadingBar.h"
#include "engine/Panel.h"
#include "engine/ProgressTo.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/TextField.h"
#include "testkit/Stage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Button;
using eng::Node;
using eng::Panel;
using eng::ScrollView;
using eng::Size;
using eng::Vec2;
using eng::Widget;
using Type = eng::Widget::TouchEventType;

// Looked up on each call and not cached, so a test talks to the dispatcher the director holds at
// that moment.
eng::EventDispatcher& events() { return *eng::Director::instance()->event_dispatcher(); }

class WidgetTest : public tk::Stage {
protected:
    // A 100 x 100 button centred on `at`, counting its clicks.
    Button* button(const std::string& name, const Vec2& at, int* clicks, Node* parent = nullptr,
                   int z = 0) {
        Button* b = Button::create();
        b->set_name(name);
        b->set_content_size(Size(100, 100));
        // The position is in the space of the parent, so a button placed in a scroll view gets
        // container coordinates, not screen ones.
        b->set_position(at);
        // The pointer is copied into the lambda, so the caller's counter must live as long as the
        // button can be clicked.
        b->add_click_event_listener([clicks](eng::Ref*) { ++*clicks; });
        (parent ? parent : scene())->add_child(b, z);
        return b;
    }
    // Records the widget's touch events as letters: b(egan) m(oved) e(nded) c(ancelled).
    static void record(Widget* w, std::string* out) {
        // The event's number is the index into the letters, so their order must match the enum: 0
        // gives b, 1 m, 2 e and 3 c.
        w->add_touch_event_listener(
            [out](eng::Ref*, Type t) { *out += "bmec"[static_cast<int>(t)]; });
    }
};

TEST_F(WidgetTest, AButtonClicksOnReleaseInsideAndEndsCancelledWhenReleasedOutside) {
    int clicks = 0;
    // The button spans 150 to 250 on both axes, which puts (300, 300) and (400, 400) outside it.
    Button* b = button("button_ok", Vec2(200, 200), &clicks);
    std::string seen;
    record(b, &seen);
    tk::tap(200, 200);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, "be");

    seen.clear();
    // Sent step by step because the highlight has to be read between the moves: it goes off as
    // soon as the finger leaves the button.
    events().dispatch_touch_began(0, Vec2(200, 200));
    EXPECT_TRUE(b->highlighted());
    events().dispatch_touch_moved(0, Vec2(400, 400));
    EXPECT_FALSE(b->highlighted());
    events().dispatch_touch_ended(0, Vec2(400, 400));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, "bmc");

    seen.clear();
    tk::tap(300, 300);  // beside it
    EXPECT_EQ(seen, "");
    // A touch the button did not claim leaves its stored start position at that of the last
    // claimed one.
    EXPECT_EQ(b->touch_began_position(), Vec2(200, 200));
}

TEST_F(WidgetTest, TheTopmostWidgetTakesTheTouchAndSwallowsItUnlessDisabled) {
    bool below_heard = false;
    auto* layer_listener = eng::EventListenerTouchOneByOne::create();
    layer_listener->on_touch_began = [&below_heard](eng::Touch*, eng::Event*) {
        below_heard = true;
        return true;
    };
    // Tied to the scene, the parent of both buttons, this listener hears a touch only if the
    // buttons above let it pass.
    events().add_listener_with_scene_graph_priority(layer_listener, scene());
    int low = 0, high = 0;
    Button* under = button("under", Vec2(200, 200), &low, nullptr, 1);
    Button* over = button("over", Vec2(220, 220), &high, nullptr, 2);
    (void)under;

    // One button spans 150 to 250 and the other 170 to 270, so (210, 210) lies in both.
    tk::tap(210, 210);  // both cover the point: the one with the higher z takes it
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    EXPECT_FALSE(below_heard);

    over->set_enabled(false);  // a disabled button takes nothing: the one below gets the tap
    tk::tap(210, 210);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 1);

    over->set_enabled(true);
    over->set_swallow_touches(false);  // both claim; each clicks
    tk::tap(210, 210);
    EXPECT_EQ(high, 2);
    EXPECT_EQ(low, 2);
}

TEST_F(WidgetTest, ClickRefusesADisabledHiddenOrCoveredButton) {
    int clicks = 0;
    Button* b = button("button_play", Vec2(100, 100), &clicks);
    EXPECT_TRUE(tk::click("button_play"));
    EXPECT_EQ(clicks, 1);

    b->set_enabled(false);
    EXPECT_FALSE(tk::click(b));
    b->set_enabled(true);
    scene()->set_visible(false);  // hidden through a parent
    EXPECT_FALSE(tk::click(b));
    scene()->set_visible(true);
    EXPECT_FALSE(tk::click("no_such_button"));
    EXPECT_FALSE(tk::click(scene()));  // not a widget
    // One check covers the refusals above: besides returning false, none of them may have run the
    // listener, so the count is still 1.
    EXPECT_EQ(clicks, 1);

    Panel* modal = Panel::create();  // a dialog's backdrop above it takes the tap
    modal->set_modal(true);
    scene()->add_child(modal, 999);
    EXPECT_FALSE(tk::click(b));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, AButtonDisabledWhileTheFingerIsDownDoesNotClick) {
    int clicks = 0;
    Button* b = button("button_close", Vec2(100, 100), &clicks);
    events().dispatch_touch_began(0, Vec2(100, 100));
    // The touch is already claimed here, so the enabled state has to count at release too, not
    // just when the touch begins.
    b->set_enabled(false);  // a dialog starts closing
    events().dispatch_touch_ended(0, Vec2(100, 100));
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, APanelReportsItsTouchesAndAModalOneSwallowsEveryTouch) {
    int clicks = 0;
    button("button_under", Vec2(100, 100), &clicks);
    Panel* touch_panel = Panel::create();
    touch_panel->set_content_size(Size(200, 200));
    scene()->add_child(touch_panel, 5);
    std::string seen;
    record(touch_panel, &seen);

    tk::tap(100, 100);  // touch off: the panel lets it through
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, "");

    touch_panel->set_touch_enabled(true);
    // Two steps give two moved events, hence "bmme", and the stored moved position is that of the
    // last step.
    tk::drag(Vec2(50, 50), Vec2(150, 150), 2);
    EXPECT_EQ(seen, "bmme");
    EXPECT_EQ(touch_panel->touch_moved_position(), Vec2(150, 150));
    seen.clear();
    events().dispatch_touch_began(0, Vec2(50, 50));
    events().dispatch_touch_cancelled(0, Vec2(50, 50));
    EXPECT_EQ(seen, "bc");
    tk::tap(300, 300);  // outside the panel: not its touch
    EXPECT_EQ(seen, "bc");
    EXPECT_EQ(clicks, 1);

    // The panel is still 200 x 200, yet the tap at (300, 300) now reaches it: a modal panel claims
    // touches beyond its own bounds.
    touch_panel->set_modal(true);
    seen.clear();
    tk::tap(300, 300);
    EXPECT_EQ(seen, "be");
    tk::tap(100, 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, AScrollViewMovesItsContainerWithTheFingerWithinItsEdges) {
    ScrollView* view = ScrollView::create();
    view->set_content_size(Size(480, 600));
    // The container is 1400 taller than the view, so its y runs from 600 - 2000 = -1400 with the
    // top in view to 0 with the bottom in view.
    view->set_inner_container_size(Size(480, 2000));
    scene()->add_child(view);
    std::vector<int> seen;
    view->add_event_listener(
        [&seen](eng::Ref*, ScrollView::EventType t) { seen.push_back(static_cast<int>(t)); });
    ASSERT_EQ(view->inner_container_position(), Vec2(0, -1400));  // the top in view

    tk::drag(Vec2(240, 300), Vec2(260, 400), 1);  // up by 100 (and sideways, ignored)
    EXPECT_EQ(view->inner_container_position(), Vec2(0, -1300));
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));  // scrolling, container moved

    seen.clear();
    // Each drag asks for 400: from -1300 the container goes to -900, -500 and -100, and the fourth
    // drag is cut off at 0.
    tk::drag(Vec2(240, 100), Vec2(240, 500), 2);  // past the bottom edge in two steps
    tk::drag(Vec2(240, 100), Vec2(240, 500), 2);
    tk::drag(Vec2(240, 100), Vec2(240, 500), 2);
    tk::drag(Vec2(240, 100), Vec2(240, 500), 2);
    EXPECT_EQ(view->inner_container_position(), Vec2(0, 0));
    EXPECT_EQ(seen.back(), 4);  // still scrolling at the edge, the container no longer moves
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 1);  // the bottom came into view once

    seen.clear();
    view->scroll_to_top(0.5f);
    // Half a second at 60 frames a second is 30 frames, and the count below expects one scrolling
    // event for each.
    EXPECT_EQ(tk::run_until_idle(), 30);
    EXPECT_EQ(view->inner_container_position(), Vec2(0, -1400));
    EXPECT_EQ(seen.back(), static_cast<int>(ScrollView::EventType::kAutoScrollEnded));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 4), 30);
}

TEST_F(WidgetTest, ADragOverAButtonInAScrollViewScrollsAndCancelsTheButton) {
    ScrollView* view = ScrollView::create();
    view->set_content_size(Size(480, 600));
    view->set_inner_container_size(Size(480, 2000));
    scene()->add_child(view);
    int clicks = 0;
    Button* b = button("button_level_1", Vec2(240, 1700), &clicks, view);  // container space
    // A child added to the scroll view lands in its inner container, which is why it moves along
    // when the view scrolls.
    ASSERT_EQ(b->parent(), view->inner_container());
    std::string seen;
    record(b, &seen);

    tk::tap(240, 300);  // the button is at 1700 - 1400 = 300 on screen
    EXPECT_EQ(clicks, 1);
    seen.clear();

    events().dispatch_touch_began(0, Vec2(240, 300));
    events().dispatch_touch_moved(0, Vec2(240, 305));  // within the threshold: still the button's
    EXPECT_EQ(view->inner_container_position().y, -1400);
    events().dispatch_touch_moved(0, Vec2(240, 340));
    events().dispatch_touch_moved(0, Vec2(240, 360));
    events().dispatch_touch_ended(0, Vec2(240, 360));
    // The distance counts from where the finger went down, 360 - 300 = 60, so the 5 held back by
    // the threshold are not lost: -1400 + 60 = -1340.
    EXPECT_EQ(view->inner_container_position().y, -1340);  // followed the finger all the way
    // The small move still reaches the button as m; the scroll then cancels it once, and the later
    // move and the release no longer reach it.
    EXPECT_EQ(seen, "bmc");
    EXPECT_EQ(clicks, 1);

    // Scrolled out of the view's rectangle, the button cannot be clicked.
    view->jump_to_bottom();
    // (50, 50) is the button's centre in its own space. With the container at y 0 that centre is
    // at 1700, far above the view's height of 600.
    EXPECT_FALSE(b->inside_clipping_parents(b->convert_to_world_space(Vec2(50, 50))));
    EXPECT_FALSE(tk::click(b));
}

TEST_F(WidgetTest, ALoadingBarKeepsItsPercentWithinZeroToHundred) {
    // NAN needs its own case because comparisons with it are false, so a plain range check can let
    // it through.
    const struct {
        float set, kept;
    } cases[] = {{-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {140, 100}, {NAN, 0}};
    eng::LoadingBar* bar = eng::LoadingBar::create();
    ASSERT_NE(bar, nullptr);
    for (const auto& c : cases) {
        bar->set_percent(c.set);
        EXPECT_EQ(bar->percent(), c.kept) << "set " << c.set;
    }
    scene()->add_child(bar);
    // The last case left the bar at 0, so the action climbs from 0 to 80 over 0.5 s, which is the
    // 30 frames ticked next.
    bar->run_action(eng::ProgressTo::create(0.5f, 80));
    tk::tick(30);
    EXPECT_EQ(bar->percent(), 80.0f);
}

TEST_F(WidgetTest, ATextFieldKeepsToItsLengthLimitInCharacters) {
    eng::TextField* field = eng::TextField::create("your name");
    field->set_max_length(3);
    std::vector<int> seen;
    field->add_event_listener(
        [&seen](eng::Ref*, eng::TextField::EventType t) { seen.push_back(static_cast<int>(t)); });
    scene()->add_child(field);
    field->set_position(100, 100);
    EXPECT_TRUE(tk::click(field));
    EXPECT_TRUE(field->attached());
    // The second character takes two bytes, so the limit of 3 keeps four bytes; a limit counted in
    // bytes would lose the l.
    field->insert_text("h\xC3\xA9llo");
    EXPECT_EQ(field->string(), "h\xC3\xA9l");
    field->insert_text("x");  // full: nothing happens
    field->delete_backward();
    EXPECT_EQ(field->string(), "h\xC3\xA9");
    // Takes both bytes of the accented character at once; removing one would leave broken UTF-8
    // behind.
    field->delete_backward();
    EXPECT_EQ(field->string(), "h");
    // 0 comes from the click that attached the field, 2 from the first insert and 3 from each
    // deletion; the refused "x" adds no event.
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 3, 3}));
}

TEST_F(WidgetTest, AWidgetAddedAgainAfterItsCleanUpTakesTouchesAgain) {
    int clicks = 0;
    Button* b = button("button_again", Vec2(100, 100), &clicks);
    // Removal drops the parent's reference, which could be the last one and would free the button.
    // This extra reference is given back once the scene holds the button again.
    b->retain();
    b->remove_from_parent(true);
    scene()->add_child(b);
    b->release();
    EXPECT_TRUE(tk::click(b));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
