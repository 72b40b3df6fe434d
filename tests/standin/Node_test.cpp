/*
 * Exercises the node tree: child order and look-up, entering and leaving the stage, reference
 * counts, the clean-up of actions, callbacks and listeners, coordinate transforms and the text
 * dump. A test builds a small tree of autoreleased nodes, often hangs it under scene(), and calls
 * tk::tick() to run frames and drain the release pool. A node that must still be asked something
 * after its removal and a tick has to be retained first and released at the end. The order of
 * hooks and deletions is read from a log of strings that the logging nodes append to.
 */
#include "engine/Node.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MoveBy.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "standin/LoggedNode.h"
#include "testkit/Stage.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using eng::Node;
using eng::Vec2;

using tk::LoggedNode;

// The node is autoreleased, so one that is neither added to a parent nor retained is gone after
// the next tick. An explicit z given to add_child takes the place of the one set here: in the
// first test "a" is made with 0 and added with 5.
Node* named(const std::string& name, int z = 0) {
    Node* n = Node::create();
    n->set_name(name);
    n->set_local_z_order(z);
    return n;
}

std::vector<std::string> names_of(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (const Node* n : nodes) out.push_back(n->name());
    return out;
}

// GoogleTest makes a fresh fixture for each test, so the log starts empty, and destroys it only
// after TearDown, so nodes freed up to then can still write to it.
class NodeTest : public tk::Stage {
protected:
    std::vector<std::string> log;  // outlives the body, as the nodes may
};

// children() and children_in_draw_order() are two views of one set. With z a=5, b=-1, c=5 and d=0,
// drawing goes b, d, then a before c, because a came first of the two fives.
TEST_F(NodeTest, ChildrenKeepInsertionOrderWhileDrawingFollowsZThenArrival) {
    Node* root = Node::create();
    root->add_child(named("a"), 5);
    root->add_child(named("b"), -1);
    root->add_child(named("c"), 5);
    root->add_child(named("d"), 0);
    EXPECT_EQ(names_of(root->children()), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(names_of(root->children_in_draw_order()),
              (std::vector<std::string>{"b", "d", "a", "c"}));
    // A node given a new z-order arrives anew among its equals.
    root->child_by_name("a")->set_local_z_order(4);
    // The detour through 4 makes both calls real changes. The node ends with the z it began with,
    // so it is its later arrival alone that puts it behind c.
    root->child_by_name("a")->set_local_z_order(5);
    EXPECT_EQ(names_of(root->children_in_draw_order()),
              (std::vector<std::string>{"b", "d", "c", "a"}));
    // Drawing order must not disturb insertion order, which the depth-first search by name relies
    // on.
    EXPECT_EQ(names_of(root->children()), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(NodeTest, FindByNameWalksDepthFirstInInsertionOrder) {
    // "target" sits deep in the first branch and shallow in the second: depth first finds the
    // deep one; z-order plays no part.
    Node* first = named("first", 10);
    Node* middle = named("middle");
    Node* deep = named("target");
    deep->set_tag(1);
    middle->add_child(deep);
    first->add_child(middle);
    Node* second = named("second", -10);
    Node* shallow = named("target");
    shallow->set_tag(2);
    second->add_child(shallow);
    // The z-orders run against the insertion order: second would be drawn first, at -10 against
    // 10, so a search in drawing order would return the node with tag 2.
    scene()->add_child(first, 10);
    scene()->add_child(second, -10);

    ASSERT_NE(tk::find("target"), nullptr);
    EXPECT_EQ(tk::find("target")->tag(), 1);
    // Given a start node, the search stays inside its subtree, so the deep node in the other
    // branch is out of reach.
    EXPECT_EQ(tk::find("target", second), shallow);
    EXPECT_EQ(tk::find("absent"), nullptr);
    // The walk begins with the start node itself, here the scene, which bears the name "stage".
    EXPECT_EQ(tk::walk_names(scene()),
              (std::vector<std::string>{"stage", "first", "middle", "target", "second", "target"}));
}

// A node named with a lasting text reads, compares, dumps and stamps its tree as one named
// with a copy, through any mix of the two ways and back.
TEST_F(NodeTest, ALastingNameActsAsACopiedOne) {
    // The rows are applied to the same two nodes one after another, so what each row tests is the
    // step from the row before it: the same text again in the same way, the same text in the other
    // way, or a new text.
    const struct {
        const char* name;
        bool lasting;
    } steps[] = {
        {"a", true},  {"a", true}, {"a", false}, {"a_name_longer_than_short", true},
        {"b", false}, {"b", true}, {"", true},   {"", false},
        {"c", true},  {"", false}, {"c", false}, {"d", true},
    };
    // Both parents bear one name and hold one child each, so their dumps have to be equal as soon
    // as the children's names are.
    Node* parent_copied = named("parent");
    Node* parent_lasting = named("parent");
    Node* copied = Node::create();
    Node* lasting = Node::create();
    parent_copied->add_child(copied);
    parent_lasting->add_child(lasting);
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.name) + (step.lasting ? " (lasting)" : " (copied)"));
        // The stamps are taken before the renaming, and only whether they change is compared, not
        // their values. For the second row, which sets "a" again, the lasting way must give the
        // same answer as the copied one, whichever that is.
        const uint64_t copied_stamp = parent_copied->tree_stamp();
        const uint64_t lasting_stamp = parent_lasting->tree_stamp();
        copied->set_name(step.name);
        if (step.lasting)
            lasting->set_lasting_name(eng::lasting_text(step.name));
        else
            lasting->set_name(step.name);
        EXPECT_EQ(lasting->name(), copied->name());
        EXPECT_EQ(parent_lasting->tree_stamp() != lasting_stamp,
                  parent_copied->tree_stamp() != copied_stamp);
        EXPECT_EQ(parent_lasting->child_by_name(step.name), lasting);
        EXPECT_EQ(parent_lasting->dump(), parent_copied->dump());
    }
}

// A refusal is read from parent() and child_count(): the tree has to stay scene, a, b through all
// three attempts.
TEST_F(NodeTest, AddingRefusesANodeWithAParentAndCycles) {
    Node* a = named("a");
    Node* b = named("b");
    scene()->add_child(a);
    a->add_child(b);
    scene()->add_child(b);  // already has a parent
    EXPECT_EQ(b->parent(), a);
    b->add_child(a);  // would make a cycle
    EXPECT_EQ(a->parent(), scene());
    // A node may not be its own child either; the count of 1 is b, which was there before.
    a->add_child(a);
    EXPECT_EQ(a->child_count(), 1u);
}

TEST_F(NodeTest, AddingRefusesAnAncestorFromDeepBelowAndTakesLeaves) {
    Node* a = named("a");
    Node* b = named("b");
    Node* c = named("c");
    scene()->add_child(a);
    a->add_child(b);
    b->add_child(c);
    scene()->remove_child(a, false);  // a has no parent now, but still its children
    // Off the scene, a is held by nothing but the release pool, so the test takes a reference of
    // its own. b and c live on through a.
    a->retain();
    // Since a has no parent at this point, the rule about parents cannot refuse it. The cycle is
    // found only by looking up from c through b to a.
    c->add_child(a);  // a is c's grandparent
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->child_count(), 0u);
    // A node without children cannot be an ancestor of c, so it must be taken even though c sits
    // deep in a tree.
    Node* leaf = named("leaf");
    c->add_child(leaf);
    EXPECT_EQ(leaf->parent(), c);
    scene()->add_child(a);
    // Adding a starts the whole branch, down to the leaf four levels below the scene.
    EXPECT_TRUE(leaf->running());
    a->release();
}

// A removed subtree loses the actions, callbacks and listeners of every node in it, whichever
// nodes have them; nodes that had none (and nodes that lost theirs before) are cleaned up too.
TEST_F(NodeTest, CleanUpReachesEveryKindOfHoldingDeepInTheSubtree) {
    eng::Director* director = eng::Director::instance();
    eng::EventDispatcher* events = director->event_dispatcher();
    // Listeners are compared with this count and not with zero, so those the stage may hold itself
    // do not matter.
    const size_t listeners_before = events->listener_count();
    // root holds bare and emptied, bare holds moving and ticking, and emptied holds hearing. bare
    // never has anything of its own to clean up, so a clean-up that stopped there would miss the
    // two nodes below it.
    Node* root = named("root");
    Node* bare = named("bare");
    Node* moving = named("moving");
    Node* ticking = named("ticking");
    Node* hearing = named("hearing");
    Node* emptied = named("emptied");
    root->add_child(bare);
    bare->add_child(moving);
    bare->add_child(ticking);
    root->add_child(emptied);
    emptied->add_child(hearing);
    scene()->add_child(root);
    moving->run_action(eng::MoveBy::create(1, Vec2(10, 0)));
    ticking->schedule_update();
    ticking->schedule([](float) {}, 0.1f, "poll");
    events->add_listener_with_scene_graph_priority(eng::EventListenerTouchOneByOne::create(),
                                                   hearing);
    // This action and the callback below are short enough to end within the three ticks. emptied
    // has then lost its holdings by itself, while hearing below it still has a listener that the
    // clean-up must reach.
    emptied->run_action(eng::MoveBy::create(0.01f, Vec2(1, 0)));
    emptied->schedule_once([](float) {}, 0.f, "once");
    tk::tick(3);  // the emptied node's action and callback are over
    EXPECT_EQ(events->listener_count(), listeners_before + 1);
    // The ticks have drained the pool, so the nodes are held by their parents alone, and these
    // references keep them for the questions after the removal. bare and emptied need none, since
    // root holds them.
    for (Node* n : {root, moving, ticking, hearing}) n->retain();
    root->remove_from_parent();
    // Taken after the removal: a move that was still running would shift the node during the two
    // ticks further down.
    const Vec2 left_at = moving->position();
    EXPECT_EQ(moving->number_of_running_actions(), 0u);
    EXPECT_FALSE(ticking->update_scheduled());
    EXPECT_FALSE(ticking->scheduled("poll"));
    EXPECT_EQ(events->listener_count(), listeners_before);
    // Back on stage, nothing of the old subtree runs again.
    scene()->add_child(root);
    tk::tick(2);
    EXPECT_EQ(moving->position(), left_at);
    EXPECT_EQ(emptied->number_of_running_actions(), 0u);
    for (Node* n : {root, moving, ticking, hearing}) n->release();
}

// Destroyed without a clean-up, a node still leaves nothing that points at it.
TEST_F(NodeTest, ANodeReleasedWithoutCleanUpLeavesNoHoldingBehind) {
    eng::EventDispatcher* events = eng::Director::instance()->event_dispatcher();
    const size_t listeners_before = events->listener_count();
    Node* root = named("root");
    Node* child = named("child");
    root->add_child(child);
    root->retain();
    child->run_action(eng::MoveBy::create(1, Vec2(10, 0)));
    child->schedule_update();
    events->add_listener_with_scene_graph_priority(eng::EventListenerTouchOneByOne::create(),
                                                   child);
    // This gives back only the reference taken above. The pool still holds root, which goes
    // together with its child when the first tick drains it; nothing here removes a node, so the
    // destructors have to withdraw the action, the per-frame hook and the listener.
    root->release();
    // Thirty ticks give a left-over action or hook the chance to touch the freed child, and idle()
    // then tells whether one is still registered.
    tk::tick(30);
    EXPECT_EQ(events->listener_count(), listeners_before);
    EXPECT_TRUE(eng::Director::instance()->idle());
}

// The base hooks pass the event on to the children, and LoggedNode writes its line after calling
// them. That is why the child stands before the parent in the log, both on entering and on
// leaving.
TEST_F(NodeTest, EnteringAndLeavingTheStageReachesTheWholeSubtree) {
    LoggedNode* parent = LoggedNode::make("parent", &log);
    LoggedNode* child = LoggedNode::make("child", &log);
    parent->add_child(child);
    EXPECT_FALSE(parent->running());
    scene()->add_child(parent);
    EXPECT_TRUE(parent->running());
    EXPECT_TRUE(child->running());
    parent->remove_from_parent();
    EXPECT_FALSE(child->running());
    // Nothing else holds them: they go at the end of the tick, not during the removal.
    EXPECT_EQ(log, (std::vector<std::string>{"enter child", "enter parent", "exit child",
                                             "exit parent"}));
    tk::tick();
    // Two entries, two exits and two frees make six. The child cannot go first, since its parent
    // still holds it, and the parent's line is written before the base class destructor lets the
    // children go.
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(log[4], "freed parent");
    EXPECT_EQ(log[5], "freed child");
}

TEST_F(NodeTest, AnUnkeptNodeIsFreedWhenThePoolDrainsAndAKeptOneLives) {
    LoggedNode* loose = LoggedNode::make("loose", &log);
    LoggedNode* kept = LoggedNode::make("kept", &log);
    kept->retain();
    (void)loose;
    // One entry for each node made: retain() adds a reference but takes nothing out of the pool.
    EXPECT_EQ(eng::ReleasePool::pending(), 2u);
    tk::tick();
    EXPECT_EQ(log, (std::vector<std::string>{"freed loose"}));
    // kept had two references, the one it was made with, which the pool gives back, and the one
    // retained. The drain took the first, so the release below is the last and frees the node at
    // once, without a tick.
    EXPECT_EQ(kept->reference_count(), 1u);
    kept->release();
    EXPECT_EQ(log, (std::vector<std::string>{"freed loose", "freed kept"}));
}

// Removing all children has to do for each of them what a single removal with clean-up does: cut
// the link to the parent, stop the action and drop the named callback.
TEST_F(NodeTest, RemoveAllChildrenCleansUpEveryChild) {
    Node* a = named("a");
    Node* b = named("b");
    scene()->add_child(a);
    scene()->add_child(b);
    a->run_action(eng::MoveBy::create(1, Vec2(10, 0)));
    a->schedule([](float) {}, 0.1f, "poll");
    a->retain();
    scene()->remove_all_children();
    EXPECT_EQ(scene()->child_count(), 0u);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->number_of_running_actions(), 0u);
    EXPECT_FALSE(a->scheduled("poll"));
    a->release();
}

TEST_F(NodeTest, SnapshotSurvivesRemovalDuringTheWalk) {
    for (const char* n : {"a", "b", "c"}) scene()->add_child(named(n));
    std::vector<std::string> seen;
    // The loop walks the list as it stood at the start, so taking out "b" during the round of "a"
    // neither skips "c" nor moves anything under the iterator.
    for (Node* child : scene()->children_snapshot()) {
        seen.push_back(child->name());
        if (child->name() == "a") scene()->remove_child_by_name("b");
    }
    // "b" was removed but lives until the end of the tick.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(names_of(scene()->children()), (std::vector<std::string>{"a", "c"}));
}

// Leaves the stage removing a sibling of its own from their parent (with clean-up) as it goes.
class SiblingRemover : public Node {
public:
    // The victim is kept as a plain pointer without a reference, so the caller must see that it
    // lives until the remover has left the stage.
    static SiblingRemover* make(Node* victim) {
        auto* n = new SiblingRemover();
        n->init();
        n->victim_ = victim;
        n->autorelease();
        return n;
    }
    // The base hook runs first, so this node is off the stage before it changes its parent's list
    // of children. That change falls into the time when the parent is still passing the exit on to
    // them.
    void onExit() override {
        Node::onExit();
        if (victim_) victim_->remove_from_parent();
    }

private:
    SiblingRemover() = default;
    Node* victim_ = nullptr;
};

TEST_F(NodeTest, AnExitHookThatRemovesALaterSiblingLeavesEveryChildOffStageAndClean) {
    // Walks over a few children and over more than a walk keeps in place.
    for (const size_t count : {size_t(3), size_t(16), size_t(17), size_t(40)}) {
        SCOPED_TRACE(count);
        Node* parent = Node::create();
        scene()->add_child(parent);
        std::vector<Node*> kids;
        // There are count - 1 kids, and the remover makes up the full count: for 3 the children
        // are the remover, kid0 and kid1.
        for (size_t i = 0; i + 1 < count; ++i) kids.push_back(named("kid" + std::to_string(i)));
        Node* last = kids.back();
        // The remover goes in first and its victim last, so the removal strikes while the turn of
        // all the kids is still to come.
        parent->add_child(SiblingRemover::make(last));
        for (Node* k : kids) parent->add_child(k);
        for (Node* k : kids) {
            // The victim loses its parent in the middle of the walk and the others lose theirs
            // with the tick, so each kid needs a reference of its own to be asked afterwards.
            k->retain();
            k->run_action(eng::MoveBy::create(1, Vec2(1, 0)));
        }
        parent->remove_from_parent();
        for (Node* k : kids) {
            EXPECT_FALSE(k->running()) << k->name();
            EXPECT_EQ(k->number_of_running_actions(), 0u) << k->name();
        }
        EXPECT_EQ(last->parent(), nullptr);
        // A removed parent keeps its children, so only the victim is missing: of 3 children, the
        // remover and kid0 remain.
        EXPECT_EQ(parent->child_count(), count - 1);
        tk::tick();
        for (Node* k : kids) {
            // The tick frees the parent and drains the pool, which leaves the reference taken
            // above. A higher count would mean that the interrupted walk had kept one.
            EXPECT_EQ(k->reference_count(), 1u) << k->name();
            k->release();
        }
    }
}

// A whole turn put through the sine in radians gives a tiny value other than zero. The exact
// comparisons of b and c therefore hold only if 360 and -720 degrees come out as no turn at all.
TEST_F(NodeTest, NoTurnAndWholeTurnsMapPointsExactlyAsAnUnturnedNode) {
    for (const float degrees : {0.0f, -0.0f, 360.0f, -720.0f}) {
        SCOPED_TRACE(degrees);
        Node* node = Node::create();
        node->set_content_size(eng::Size(20, 10));
        node->set_anchor_point(Vec2(0.25f, 0.5f));
        node->set_position(33.5f, -12.25f);
        node->setScale(1.5f, 0.75f);
        node->set_rotation(degrees);
        const eng::AffineTransform t = node->node_to_parent_transform();
        EXPECT_EQ(t.a, 1.5);
        EXPECT_EQ(t.b, 0.0);
        EXPECT_EQ(t.c, 0.0);
        EXPECT_EQ(t.d, 0.75);
        // The anchor lies at (0.25 * 20, 0.5 * 10) = (5, 5) in the content, and it is the anchor
        // that sits on the position. This point therefore maps to the position itself, whatever
        // the scale.
        EXPECT_EQ(node->convert_to_world_space(Vec2(5, 5)), Vec2(33.5f, -12.25f));
    }
}

// One row of settings for case_node, with `what` as its label in a failure's trace. The anchor is
// a fraction of the size, and the rotation is in degrees, clockwise.
struct TransformCase {
    const char* what;
    Vec2 position;
    Vec2 anchor;
    eng::Size size;
    float scale_x, scale_y, rotation;
    bool ignore_anchor;
};

// A node set up as a case says.
Node* case_node(const TransformCase& c) {
    Node* node = Node::create();
    node->set_position(c.position);
    node->set_anchor_point(c.anchor);
    node->set_content_size(c.size);
    node->setScale(c.scale_x, c.scale_y);
    node->set_rotation(c.rotation);
    node->set_ignore_anchor_point_for_position(c.ignore_anchor);
    return node;
}

TEST_F(NodeTest, WorldAndNodeSpaceConvertBackAndForth) {
    // None of these cases has a scale of zero, for which there would be no way back from node
    // space.
    const TransformCase cases[] = {
        {"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false},
        {"centred", {240, 400}, {0.5f, 0.5f}, {64, 64}, 1, 1, 0, false},
        {"scaled", {-30, 75}, {0.25f, 0.75f}, {80, 40}, 2.5f, 0.4f, 0, false},
        {"turned", {120, 60}, {0.5f, 0.5f}, {30, 90}, 1, 1, 37, false},
        {"mirrored and turned", {5, 5}, {1, 0}, {10, 10}, -1.5f, 3, -250, false},
        {"layer-like", {40, 80}, {0.5f, 0.5f}, {480, 800}, 0.8f, 0.8f, 12, true},
    };
    const Vec2 points[] = {{0, 0}, {13.5f, -7.25f}, {480, 800}, {-100, 333}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case node sits in a parent that is itself moved, scaled and turned.
        Node* parent = Node::create();
        parent->set_position(50, 25);
        parent->setScale(1.25f);
        parent->set_rotation(-30);
        Node* node = case_node(c);
        parent->add_child(node);
        scene()->add_child(parent);
        for (const Vec2& p : points) {
            // The round trip shows that the two conversions undo each other; which way each of
            // them goes is fixed by the tests with worked points further down.
            const Vec2 local = node->convert_to_node_space(p);
            const Vec2 back = node->convert_to_world_space(local);
            EXPECT_NEAR(back.x, p.x, 1e-3) << eng::to_text(p);
            EXPECT_NEAR(back.y, p.y, 1e-3) << eng::to_text(p);
            const Vec2 ar = node->convert_to_world_space_ar(node->convert_to_node_space_ar(p));
            EXPECT_NEAR(ar.x, p.x, 1e-3);
            EXPECT_NEAR(ar.y, p.y, 1e-3);
        }
    }
}

// Two transforms compared to the last bit, a signed zero included.
bool same_bits(const eng::AffineTransform& x, const eng::AffineTransform& y) {
    // The fields are copied into plain arrays so that memcmp covers just these six numbers and no
    // other bytes of the struct. Unlike ==, it also takes a NaN as equal to one with the same
    // bits.
    const double xs[] = {x.a, x.b, x.c, x.d, x.tx, x.ty};
    const double ys[] = {y.a, y.b, y.c, y.d, y.tx, y.ty};
    return std::memcmp(xs, ys, sizeof xs) == 0;
}

TEST_F(NodeTest, TheWorldTransformComposesEveryAncestorsTransformToTheLastBit) {
    // The case scaled to zero comes last because every case is nested in the one before it; placed
    // earlier, it would flatten the x axis of all that follow.
    const TransformCase cases[] = {
        {"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false},
        {"quarter turn", {240, 400}, {0.5f, 0.5f}, {64, 64}, 1, 1, 90, false},
        {"scaled", {-30, 75}, {0.25f, 0.75f}, {80, 40}, 2.5f, 0.4f, 0, false},
        {"turned", {120, 60}, {0.5f, 0.5f}, {30, 90}, 1, 1, 37, false},
        {"negative zero turn", {1, 2}, {0.5f, 0.5f}, {8, 8}, 1, 1, -0.0f, false},
        {"mirrored and turned", {5, 5}, {1, 0}, {10, 10}, -1.5f, 3, -250, false},
        {"whole turns back", {0, -7}, {0, 1}, {3, 3}, 1, -1, -720, false},
        {"layer-like", {40, 80}, {0.5f, 0.5f}, {480, 800}, 0.8f, 0.8f, 12, true},
        {"scaled to zero", {9, 9}, {0.5f, 0.5f}, {16, 16}, 0, 0.5f, 0, false},
    };
    const Vec2 points[] = {{0, 0}, {13.5f, -7.25f}, {480, 800}, {-100, 333}};
    // Each case nested in the one before it, under the scene.
    Node* up = scene();
    std::vector<Node*> chain;
    for (const auto& c : cases) {
        Node* node = case_node(c);
        up->add_child(node);
        chain.push_back(node);
        up = node;
    }
    for (size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Node* node = chain[i];
        // The walk up to the world composes each ancestor's own transform in turn.
        eng::AffineTransform world = node->node_to_parent_transform();
        // The ancestor's transform goes on the left at each step: for a node n in p under the
        // scene s this gives s * (p * n). Floating-point products depend on that grouping, so
        // equality to the last bit asks the engine to multiply in the same order.
        for (const Node* above = node->parent(); above; above = above->parent())
            world = above->node_to_parent_transform() * world;
        EXPECT_TRUE(same_bits(node->node_to_world_transform(), world));
        for (const Vec2& p : points) {
            EXPECT_EQ(node->convert_to_world_space(p), world.apply(p)) << eng::to_text(p);
            // The last case has no true inverse; the node must then give whatever inverse() itself
            // makes of it.
            EXPECT_EQ(node->convert_to_node_space(p), world.inverse().apply(p)) << eng::to_text(p);
        }
    }
}

TEST_F(NodeTest, RotationIsClockwiseAroundTheAnchor) {
    Node* node = Node::create();
    node->set_content_size(eng::Size(20, 10));
    node->set_anchor_point(Vec2(0.5f, 0.5f));
    node->set_position(100, 100);
    // Clockwise with y pointing up, a quarter turn takes an offset (x, y) from the anchor to (y,
    // -x). The point (20, 5) is (10, 0) away from the anchor at (10, 5), which becomes (0, -10)
    // and lands on (100, 90).
    node->set_rotation(90);
    scene()->add_child(node);
    // The right middle of the content turns down under the anchor, exactly.
    EXPECT_EQ(node->convert_to_world_space(Vec2(20, 5)), Vec2(100, 90));
    EXPECT_EQ(node->convert_to_node_space(Vec2(100, 90)), Vec2(20, 5));
    // A turned node's box in its parent is the turned content.
    const eng::Rect box = node->bounding_box();
    // Turned by a quarter, the 20 x 10 content is 10 wide and 20 high around (100, 100): 95 to 105
    // across and 90 to 110 up.
    EXPECT_EQ(box, eng::Rect(95, 90, 10, 20));
}

TEST_F(NodeTest, ChildSpaceFollowsAScaledParent) {
    Node* board = Node::create();
    board->set_position(40, 100);
    board->setScale(0.5f);
    Node* cell = Node::create();
    cell->set_position(80, 80);
    board->add_child(cell);
    scene()->add_child(board);
    // The cell's (80, 80) is halved to (40, 40) and then moved by the board's (40, 100).
    EXPECT_EQ(cell->convert_to_world_space(Vec2()), Vec2(80, 140));
    EXPECT_EQ(board->convert_to_node_space(Vec2(80, 140)), Vec2(80, 80));
}

TEST_F(NodeTest, AScaledToZeroNodeMapsBackWithoutDividingByZero) {
    Node* node = Node::create();
    node->setScale(0);
    scene()->add_child(node);
    // With a scale of zero the determinant is zero, and a plain inverse would yield infinities or
    // NaN. Only finite numbers are asked for, not particular ones.
    const Vec2 p = node->convert_to_node_space(Vec2(10, 10));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(NodeTest, DumpShowsTheSubtreeWithItsSettings) {
    Node* panel = named("panel");
    panel->set_position(10, 20);
    panel->set_tag(7);
    // A frame name that is not in the cache still gives a sprite, which the dump marks as missing.
    eng::Sprite* icon = eng::Sprite::create_with_sprite_frame_name("icon.png");
    icon->set_name("icon");
    icon->setScale(2, 3);
    icon->set_rotation(45);
    icon->set_opacity(128);
    icon->set_visible(false);
    panel->add_child(icon, 3);
    eng::Label* text = eng::Label::create_with_system_font("12", "Arial", 20);
    text->set_name("score");
    panel->add_child(text);
    // Settings at their defaults are left out: the panel shows no z, scale or rot. Children are
    // indented by two blanks and stand in insertion order, so the icon comes first in spite of its
    // higher z.
    EXPECT_EQ(panel->dump(),
              "Node \"panel\" tag=7 pos=(10, 20)\n"
              "  Sprite \"icon\" z=3 pos=(0, 0) scale=2,3 rot=45 opacity=128 hidden "
              "frame=\"icon.png\" missing\n"
              "  Label \"score\" pos=(0, 0) size=20 x 20 system text=\"12\"\n");
}

// A node that starts work in init and then refuses, the way a dialog whose layout is missing does.
class Refusing : public Node {
public:
    // All three registrations are made before the refusal, so the action manager and the scheduler
    // already know a node that is about to be deleted.
    bool init() override {
        Node::init();
        run_action(eng::MoveBy::create(1, Vec2(1, 0)));
        schedule([](float) {}, 0.1f, "poll");
        schedule_update();
        return false;
    }
};

TEST_F(NodeTest, ANodeDeletedAfterAFailedInitLeavesNothingBehind) {
    // Made with plain new and never autoreleased, so no pool entry is left to release it again
    // after the delete below.
    auto* n = new Refusing();
    EXPECT_FALSE(n->init());
    delete n;
    tk::tick(30);  // the action manager and the scheduler no longer know it
    EXPECT_TRUE(eng::Director::instance()->idle());
}

// A node that removes itself from its own per-frame hook.
class Leaver : public Node {
public:
    static Leaver* make(std::vector<std::string>* log) {
        auto* n = new Leaver();
        n->init();
        n->log_ = log;
        n->autorelease();
        return n;
    }
    ~Leaver() override { log_->push_back("deleted"); }
    void update(float) override {
        log_->push_back("update");
        remove_from_parent();
        // log_ is a member, so this line would read freed memory if the removal deleted the node
        // at once.
        log_->push_back("still here");
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

TEST_F(NodeTest, ANodeRemovingItselfInItsUpdateLivesUntilTheUpdateReturns) {
    Leaver* n = Leaver::make(&log);
    scene()->add_child(n);
    n->schedule_update();
    // Three ticks could bring three updates, but the removal also drops the per-frame hook, so the
    // log shows one. "deleted" has to come after "still here", once the hook has returned.
    tk::tick(3);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "still here", "deleted"}));
}

}  // namespace
