/*
 * Sends touches, keys and custom events through the dispatcher and checks who hears them and in
 * what order. A listener is bound to a node: it follows that node's place in the drawing order, is
 * silent while the node is off stage or paused, and goes with its clean-up. A touch is offered
 * from the topmost listener down; one that claims it hears the moves and the end, and one that
 * also swallows it keeps it from those below. Most tests build layers that write to the fixture's
 * log, make a touch, and compare the whole log.
 */
#include "engine/EventDispatcher.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Journal.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "testkit/Stage.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using eng::EventListenerTouchOneByOne;
using eng::Node;
using eng::Vec2;

eng::EventDispatcher& events() { return *eng::Director::instance()->event_dispatcher(); }

class EventTest : public tk::Stage {
protected:
    // A layer at a z-order whose touch listener logs what it hears and claims when told to.
    eng::Layer* listening_layer(const std::string& name, int z, bool claims, bool swallows,
                                Node* parent = nullptr) {
        eng::Layer* layer = eng::Layer::create();
        layer->set_name(name);
        auto* l = EventListenerTouchOneByOne::create();
        l->set_swallow_touches(swallows);
        // The name and the answer are copied, since the listener outlives this call; the log is
        // reached through the fixture.
        l->on_touch_began = [this, name, claims](eng::Touch*, eng::Event*) {
            log.push_back("began " + name);
            return claims;
        };
        l->on_touch_moved = [this, name](eng::Touch*, eng::Event*) {
            log.push_back("moved " + name);
        };
        l->on_touch_ended = [this, name](eng::Touch*, eng::Event*) {
            log.push_back("ended " + name);
        };
        // Bound before the layer is on stage. The layer's place at the time of a touch decides the
        // order, not the moment of binding.
        events().add_listener_with_scene_graph_priority(l, layer);
        (parent ? parent : scene())->add_child(layer, z);
        return layer;
    }

    std::vector<std::string> log;
};

TEST_F(EventTest, TouchesGoTopmostFirstByZThenArrival) {
    listening_layer("z1", 1, true, false);
    listening_layer("z3", 3, true, false);
    listening_layer("z2 early", 2, true, false);
    listening_layer("z2 late", 2, true, false);
    tk::tap(10, 10);
    // None of the four swallows, so all of them hear both ends of the touch. Of the two at z 2,
    // the one added later is drawn on top and therefore hears first.
    EXPECT_EQ(
        log, (std::vector<std::string>{"began z3", "began z2 late", "began z2 early", "began z1",
                                       "ended z3", "ended z2 late", "ended z2 early", "ended z1"}));
}

TEST_F(EventTest, AChildHearsBeforeItsParentUnlessItLiesBelowIt) {
    eng::Layer* parent = listening_layer("parent", 0, false, false);
    listening_layer("above", 1, false, false, parent);
    listening_layer("below", -1, false, false, parent);
    tk::tap(1, 1);
    // All three decline, so the touch travels the whole way down. The child at z -1 is drawn
    // before its parent and comes after it here.
    EXPECT_EQ(log, (std::vector<std::string>{"began above", "began parent", "began below"}));
}

// The nodes under a root that have a touch listener, topmost (drawn last) first: the drawing
// order is a node's children below z 0, the node, then its other children.
void draw_order(const Node* node, std::vector<std::string>& out) {
    const std::vector<Node*> kids = node->children_in_draw_order();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->local_z_order() < 0; ++i) draw_order(kids[i], out);
    // Inserting at the front turns the drawing order round, so that the node drawn last comes
    // first, as touches go. The text matches what the layers log, which lets the two lists be
    // compared directly.
    if (!events().listeners_for(node).empty()) out.insert(out.begin(), "began " + node->name());
    for (; i < kids.size(); ++i) draw_order(kids[i], out);
}

TEST_F(EventTest, TouchOrderFollowsEveryChangeOfTheTreeAndTheListeners) {
    // A tree of listening layers four deep, with z below, at and above 0 and equal z siblings,
    // under a plain node that hears nothing itself.
    Node* plain = Node::create();
    scene()->add_child(plain, 1);
    const int zs[] = {-2, 0, 1, -1, 0, 2};
    std::vector<eng::Layer*> layers;
    for (int i = 0; i < 24; ++i) {
        Node* parent = i < 3 ? plain : layers[static_cast<size_t>((i * 7) % i)];
        layers.push_back(listening_layer("n" + std::to_string(i), zs[i % 6], false, false, parent));
    }
    listening_layer("top", 0, false, false);
    // The expected order is worked out anew from the tree as it stands, so a change needs no list
    // of its own. The layers all decline the touch, which leaves just "began" lines in the log.
    auto expect_tree_order = [&](const std::string& after) {
        log.clear();
        tk::tap(5, 5);
        std::vector<std::string> expected;
        draw_order(scene(), expected);
        EXPECT_EQ(log, expected) << "after " << after;
        // Guards against a comparison that passes because both lists are empty or nearly so.
        EXPECT_GT(log.size(), 10u) << "after " << after;
    };
    expect_tree_order("building");
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a z below 0 turned above", [&] { layers[3]->set_local_z_order(3); }},
        {"a z above 0 turned below", [&] { layers[5]->set_local_z_order(-4); }},
        {"an equal z set again later", [&] { layers[1]->set_local_z_order(2); }},
        {"the plain node lowered under the top", [&] { plain->set_local_z_order(-1); }},
        {"a subtree moved",
         [&] {
             // The extra reference keeps the subtree alive while it has no parent. Removing it
             // without clean-up keeps its listeners, which would otherwise be gone at the new
             // place.
             layers[9]->retain();
             layers[9]->remove_from_parent(false);
             layers[20]->add_child(layers[9], -1);
             layers[9]->release();
         }},
        {"a subtree removed", [&] { layers[4]->remove_from_parent(); }},
        {"a layer added", [&] { listening_layer("late", 0, false, false, layers[2]); }},
        {"a listener added to a plain node",
         [&] {
             auto* l = EventListenerTouchOneByOne::create();
             l->on_touch_began = [this](eng::Touch*, eng::Event*) {
                 log.push_back("began plain");
                 return false;
             };
             // The node needs this name now that it has a listener, because the expected list is
             // built from node names.
             plain->set_name("plain");
             events().add_listener_with_scene_graph_priority(l, plain);
         }},
        {"a listener removed", [&] { events().remove_listeners_for(layers[6]); }},
    };
    // The changes add up: each is made on the tree left by those before it, so their order in the
    // table matters.
    for (const auto& c : changes) {
        c.make();
        expect_tree_order(c.change);
    }
    // A paused node keeps its place but does not hear.
    layers[7]->pause();
    log.clear();
    tk::tap(5, 5);
    // Counted by name, because the walk that builds the expected list does not leave out paused
    // nodes. The second count shows that pausing one layer does not silence another.
    EXPECT_EQ(std::count(log.begin(), log.end(), "began n7"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "began n0"), 1);
}

TEST_F(EventTest, ASwallowingClaimKeepsTheTouchFromListenersBelow) {
    listening_layer("bottom", 1, true, false);
    listening_layer("modal", 2, true, true);
    // Set to swallow but declines, so the touch goes on to the modal layer: swallowing takes
    // effect only with a claim.
    listening_layer("top, passes", 3, false, true);
    tk::drag(Vec2(0, 0), Vec2(10, 0), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"began top, passes", "began modal", "moved modal",
                                             "moved modal", "ended modal"}));
}

TEST_F(EventTest, OnlyTheClaimerHearsMovesWithStartAndPreviousLocations) {
    std::vector<std::string> seen;
    eng::Layer* layer = eng::Layer::create();
    auto* l = EventListenerTouchOneByOne::create();
    l->on_touch_began = [](eng::Touch*, eng::Event*) { return true; };
    auto note = [&seen](eng::Touch* t, eng::Event*) {
        seen.push_back(eng::to_text(t->start_location()) + " " +
                       eng::to_text(t->previous_location()) + " " + eng::to_text(t->location()));
    };
    l->on_touch_moved = note;
    l->on_touch_ended = note;
    events().add_listener_with_scene_graph_priority(l, layer);
    scene()->add_child(layer);
    // Lies below the claimer, which does not swallow, so it is offered the touch; having declined,
    // it hears no moves and no end.
    listening_layer("declines", -5, false, false);
    tk::drag(Vec2(10, 20), Vec2(30, 60), 2);
    // Two steps from (10, 20) to (30, 60) pass through (20, 40). The release happens where the
    // last move ended, so its previous and current locations are the same.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"(10, 20) (10, 20) (20, 40)", "(10, 20) (20, 40) (30, 60)",
                                        "(10, 20) (30, 60) (30, 60)"}));
    EXPECT_EQ(log, (std::vector<std::string>{"began declines"}));
}

TEST_F(EventTest, ListenersOfANodeOffStageAreSilentAndGoWithItsCleanup) {
    eng::Layer* away = listening_layer("away", 0, true, false);
    away->retain();
    // Without clean-up the listener stays bound and merely waits, as the tap after the layer's
    // return shows.
    away->remove_from_parent(false);
    tk::tap(0, 0);
    EXPECT_TRUE(log.empty());
    scene()->add_child(away);
    tk::tap(0, 0);
    // One tap gives two lines, "began" and "ended".
    EXPECT_EQ(log.size(), 2u);
    away->remove_from_parent(true);
    EXPECT_TRUE(events().listeners_for(away).empty());
    scene()->add_child(away);
    tk::tap(0, 0);
    // Still the two lines from before: the clean-up dropped the listener, and adding the layer
    // again does not bring it back.
    EXPECT_EQ(log.size(), 2u);
    away->release();
}

TEST_F(EventTest, ListenersBoundAgainAfterACleanupGoWithTheNextOneAndWithTheNode) {
    Node* node = Node::create();
    node->retain();
    // Repeated so that binding after a clean-up is tested too, not just the first binding.
    for (int round = 0; round < 3; ++round) {
        events().add_listener_with_scene_graph_priority(EventListenerTouchOneByOne::create(), node);
        events().add_listener_with_scene_graph_priority(EventListenerTouchOneByOne::create(), node);
        EXPECT_EQ(events().listeners_for(node).size(), 2u) << "round " << round;
        node->cleanup();
        EXPECT_TRUE(events().listeners_for(node).empty()) << "round " << round;
    }
    // Taken before the last binding, so the final check compares with whatever else is bound and
    // not with zero.
    const size_t others = events().listener_count();
    events().add_listener_with_scene_graph_priority(EventListenerTouchOneByOne::create(), node);
    node->release();
    tk::tick();  // the release pool lets go of it: destroyed with its listener bound
    EXPECT_EQ(events().listener_count(), others);
}

TEST_F(EventTest, AListenerRemovedDuringATouchHearsNoMore) {
    eng::Layer* layer = listening_layer("gone", 0, true, false);
    // Sent in separate parts, so that the layer can be removed between the claim and the moves.
    events().dispatch_touch_began(0, Vec2());
    layer->remove_from_parent();
    events().dispatch_touch_moved(0, Vec2(1, 1));
    events().dispatch_touch_ended(0, Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"began gone"}));
}

TEST_F(EventTest, KeyReleaseReachesKeyboardListenersWithBackAndBackspace) {
    std::vector<int> released;
    eng::Layer* layer = eng::Layer::create();
    auto* keys = eng::EventListenerKeyboard::create();
    keys->on_key_released = [&](eng::KeyCode code, eng::Event*) {
        released.push_back(static_cast<int>(code));
    };
    events().add_listener_with_scene_graph_priority(keys, layer);
    scene()->add_child(layer);
    tk::key_release(eng::KeyCode::kBack);
    tk::key_release(eng::KeyCode::kBackspace);
    tk::key_release(eng::KeyCode::kEscape);
    // The numbers themselves are pinned: back and escape arrive as the same code, 6, and backspace
    // as 7.
    EXPECT_EQ(released, (std::vector<int>{6, 7, 6}));
}

TEST_F(EventTest, CustomEventsAreJournaledAndReachListenersOnStage) {
    std::vector<std::string> heard;
    eng::Layer* dialog = eng::Layer::create();
    scene()->add_child(dialog);
    auto* bound = eng::EventListenerCustom::create(
        "close_package_ui", [&](eng::EventCustom* e) { heard.push_back("dialog " + e->name()); });
    events().add_listener_with_scene_graph_priority(bound, dialog);
    // Not tied to a node, so it still hears the event after the dialog has gone.
    events().add_custom_event_listener("close_package_ui",
                                       [&](eng::EventCustom*) { heard.push_back("fixed"); });
    events().dispatch_custom_event("close_package_ui");
    events().dispatch_custom_event("other");
    dialog->remove_from_parent();
    events().dispatch_custom_event("close_package_ui");
    EXPECT_EQ(heard, (std::vector<std::string>{"dialog close_package_ui", "fixed", "fixed"}));
    // An event is noted even when nobody listens for it, as "other" shows.
    EXPECT_EQ(eng::Journal::texts("event"),
              (std::vector<std::string>{"close_package_ui", "other", "close_package_ui"}));
}

TEST_F(EventTest, AMenuActivatesTheItemUnderTheReleaseAndSwallowsTheTouch) {
    listening_layer("under", -1, true, false);
    std::vector<std::string> clicked;
    auto item = [&](const std::string& name, float x) {
        eng::MenuItem* it =
            eng::MenuItem::create([&clicked, name](Node*) { clicked.push_back(name); });
        it->set_content_size(eng::Size(40, 40));
        it->set_position(x, 0);
        it->set_name(name);
        return it;
    };
    eng::MenuItem* play = item("play", 0);
    // 100 to the right of the menu, which puts its centre at (340, 400) on the screen.
    eng::MenuItem* shop = item("shop", 100);
    eng::Menu* menu = eng::Menu::create(play, shop);
    scene()->add_child(menu);
    // The menu stands at the screen's centre (240, 400); items are centred on their position.
    tk::tap(240, 400);
    EXPECT_EQ(clicked, (std::vector<std::string>{"play"}));
    // The layer below would have logged a "began" had the menu let the touch through.
    EXPECT_TRUE(log.empty());
    // Released elsewhere: nothing.
    tk::drag(Vec2(340, 400), Vec2(340, 500));
    EXPECT_EQ(clicked.size(), 1u);
    shop->set_enabled(false);
    tk::tap(340, 400);
    EXPECT_EQ(clicked.size(), 1u);
    // These are the layer's first lines, so the two earlier touches were both kept from it. With
    // its item disabled the menu no longer takes the touch, which falls through.
    EXPECT_EQ(log, (std::vector<std::string>{"began under", "ended under"}));
    EXPECT_TRUE(tk::tap_node("play"));
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_FALSE(tk::tap_node("nothing"));
}

TEST_F(EventTest, AMenuRemovedWithCleanUpAndAddedAgainStillHearsTouches) {
    int clicks = 0;
    eng::MenuItem* play = eng::MenuItem::create([&clicks](Node*) { ++clicks; });
    play->set_content_size(eng::Size(40, 40));
    eng::Menu* menu = eng::Menu::create(play);
    // The test's own reference keeps the menu alive between its removal and its return.
    menu->retain();
    scene()->add_child(menu);
    tk::tap(240, 400);
    menu->remove_from_parent();  // with clean-up
    tk::tap(240, 400);
    scene()->add_child(menu);
    tk::tap(240, 400);
    menu->release();
    // The taps before the removal and after the return count, and the one in between does not. A
    // listener bound by hand to a layer would be lost here, but the menu must hear again by
    // itself.
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventTest, AnImageItemShowsItsPicturePerState) {
    eng::MenuItemImage* item =
        eng::MenuItemImage::create("pic/none_a.png", "pic/none_b.png", "pic/none_c.png", nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->normal_image()->visible());
    item->selected();
    EXPECT_TRUE(item->selected_image()->visible());
    // The pictures take turns instead of lying on top of one another, so the one for the old state
    // has to be hidden.
    EXPECT_FALSE(item->normal_image()->visible());
    item->unselected();
    item->set_enabled(false);
    EXPECT_TRUE(item->disabled_image()->visible());
    EXPECT_FALSE(item->normal_image()->visible());
}

}  // namespace
