/*
 * Exercises the PUI helpers against real engine nodes under the fixture's scene: finding and
 * switching nodes by name, building movies, dialogs, sprites and labels, and loading atlases. A
 * creator's result is judged by what it left in the tree, meaning its parent, z order, position,
 * scale and running timeline, and time moves only when a test ticks it. Strict asset policy makes
 * creators refuse missing assets, while the lenient one lets them go on with placeholders. Tests
 * that outlive a node's place in the tree hold it in a Retained handle.
 */
#include "foundation/PUI.h"

#include "engine/AssetPolicy.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GridNode.h"
#include "engine/Image.h"
#include "engine/Journal.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Timeline.h"
#include "foundation/NMStar.h"
#include "foundation/PRandom.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"
#include "support/GameStage.h"
#include "testkit/Stage.h"

#include <string>
#include <vector>

namespace {

const std::string kDialogLayout = "layouts/dialog_test.csb";
const std::string kMovieLayout = "layouts/movie_test.csb";
constexpr char kLeaves[] = "csb_symbol_spine1/spine_loading/csb_leaves_loading.csb";

// Builds the start of a PNG: the 8-byte signature, the IHDR length and type, width, height and
// five more header bytes, 29 bytes in all. There is no checksum and no pixel data, so it serves
// only where the picture's size is read. The explicit string lengths are needed because the
// literals contain zero bytes.
std::string png_header(unsigned w, unsigned h) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the highest byte first, so a width of 50 becomes the bytes 00 00 00
    // 32 in hex.
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    bytes += std::string(5, '\0');
    return bytes;
}

// A named node added under a parent (retained by it).
eng::Node* add(eng::Node* parent, const std::string& name) {
    eng::Node* node = eng::Node::create();
    node->set_name(name);
    parent->add_child(node);
    return node;
}

// Returns the first timeline among the node's running actions, or null if there is none. A
// timeline that has stopped on its last frame can still be attached, so finding one does not mean
// it is playing.
eng::Timeline* timeline_of(eng::Node* node) {
    for (eng::Action* action : node->running_actions())
        if (auto* timeline = dynamic_cast<eng::Timeline*>(action)) return timeline;
    return nullptr;
}

class PUITest : public tk::GameStage {
protected:
    // The loading tip is process-wide: each test leaves it as it found it, so the check of its
    // start value holds whatever ran before.
    void SetUp() override {
        tk::GameStage::SetUp();
        tip_before_ = PUI::str_loading_tip;
    }
    void TearDown() override {
        PUI::str_loading_tip = tip_before_;
        tk::GameStage::TearDown();
    }
    std::string layout(const std::string& name) const { return fixture(name); }
    eng::Node* root() const { return scene(); }

private:
    std::string tip_before_;
};

// ---- Finding, showing and hiding ------------------------------------------------------------

TEST_F(PUITest, FindByNameWalksDepthFirstTheNodeItselfFirst) {
    // x
    // +- a
    // |  +- x      (a second "x", below the root)
    // |  +- c      (found before the root's own "c")
    // |     +- d
    // +- c
    //    +- e
    eng::Node* x = add(root(), "x");
    eng::Node* a = add(x, "a");
    eng::Node* inner_x = add(a, "x");
    eng::Node* first_c = add(a, "c");
    eng::Node* d = add(first_c, "d");
    eng::Node* second_c = add(x, "c");
    eng::Node* e = add(second_c, "e");

    // The first match in walk order wins, so "c" is the one under a and not the direct child of x.
    // The empty name finds nothing here because each node of this tree has a name. It is compared
    // like any other name, as the look-alike test further down shows.
    const struct {
        const char* name;
        eng::Node* expected;
    } cases[] = {
        {"x", x}, {"a", a}, {"c", first_c}, {"d", d}, {"e", e}, {"none", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(PUI::of_find_by_name(x, c.name), c.expected) << c.name;
    // The search covers only the given node and what lies below it, so starting at a skips the
    // outer x.
    EXPECT_EQ(PUI::of_find_by_name(a, "x"), inner_x);
    EXPECT_EQ(PUI::of_find_by_name(nullptr, "x"), nullptr);
}

// Panels find their parts by name again and again: each answer follows every change of the
// tree since the last one, as a fresh walk finds it.
TEST_F(PUITest, FindByNameAgainFollowsEveryChangeOfTheTreeBelow) {
    eng::Node* top = add(root(), "top");
    eng::Node* a = add(top, "a");
    eng::Node* b = add(top, "b");
    eng::Node* late_x = add(b, "x");
    const auto find_x = [&] { return PUI::of_find_by_name(top, "x"); };
    EXPECT_EQ(find_x(), late_x);
    // Asking twice without a change in between must give the same answer, in case the first result
    // was remembered.
    EXPECT_EQ(find_x(), late_x);
    EXPECT_EQ(PUI::of_find_by_name(top, "none"), nullptr);

    // An "x" earlier in the walk, added deep below a child.
    eng::Node* deep = add(add(a, "inner"), "x");
    // The new node sits two levels down, but under a, which comes before b in the walk, so it now
    // hides late_x.
    EXPECT_EQ(find_x(), deep);
    // Renamed away, then another node renamed to it.
    deep->set_name("y");
    EXPECT_EQ(find_x(), late_x);
    a->set_name("x");
    // A node is tested before its children and its later siblings, so the renamed a beats the "x"
    // under b.
    EXPECT_EQ(find_x(), a);
    a->set_name("a");
    // A name looked for and not there, then added.
    EXPECT_EQ(PUI::of_find_by_name(top, "none"), nullptr);
    eng::Node* none = add(b, "none");
    EXPECT_EQ(PUI::of_find_by_name(top, "none"), none);
    // The found node taken away, then its subtree moved elsewhere.
    late_x->remove_from_parent(true);
    EXPECT_EQ(find_x(), nullptr);
    // The parent held b, so without this extra reference b could be destroyed on removal, and the
    // search inside it below would touch a dead node.
    eng::Retained<eng::Node> kept(b);
    b->remove_from_parent(false);
    EXPECT_EQ(PUI::of_find_by_name(top, "none"), nullptr);
    EXPECT_EQ(PUI::of_find_by_name(b, "none"), none);
    // The node walked from itself renamed: found as itself.
    top->set_name("x");
    EXPECT_EQ(find_x(), top);

    // A node made after another went, at whatever address, holding other nodes.
    for (int round = 0; round < 4; ++round) {
        eng::Retained<eng::Node> fresh(eng::Node::create());
        fresh->set_name("fresh");
        eng::Node* part = eng::Node::create();
        part->set_name(round % 2 == 0 ? "x" : "other");
        fresh->add_child(part);
        // Each round's nodes die at the end of the loop body, so a later round may reuse their
        // addresses. The parts alternate between "x" and "other", so an answer remembered by
        // address alone would show up as a stale pointer in rounds 1 and 3.
        EXPECT_EQ(PUI::of_find_by_name(fresh.get(), "x"), round % 2 == 0 ? part : nullptr);
    }
}

// The first node of a name as a plain depth-first walk finds it, the node itself first.
eng::Node* first_named(eng::Node* node, const std::string& name) {
    if (node->name() == name) return node;
    for (eng::Node* child : node->children())
        if (eng::Node* found = first_named(child, name)) return found;
    return nullptr;
}

// Every node of a subtree, depth first.
void all_nodes(eng::Node* node, std::vector<eng::Node*>& out) {
    out.push_back(node);
    for (eng::Node* child : node->children()) all_nodes(child, out);
}

// Names that agree in size, in their first letter or in all but their last: the search tells
// them apart however they differ, from every node of a tree and after changes to it.
TEST_F(PUITest, FindByNameAgreesWithAPlainWalkForNamesThatLookAlike) {
    const std::vector<std::string> names = {"",
                                            "a",
                                            "b",
                                            "ab",
                                            "ba",
                                            "abc",
                                            "abd",
                                            "xbc",
                                            "node_a",
                                            "node_b",
                                            "node_ab",
                                            "a_long_name_beyond_short",
                                            "a_long_name_beyond_shorT"};
    eng::Node* top = add(root(), "top");
    // Three levels below the top, names taken round the list so that each comes again.
    size_t next = 0;
    // The tree gets 4 + 12 + 24 = 40 nodes from 13 names, so each name occurs at least three
    // times, at different depths and in different branches.
    const auto name = [&] { return names[next++ % names.size()]; };
    for (int i = 0; i < 4; ++i) {
        eng::Node* a = add(top, name());
        for (int j = 0; j < 3; ++j) {
            eng::Node* b = add(a, name());
            for (int k = 0; k < 2; ++k) add(b, name());
        }
    }
    // Compares of_find_by_name with the plain recursive walk for every start node and every name.
    // The node list is gathered anew on each call, so it stays valid after nodes have been added
    // or removed.
    const auto check_all = [&](const char* when) {
        std::vector<eng::Node*> nodes;
        all_nodes(top, nodes);
        for (eng::Node* from : nodes)
            for (const std::string& n : names)
                EXPECT_EQ(PUI::of_find_by_name(from, n), first_named(from, n))
                    << when << ": \"" << n << "\" from \"" << from->name() << "\"";
    };
    check_all("as built");
    check_all("asked again");

    std::vector<eng::Node*> nodes;
    all_nodes(top, nodes);
    // Each first-level branch holds 1 + 3 * 3 = 10 nodes, so in depth-first order indexes 2 and 5
    // are second-level nodes of the first branch, 9 is one of its leaves and 14 is a leaf of the
    // second branch. The removed pointer must not be used again, which is why these indexes are
    // not reused after the changes.
    nodes[5]->set_name("abd");
    nodes[9]->set_name("");
    nodes[14]->remove_from_parent(true);
    add(nodes[2], "a");
    check_all("after changes");
}

TEST_F(PUITest, HideAllChildrenHidesOnlyTheDirectChildrenOfTheFoundNode) {
    eng::Node* holder = add(root(), "holder");
    eng::Node* one = add(holder, "one");
    eng::Node* two = add(holder, "two");
    eng::Node* below = add(one, "below");
    PUI::of_hide_allchildren(root(), "holder");
    EXPECT_TRUE(holder->visible());
    EXPECT_FALSE(one->visible());
    EXPECT_FALSE(two->visible());
    // visible() reports the node's own flag, so this one stays true although its parent is hidden.
    EXPECT_TRUE(below->visible());
    PUI::of_hide_allchildren(root(), "absent");  // nothing found, nothing happens
}

TEST_F(PUITest, SetVisibleRecursivelyReachesMatchesBelowMatches) {
    eng::Node* top = add(root(), "star");
    eng::Node* other = add(top, "other");
    eng::Node* inner = add(other, "star");
    eng::Node* deepest = add(inner, "star");
    // Unlike the search by name, this does not stop at the first match. It continues below
    // matching nodes and below others, so the "star" inside a "star" is reached too.
    PUI::of_set_visible_recursively(root(), "star", false);
    EXPECT_FALSE(top->visible());
    EXPECT_TRUE(other->visible());
    EXPECT_FALSE(inner->visible());
    EXPECT_FALSE(deepest->visible());
    // The start node takes part as well: top itself is named "star" and is switched on again.
    PUI::of_set_visible_recursively(top, "star", true);
    EXPECT_TRUE(top->visible() && inner->visible() && deepest->visible());
}

TEST_F(PUITest, LanguageVariantsShowTheLanguageOrFallBackToEnglish) {
    const struct {
        std::vector<std::string> children;
        const char* language;
        std::vector<bool> shown;
    } cases[] = {
        {{"title_en", "title_zh"}, "de", {true, false}},
        {{"title_en", "title_zh"}, "zh", {false, true}},
        {{"title_en", "title_zh"}, "en", {true, false}},
        // Names shorter than the suffix are hidden; the other names only by their ending.
        {{"_d", "a_de", "title_zh"}, "de", {false, true, false}},
        // No variant of the language and no English one: everything hidden.
        {{"title_fr", "title_zh"}, "de", {false, false}},
        // Only the last English child stands in.
        {{"a_en", "title_zh", "b_en"}, "de", {false, false, true}},
        // An English name of 3 characters is no fallback, but it matches "en" itself.
        {{"_en", "title_zh"}, "de", {false, false}},
        {{"_en", "title_zh"}, "en", {true, false}},
    };
    for (const auto& c : cases) {
        eng::Node* top = add(root(), "top");
        eng::Node* holder = add(top, "holder");
        std::vector<eng::Node*> children;
        for (const std::string& name : c.children) children.push_back(add(holder, name));
        // The choice is made for the whole group of children. In the "zh" case a variant exists,
        // so the English title is hidden. In the "de" case none exists, so the English one stands
        // in and "title_zh" stays hidden.
        PUI::of_language_hide_and_show(top, "holder", c.language);
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->visible(), c.shown[i]) << c.language << ": " << c.children[i];
        // Each case builds its own tree, and this one goes before the next is added under the same
        // root.
        top->remove_from_parent();
    }
}

// ---- Buttons --------------------------------------------------------------------------------

TEST_F(PUITest, ButtonSwitchesStopAtButtonsAndMenus) {
    // holder
    // +- outer (button)
    // |  +- inner (button inside a button: left alone)
    // +- group
    //    +- deep (button)
    //    +- menu
    //       +- item
    //       +- wrapper
    //          +- in_menu (button inside a menu: left alone)
    eng::Node* holder = add(root(), "holder");
    eng::Button* outer = eng::Button::create();
    holder->add_child(outer);
    eng::Button* inner = eng::Button::create();
    outer->add_child(inner);
    eng::Node* group = add(holder, "group");
    eng::Button* deep = eng::Button::create();
    group->add_child(deep);
    eng::Menu* menu = eng::Menu::create();
    group->add_child(menu);
    eng::MenuItem* item = eng::MenuItem::create([](eng::Node*) {});
    menu->add_item(item);
    eng::Node* wrapper = add(menu, "wrapper");
    eng::Button* in_menu = eng::Button::create();
    wrapper->add_child(in_menu);

    // The walk goes through plain nodes but switches a button or menu as a whole and does not
    // descend into it. So menu is disabled while item and in_menu keep their own flags.
    PUI::of_set_buttons_disabled(holder);
    EXPECT_FALSE(outer->enabled());
    EXPECT_TRUE(inner->enabled());
    EXPECT_FALSE(deep->enabled());
    EXPECT_FALSE(menu->enabled());
    EXPECT_TRUE(item->enabled());
    EXPECT_TRUE(in_menu->enabled());

    // Switching inner off by hand makes the next check meaningful: if enabling went on below
    // outer, inner would come back on.
    inner->set_enabled(false);
    PUI::of_set_buttons_enabled(holder);
    EXPECT_TRUE(outer->enabled());
    EXPECT_FALSE(inner->enabled());
    EXPECT_TRUE(deep->enabled());
    EXPECT_TRUE(menu->enabled());

    // A button given directly is switched alone.
    PUI::of_set_buttons_disabled(outer);
    EXPECT_FALSE(outer->enabled());
    EXPECT_FALSE(inner->enabled());
    PUI::of_set_buttons_enabled(outer);
    EXPECT_TRUE(outer->enabled());
    EXPECT_FALSE(inner->enabled());
    PUI::of_set_buttons_disabled(nullptr);
}

// ---- Layout movies and dialogs --------------------------------------------------------------

TEST_F(PUITest, ADialogLayoutIsCentredWithItsScale) {
    set_screen(720, 1280);
    // The last argument is the end frame, so the timeline runs once from frame 0 to 30 although
    // the layout is longer.
    eng::Node* node = PUI::of_create_dialog(root(), layout(kDialogLayout), 999, 1.5f, 30);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent(), root());
    EXPECT_EQ(node->local_z_order(), 999);
    EXPECT_EQ(node->scale(), 1.5f);
    // 400 x 300 points at 1.5 on 720 x 1280: (720 - 600) / 2 and (1280 - 450) / 2.
    EXPECT_EQ(node->position(), eng::Vec2(60, 415));
    eng::Timeline* timeline = timeline_of(node);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->start_frame(), 0);
    EXPECT_EQ(timeline->end_frame(), 30);
    EXPECT_FALSE(timeline->looping());
}

TEST_F(PUITest, DialogLayoutsPlayTheirFrameRangeOnce) {
    const struct {
        int start;
        int end;
        int expected_start;
        int expected_end;
    } cases[] = {
        {0, 60, 0, 60},
        {0, -1, 0, 130},  // below 0: the whole timeline
        {25, 100, 25, 100},
        {100, -5, 100, 130},
    };
    // A negative end stands for the layout's last frame, which is 130, while the start is kept:
    // 100 with -5 plays 100 to 130. Each timeline must also be set not to loop.
    for (const auto& c : cases) {
        eng::Node* node = PUI::of_create_dialog_with_start_end(root(), layout(kDialogLayout), 1, 1,
                                                               c.start, c.end);
        ASSERT_NE(node, nullptr);
        eng::Timeline* timeline = timeline_of(node);
        ASSERT_NE(timeline, nullptr);
        EXPECT_EQ(timeline->start_frame(), c.expected_start) << c.start << "-" << c.end;
        EXPECT_EQ(timeline->end_frame(), c.expected_end) << c.start << "-" << c.end;
        EXPECT_FALSE(timeline->looping());
    }
    // The plain dialog creator treats a negative end in the same way as the one with a start
    // frame.
    eng::Node* whole = PUI::of_create_dialog(root(), layout(kDialogLayout), 1, 1, -1);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(timeline_of(whole)->end_frame(), 130);
}

TEST_F(PUITest, MoviesPlayOnceAndGoLoopOrStayOnTheirLastFrame) {
    // The movie layout has frames 0 to 10 and turns "node_spin" once around.
    eng::Retained<eng::Node> once(
        PUI::of_create_movie_by_csb_once(root(), layout(kMovieLayout), 10, 20, 5, 2));
    eng::Retained<eng::Node> kept(
        PUI::of_create_movie_by_csb_retain(root(), layout(kMovieLayout), 0, 0, 5, 1));
    eng::Retained<eng::Node> looped(
        PUI::of_create_movie_by_csb_repeatforever(root(), layout(kMovieLayout), 0, 0, 5, 1));
    // The once movie leaves its parent when it ends, and the parent's reference goes with it. The
    // handles keep all three nodes alive so that they can still be examined afterwards.
    ASSERT_TRUE(once && kept && looped);
    EXPECT_EQ(once->position(), eng::Vec2(10, 20));
    EXPECT_EQ(once->scale(), 2);
    EXPECT_EQ(once->local_z_order(), 5);

    // One tick advances one frame, so nine ticks stop just short of the last frame, 10, and the
    // once movie must still be in the tree.
    tk::tick(9);
    EXPECT_EQ(once->parent(), root());
    tk::tick(1);
    // The last frame: the once movie has left, the others stay.
    EXPECT_EQ(once->parent(), nullptr);
    // Leaving the tree also ends the movie's timeline, so nothing goes on running on the detached
    // node.
    EXPECT_EQ(once->number_of_running_actions(), 0u);
    EXPECT_EQ(kept->parent(), root());
    EXPECT_EQ(looped->parent(), root());
    EXPECT_EQ(PUI::of_find_by_name(kept.get(), "node_spin")->rotation(), 360);

    // Long after the end, the retained movie must still hold frame 10 with its timeline attached
    // but stopped, while the looping one has wrapped three times.
    tk::tick(25);
    eng::Timeline* kept_timeline = timeline_of(kept.get());
    ASSERT_NE(kept_timeline, nullptr);
    EXPECT_FALSE(kept_timeline->playing());
    EXPECT_EQ(kept_timeline->current_frame(), 10);
    eng::Timeline* loop_timeline = timeline_of(looped.get());
    ASSERT_NE(loop_timeline, nullptr);
    EXPECT_TRUE(loop_timeline->playing());
    EXPECT_EQ(loop_timeline->current_frame(), 5);  // 35 frames into a 10-frame loop
    EXPECT_EQ(looped->parent(), root());
}

TEST_F(PUITest, CreatorsThatCannotBuildReturnNullAndAddNothing) {
    // In strict mode a missing asset makes the creators return null. In lenient mode some would
    // hand back a placeholder instead, and the null checks would not hold.
    eng::AssetPolicy::set_strict(true);
    const size_t children = root()->child_count();
    EXPECT_EQ(PUI::of_create_movie_by_csb_once(root(), "csb_none/none.csb", 0, 0, 1, 1), nullptr);
    EXPECT_EQ(PUI::of_create_movie_by_csb_retain(root(), "csb_none/none.csb", 0, 0, 1, 1), nullptr);
    EXPECT_EQ(PUI::of_create_movie_by_csb_repeatforever(root(), "csb_none/none.csb", 0, 0, 1, 1),
              nullptr);
    EXPECT_EQ(PUI::of_create_dialog(root(), "csb_none/none.csb", 1, 1, -1), nullptr);
    EXPECT_EQ(PUI::of_create_dialog_with_start_end(root(), "csb_none/none.csb", 1, 1, 0, 5),
              nullptr);
    EXPECT_EQ(PUI::of_create_sprite_by_position(root(), 0, 0, "pic/none.png", 1), nullptr);
    EXPECT_EQ(PUI::of_create_sprite_by_position(root(), 0, 0, 10, 10, "pic/none.png", 1), nullptr);
    EXPECT_EQ(PUI::of_create_sprite_by_rect(root(), eng::Rect(0, 0, 5, 5), "pic/none.png", 1),
              nullptr);
    EXPECT_EQ(PUI::of_create_sprite_by_position_frame(root(), 0, 0, "none.png", 1), nullptr);
    EXPECT_EQ(PUI::of_create_sprite_by_position_frame(root(), 0, 0, 4, 4, "none.png", 1), nullptr);
    EXPECT_EQ(PUI::of_create_sprite_by_rect_frame(root(), eng::Rect(0, 0, 5, 5), "none.png", 1),
              nullptr);
    // The count taken before the calls shows that a failed creator does not leave a half-built
    // node behind under the parent.
    EXPECT_EQ(root()->child_count(), children);

    // Without a parent there is nothing to add to, even for assets that exist.
    eng::AssetPolicy::set_strict(false);
    EXPECT_EQ(PUI::of_create_movie_by_csb_once(nullptr, layout(kMovieLayout), 0, 0, 1, 1), nullptr);
    EXPECT_EQ(PUI::of_create_dialog(nullptr, layout(kDialogLayout), 1, 1, -1), nullptr);
    EXPECT_EQ(PUI::of_create_message_top(nullptr, "text_tryusemagic"), nullptr);
    EXPECT_EQ(PUI::of_create_sprite_by_position(nullptr, 0, 0, "pic/none.png", 1), nullptr);
    EXPECT_EQ(PUI::of_create_sprite_by_position_frame(nullptr, 0, 0, "none.png", 1), nullptr);
}

TEST_F(PUITest, PlayNodeActionPlaysTheTimelineOnTheNamedNode) {
    eng::Node* holder = add(root(), "holder");
    eng::Node* target = add(holder, "node_spin");
    // The action runs on the node found by name, not on the holder passed in. The last argument
    // asks for looping.
    PUI::of_play_node_csb_action(holder, "node_spin", layout(kMovieLayout), true);
    eng::Timeline* timeline = timeline_of(target);
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->looping());
    EXPECT_EQ(timeline->start_frame(), 0);
    PUI::of_play_node_csb_action(holder, "absent", layout(kMovieLayout), true);
    // The name is not found, so no action may land on the holder in its place.
    EXPECT_EQ(holder->number_of_running_actions(), 0u);
}

// ---- Sprites --------------------------------------------------------------------------------

TEST_F(PUITest, SpritesFillTheirRectangleOrSizeAndKeepScaleOneWithoutASize) {
    // The picture file is only a PNG header, which is enough because these tests use nothing but
    // its size of 50 x 25.
    ASSERT_TRUE(tk::write_file(writable() + "pic_50x25.png", png_header(50, 25)));
    const std::string picture = writable() + "pic_50x25.png";

    eng::Sprite* in_rect =
        PUI::of_create_sprite_by_rect(root(), eng::Rect(10, 20, 100, 50), picture, 3);
    ASSERT_NE(in_rect, nullptr);
    EXPECT_EQ(in_rect->parent(), root());
    EXPECT_EQ(in_rect->local_z_order(), 3);
    // The sprite is placed at the centre of the rectangle, 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    // Both axes are stretched to fill it, 100 / 50 and 50 / 25, which gives scale 2 each way.
    EXPECT_EQ(in_rect->position(), eng::Vec2(60, 45));
    EXPECT_EQ(in_rect->scale_x(), 2);
    EXPECT_EQ(in_rect->scale_y(), 2);

    const struct {
        float width;
        float height;
        float scale_x;
        float scale_y;
    } sized[] = {
        {100, 50, 2, 2},
        {25, 100, 0.5f, 4},
        {0, 50, 1, 2},
        {-3, -1, 1, 1},
    };
    // Each axis is scaled on its own, so 25 x 100 gives 25 / 50 = 0.5 and 100 / 25 = 4 and may
    // distort the picture. A width or height of 0 or less leaves that axis at scale 1.
    for (const auto& c : sized) {
        eng::Sprite* s =
            PUI::of_create_sprite_by_position(root(), 7, 8, c.width, c.height, picture, 2);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->position(), eng::Vec2(7, 8));
        EXPECT_EQ(s->scale_x(), c.scale_x) << c.width << "x" << c.height;
        EXPECT_EQ(s->scale_y(), c.scale_y) << c.width << "x" << c.height;
    }

    // A picture without a size (a lenient placeholder) keeps scale 1 instead of dividing by 0.
    eng::Sprite* empty = PUI::of_create_sprite_by_position(root(), 0, 0, 40, 40, "pic/none.png", 1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->scale_x(), 1);
    EXPECT_EQ(empty->scale_y(), 1);
    eng::Sprite* empty_rect =
        PUI::of_create_sprite_by_rect(root(), eng::Rect(0, 0, 40, 40), "pic/none.png", 1);
    ASSERT_NE(empty_rect, nullptr);
    EXPECT_EQ(empty_rect->scale_x(), 1);

    // The overload without a size must keep the picture at its own size.
    eng::Sprite* plain = PUI::of_create_sprite_by_position(root(), 3, 4, picture, 6);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->position(), eng::Vec2(3, 4));
    EXPECT_EQ(plain->local_z_order(), 6);
    EXPECT_EQ(plain->scale_x(), 1);
}

TEST_F(PUITest, FrameSpritesUseTheFramesOfTheCache) {
    // Registers a 40 x 20 frame by hand. The scales below follow from it: 80 x 10 gives 2 and 0.5.
    eng::SpriteFrameCache::add("tile.png", "tex/tiles.png", eng::Rect(0, 0, 40, 20));
    eng::Sprite* at = PUI::of_create_sprite_by_position_frame(root(), 5, 6, "tile.png", 4);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->sprite_frame_name(), "tile.png");
    EXPECT_EQ(at->position(), eng::Vec2(5, 6));
    EXPECT_EQ(at->local_z_order(), 4);
    eng::Sprite* sized =
        PUI::of_create_sprite_by_position_frame(root(), 0, 0, 80, 10, "tile.png", 1);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->scale_x(), 2);
    EXPECT_EQ(sized->scale_y(), 0.5f);
    eng::Sprite* boxed =
        PUI::of_create_sprite_by_rect_frame(root(), eng::Rect(0, 0, 20, 40), "tile.png", 1);
    ASSERT_NE(boxed, nullptr);
    // As with plain pictures, the rectangle's centre becomes the position, and 20 / 40 and 40 / 20
    // become the scales.
    EXPECT_EQ(boxed->position(), eng::Vec2(10, 20));
    EXPECT_EQ(boxed->scale_x(), 0.5f);
    EXPECT_EQ(boxed->scale_y(), 2);
}

// ---- Particles ------------------------------------------------------------------------------

TEST_F(PUITest, ScalingAParticleEffectScalesSizesSpeedsGravityAndPositionsOnly) {
    eng::ParticleSystem* p = eng::ParticleSystem::create_with_total_particles(50);
    ASSERT_NE(p, nullptr);
    p->set_start_size(10);
    p->set_start_size_var(2);
    p->set_end_size(4);
    p->set_end_size_var(1);
    p->set_speed(100);
    p->set_speed_var(20);
    p->set_gravity(eng::Vec2(3, -9));
    p->set_source_position(eng::Vec2(5, 6));
    p->set_pos_var(eng::Vec2(7, 8));
    p->set_angle(45);
    p->set_angle_var(10);
    p->set_life(1.5f);
    p->set_life_var(0.5f);
    p->set_emission_rate(30);

    // Lengths, speeds and gravity grow by the same factor while the lifetimes stay, so the effect
    // keeps its shape and timing and only becomes twice as large. Scaling the life as well would
    // make particles travel too far, and scaling the angles would turn the effect.
    PUI::of_scale_particle(p, 2);
    EXPECT_EQ(p->start_size(), 20);
    EXPECT_EQ(p->start_size_var(), 4);
    EXPECT_EQ(p->end_size(), 8);
    EXPECT_EQ(p->end_size_var(), 2);
    EXPECT_EQ(p->speed(), 200);
    EXPECT_EQ(p->speed_var(), 40);
    EXPECT_EQ(p->gravity(), eng::Vec2(6, -18));
    EXPECT_EQ(p->source_position(), eng::Vec2(10, 12));
    EXPECT_EQ(p->pos_var(), eng::Vec2(14, 16));
    EXPECT_EQ(p->angle(), 45);
    EXPECT_EQ(p->angle_var(), 10);
    EXPECT_EQ(p->life(), 1.5f);
    EXPECT_EQ(p->life_var(), 0.5f);
    EXPECT_EQ(p->emission_rate(), 30);
    EXPECT_EQ(p->total_particles(), 50);
    // A null effect is ignored.
    PUI::of_scale_particle(nullptr, 2);
}

TEST_F(PUITest, RemovingParticlesCapsAndHidesEveryEffectBelow) {
    eng::Node* holder = add(root(), "holder");
    eng::ParticleSystem* big = eng::ParticleSystem::create_with_total_particles(50);
    eng::ParticleSystem* small = eng::ParticleSystem::create_with_total_particles(2);
    holder->add_child(big);
    add(holder, "group")->add_child(small);
    // The number of particles is capped at 3, not set to it: 50 drops to 3, while 2 stays at 2.
    // The smaller effect sits one level deeper, so it also shows that the walk covers the whole
    // subtree.
    PUI::of_remove_particles(holder);
    EXPECT_EQ(big->total_particles(), 3);
    EXPECT_EQ(small->total_particles(), 2);
    EXPECT_FALSE(big->visible());
    EXPECT_FALSE(small->visible());
}

// ---- Top message and loading tip ------------------------------------------------------------

TEST_F(PUITest, TheTopMessageSpansTheLayerTopShowsOneMessageAndGoes) {
    set_screen(720, 1280);
    eng::Layer* layer = eng::Layer::create();
    root()->add_child(layer);
    // The message removes itself when its timeline ends, so this handle keeps it valid for the
    // last parent check.
    eng::Retained<eng::Node> message(PUI::of_create_message_top(layer, "text_tryusemagic"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(eng::AssetPolicy::missing().empty());
    EXPECT_EQ(message->parent(), layer);
    EXPECT_EQ(message->local_z_order(), 9999);
    EXPECT_EQ(message->anchor_point(), eng::Vec2(0, 1));
    // With the anchor at its top left corner, the message at (0, 1280) hangs down from the upper
    // edge of the 1280-point layer.
    EXPECT_EQ(message->position(), eng::Vec2(0, 1280));
    EXPECT_EQ(message->scale(), 1.5f);  // 720 / the layout's 480
    eng::Node* holder = PUI::of_find_by_name(message.get(), "node_message");
    ASSERT_NE(holder, nullptr);
    // The layout holds several message texts side by side, and only the one with the requested
    // name may be visible.
    for (eng::Node* child : holder->children())
        EXPECT_EQ(child->visible(), child->name() == "text_tryusemagic") << child->name();

    eng::Timeline* timeline = timeline_of(message.get());
    ASSERT_NE(timeline, nullptr);
    const int length = timeline->last_frame();
    // One tick before the last frame the message must still be there, and the next tick must take
    // it away. The length comes from the layout itself, so the test follows changes to it.
    tk::tick(length - 1);
    EXPECT_EQ(message->parent(), layer);
    tk::tick(1);
    EXPECT_EQ(message->parent(), nullptr);

    // An unknown message shows nothing.
    eng::Node* other = PUI::of_create_message_top(layer, "text_unknown");
    ASSERT_NE(other, nullptr);
    for (eng::Node* child : PUI::of_find_by_name(other, "node_message")->children())
        EXPECT_FALSE(child->visible());
}

TEST_F(PUITest, TheLoadingTipStartsAtTheFirstAndIsDrawnAmongThree) {
    EXPECT_EQ(PUI::str_loading_tip, "sp_loading_help0");
    eng::Node* leaves = PUI::of_create_movie_by_csb_retain(root(), kLeaves, 0, 0, 2000, 1);
    ASSERT_NE(leaves, nullptr);
    EXPECT_TRUE(eng::AssetPolicy::missing().empty());
    eng::Node* tips = PUI::of_find_by_name(leaves, "node_effect");
    ASSERT_NE(tips, nullptr);
    // Three tips match the draw below, which yields 0 to 2 and forms the names sp_loading_help0 to
    // sp_loading_help2.
    ASSERT_EQ(tips->child_count(), 3u);

    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // The generator is seeded twice with the same value, first to predict the draw and then to
        // let of_set_loading make it. This works only while that call takes its tip from the first
        // number it draws, with the same range of 3.
        PRandom::seed(seed);
        const std::string expected = "sp_loading_help" + std::to_string(PRandom::below(3));
        PRandom::seed(seed);
        PUI::of_set_loading(leaves, true);
        EXPECT_EQ(PUI::str_loading_tip, expected) << seed;
        for (eng::Node* tip : tips->children())
            EXPECT_EQ(tip->visible(), tip->name() == expected) << seed << " " << tip->name();
    }

    // Without a new pick the same tip shows again.
    const std::string kept = PUI::str_loading_tip;
    // All tips are switched on first, so the check proves that the call hides the others and does
    // not just leave an earlier state alone.
    for (eng::Node* tip : tips->children()) tip->set_visible(true);
    PUI::of_set_loading(leaves, false);
    EXPECT_EQ(PUI::str_loading_tip, kept);
    for (eng::Node* tip : tips->children()) EXPECT_EQ(tip->visible(), tip->name() == kept);
    // Null leaves are accepted and ignored.
    PUI::of_set_loading(nullptr, false);
}

TEST_F(PUITest, TheLeafTransitionClosesAtFrame25AndOpensToItsEnd) {
    // Frames 0 to 25 of the layout close the leaves, and the rest open them again, so one timeline
    // serves both halves of the transition.
    eng::Node* leaves = PUI::of_create_dialog_with_start_end(root(), kLeaves, 2000, 1, 0, 25);
    ASSERT_NE(leaves, nullptr);
    eng::Node* tips = PUI::of_find_by_name(leaves, "node_effect");
    ASSERT_NE(tips, nullptr);
    EXPECT_FALSE(tips->visible());
    tk::tick(25);
    eng::Timeline* timeline = timeline_of(leaves);
    EXPECT_FALSE(timeline->playing());
    EXPECT_EQ(timeline->current_frame(), 25);
    EXPECT_TRUE(tips->visible());  // the tip shows while the leaves are closed
    // The same timeline goes on from frame 25 without looping and runs to its end. Only then is
    // the tip hidden again.
    timeline->play(25, false);
    tk::run_until_idle();
    EXPECT_FALSE(tips->visible());
    // Makes sure there are frames left after 25, since otherwise the opening half would be empty.
    EXPECT_GT(timeline->last_frame(), 25);
}

TEST_F(PUITest, TheLoadingGridHoldsTheBackgroundScaledAtTheTopAndSwitchesTheDepthTestOff) {
    // The depth test is switched on beforehand, so that finding it off afterwards is the work of
    // of_play_loading.
    eng::Director::instance()->set_depth_test(true);
    eng::Node* grid = PUI::of_play_loading(root(), true, 1.5f, 2);
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(dynamic_cast<eng::GridNode*>(grid), nullptr);
    EXPECT_TRUE(dynamic_cast<eng::GridNode*>(grid)->grid_active());
    EXPECT_EQ(grid->parent(), root());
    EXPECT_EQ(grid->local_z_order(), 9999);
    // The grid holds nothing but the background sprite, anchored at its lower left corner and
    // scaled by the two factors given, not fitted to the screen.
    ASSERT_EQ(grid->child_count(), 1u);
    auto* picture = dynamic_cast<eng::Sprite*>(grid->children()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture_name(), "background/back_game0.jpg");
    EXPECT_EQ(picture->anchor_point(), eng::Vec2(0, 0));
    EXPECT_EQ(picture->position(), eng::Vec2(0, 0));
    EXPECT_EQ(picture->scale_x(), 1.5f);
    EXPECT_EQ(picture->scale_y(), 2);
    EXPECT_FALSE(eng::Director::instance()->depth_test());

    // A root without the picture (and none cached): in strict mode the grid is refused.
    eng::FileUtils::set_asset_roots({writable()});
    eng::TextureCache::remove_texture_for_key("background/back_game0.jpg");
    eng::AssetPolicy::set_strict(true);
    // The first grid is still in the tree, so this count includes it, and the refused calls must
    // leave it unchanged.
    const size_t children = root()->child_count();
    EXPECT_EQ(PUI::of_play_loading(root(), false, 1, 1), nullptr);
    EXPECT_EQ(PUI::of_play_loading(nullptr, false, 1, 1), nullptr);
    EXPECT_EQ(root()->child_count(), children);
}

// ---- Atlases --------------------------------------------------------------------------------

// Picture bytes with a PNG header and a recognisable body of n bytes in all.
std::string picture_bytes(size_t n) {
    std::string bytes = png_header(8, 4);
    // The body bytes step by 7, so neighbours differ and a shifted or wrongly placed range would
    // be noticed. The resize matters for sizes below the 29 header bytes, such as the empty case.
    for (size_t i = bytes.size(); i < n; ++i) bytes += static_cast<char>(i * 7 + 3);
    bytes.resize(n);
    return bytes;
}

// Inverts the bits of bytes 100 to 199, stopping early if the text ends sooner. Inverting twice
// gives the original byte, so the operation that produced the stored form also restores the plain
// one.
std::string scrambled(std::string bytes) {
    for (size_t i = 100; i < 200 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(~static_cast<unsigned char>(bytes[i]));
    return bytes;
}

TEST_F(PUITest, UnscramblingInvertsTheWindowCutAtTheEnd) {
    const struct {
        size_t size;
        size_t inverted_from;
        size_t inverted_to;
    } cases[] = {
        {0, 0, 0},       {50, 0, 0},      {100, 0, 0},     {101, 100, 101},
        {150, 100, 150}, {200, 100, 200}, {300, 100, 200},
    };
    // A text of 101 bytes has only byte 100 changed, one of 150 bytes has 100 to 149, and one of
    // 300 bytes leaves 200 onwards alone. Texts of up to 100 bytes stay untouched.
    for (const auto& c : cases) {
        const std::string plain = picture_bytes(c.size);
        std::string bytes = plain;
        PUI::of_unscramble(bytes);
        ASSERT_EQ(bytes.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i) {
            const bool inverted = i >= c.inverted_from && i < c.inverted_to;
            const char expected =
                inverted ? static_cast<char>(~static_cast<unsigned char>(plain[i])) : plain[i];
            ASSERT_EQ(bytes[i], expected) << "size " << c.size << " byte " << i;
        }
    }
}

TEST_F(PUITest, AMarkedAtlasEntryRestoresItsTextureBeforeTheFramesAreAdded) {
    const std::string plain = picture_bytes(260);
    const std::string stored = scrambled(plain);
    const struct {
        const char* suffix;
        bool restored;
    } cases[] = {
        {"", false},   {",e", true}, {",E", true},   {",e,extra", true},
        {",x", false}, {",", false}, {",ee", false},
    };
    int n = 0;
    // The second comma-separated field decides: "e" in either case asks for restoring, and further
    // fields do not matter. The field must match whole, so "ee" does not count, nor does an empty
    // one.
    for (const auto& c : cases) {
        // Each case gets its own file name, so a texture or frame cached by an earlier case cannot
        // answer for it.
        const std::string name = writable() + "atlas" + std::to_string(n++);
        // The stored picture is the inverted one in every case, so an unmarked entry must load
        // these bytes as they are.
        ASSERT_TRUE(tk::write_file(name + ".png", stored));
        ASSERT_TRUE(tk::write_file(
            name + ".plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>frames</key><dict><key>" +
                name +
                "_tile.png</key><string>0 0 8 4</string>"
                "</dict></dict></plist>\n"));
        PUI::of_add_cache(name + c.suffix);
        const std::string what = std::string("entry suffix \"") + c.suffix + "\"";
        ASSERT_TRUE(eng::SpriteFrameCache::has(name + "_tile.png")) << what;
        const eng::SpriteFrame* frame = eng::SpriteFrameCache::get(name + "_tile.png");
        // The texture is looked up under the key the frame itself carries, so this checks the
        // picture the frames will really draw from.
        eng::Texture* texture = eng::TextureCache::texture_for_key(frame->texture);
        ASSERT_NE(texture, nullptr) << what;
        EXPECT_EQ(texture->data_size(), plain.size()) << what;
        // Inverting bytes does not change the size, so only the hash can tell the plain picture
        // from the stored one.
        EXPECT_EQ(texture->hash(), eng::Image::hash_bytes(c.restored ? plain : stored)) << what;
    }
}

TEST_F(PUITest, AMarkedAtlasWithoutItsPictureLeavesThePictureToTheEngine) {
    const std::string name = writable() + "atlas_lost";
    ASSERT_TRUE(
        tk::write_file(name + ".plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                       "<key>frames</key><dict><key>lost.png</key><string>0 0 8 4</string>"
                       "</dict></dict></plist>\n"));
    // Without the file there is nothing to restore and the result is null. of_add_cache must cope
    // with that and still go on to the frames.
    EXPECT_EQ(PUI::of_get_texture_decode(name + ".png"), nullptr);
    PUI::of_add_cache(name + ",e");
    // Lenient: the engine notes the picture as missing.
    const std::vector<std::string>& missing = eng::AssetPolicy::missing();
    EXPECT_NE(std::find(missing.begin(), missing.end(), name + ".png"), missing.end());

    // Strict: nothing is added, nothing breaks.
    eng::SpriteFrameCache::clear();
    eng::AssetPolicy::set_strict(true);
    PUI::of_add_cache(name + ",e");
    EXPECT_FALSE(eng::SpriteFrameCache::has("lost.png"));
    // Neither an entry without any files nor an empty entry may break the call, even in strict
    // mode.
    PUI::of_add_cache("tex/none,e");
    PUI::of_add_cache("");
}

TEST_F(PUITest, ARestoredTextureCarriesThePlainBytes) {
    // The sizes cover a picture that ends before byte 100, one that ends inside the inverted range
    // and one that reaches past it.
    for (size_t size : {60u, 150u, 400u}) {
        const std::string plain = picture_bytes(size);
        const std::string path = writable() + "pic" + std::to_string(size) + ".png";
        ASSERT_TRUE(tk::write_file(path, scrambled(plain)));
        eng::Texture* texture = PUI::of_get_texture_decode(path);
        ASSERT_NE(texture, nullptr) << size;
        EXPECT_EQ(texture->hash(), eng::Image::hash_bytes(plain)) << size;
        EXPECT_EQ(texture->data_size(), size);
        // The size of 8 x 4 is read from the header, which lies within the first 29 bytes and is
        // never inverted.
        EXPECT_EQ(texture->pixel_size(), eng::Size(8, 4));
    }
}

// ---- Number labels -------------------------------------------------------------------------

TEST_F(PUITest, NumberLabelsPickTheirPictureAndCellByFontName) {
    const struct {
        const char* font;
        const char* picture;
        int width;
        int height;
    } cases[] = {
        {"up_number_time", "number/up_number_time.png", 20, 27},
        {"up_number_moves", "number/up_number_moves.png", 43, 52},
        {"target_dialog_number_target", "number/target_dialog_number_target.png", 18, 21},
        {"down_number_magic_count", "number/down_number_magic_count.png", 19, 21},
        {"something_else", "number/number_text.png", 33, 35},
    };
    // The font name selects both the picture and the size of one character cell. An unknown name
    // falls back to the general number picture with its 33 x 35 cell and does not fail.
    for (const auto& c : cases) {
        eng::Label* label = PUI::create_number(c.font, root(), 10, 20, 7, "42", -2);
        ASSERT_NE(label, nullptr) << c.font;
        EXPECT_EQ(label->font(), c.picture);
        EXPECT_EQ(label->item_width(), c.width) << c.font;
        EXPECT_EQ(label->item_height(), c.height) << c.font;
        EXPECT_EQ(label->start_char(), '0');
        EXPECT_EQ(label->string(), "42");
        EXPECT_EQ(label->additional_kerning(), -2);
        EXPECT_EQ(label->anchor_point(), eng::Vec2(0.5f, 0.5f));
        EXPECT_EQ(label->position(), eng::Vec2(10, 20));
        EXPECT_EQ(label->local_z_order(), 7);
        EXPECT_EQ(label->parent(), root());
    }

    const struct {
        const char* font;
        const char* picture;
        int width;
        float kerning;
    } short_cases[] = {
        {"target_gaming", "number/number_target.png", 14, -1},
        {"stage_map", "number/number_map_level.png", 14, -3},
        {"price", "number/number_price.png", 26, -5},
        {"other", "number/number_target.png", 14, -1},
    };
    // In this family the font name also sets the kerning, from -1 to -5, and unknown names get the
    // same picture and values as "target_gaming".
    for (const auto& c : short_cases) {
        eng::Label* label = PUI::of_create_number(c.font, root(), 1, 2, 1.5f, 3, "9");
        ASSERT_NE(label, nullptr) << c.font;
        EXPECT_EQ(label->font(), c.picture);
        EXPECT_EQ(label->item_width(), c.width);
        EXPECT_EQ(label->additional_kerning(), c.kerning);
        EXPECT_EQ(label->scale(), 1.5f);
        EXPECT_EQ(label->string(), "9");
        // The shorter overload leaves out scale and text, so the label starts at scale 1 and
        // empty.
        eng::Label* plain = PUI::of_create_number(c.font, root(), 1, 2, 3);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->scale(), 1);
        EXPECT_EQ(plain->string(), "");
    }

    // The overload with a width and a height builds a TTF label for "font_normal" but returns null
    // for a font it does not know, unlike the overloads above, which fall back to a default.
    EXPECT_EQ(PUI::of_create_number("other", root(), 0, 0, 100.0f, 30.0f, 1), nullptr);
    eng::Label* ttf = PUI::of_create_number("font_normal", root(), 0, 0, 100.0f, 30.0f, 1);
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->kind(), eng::Label::Kind::kTTF);
    EXPECT_EQ(ttf->font(), "fonts/font_normal.ttf");
    eng::Label* level = PUI::of_create_number_level(root(), 0, 0, 1, "12");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->font(), "csb_ui888/fnt/fnt_move.fnt");
    EXPECT_EQ(level->additional_kerning(), -1);
    // Without a parent no label is returned, even for a known font.
    EXPECT_EQ(PUI::create_number("up_number_time", nullptr, 0, 0, 1, "1", 0), nullptr);
}

TEST_F(PUITest, LargeNumberLabelsTakeTheirCellAndFitTheirHeight) {
    const struct {
        const char* font;
        int width;
        int height;
        char first;
    } cases[] = {
        {"number_time", 61, 79, '0'},
        {"number_stage_a_group", 31, 39, '0'},
        {"number_score_adding", 22, 32, '+'},
        {"unknown", 22, 32, '+'},
    };
    for (const auto& c : cases) {
        // The height asked for is twice the cell height, so the vertical scale must come out as
        // exactly 2, for example 158 / 79 for "number_time".
        eng::Label* label = NMStar::of_create_number(c.font, root(), 50, 60, 100, 2 * c.height, 4);
        ASSERT_NE(label, nullptr) << c.font;
        // The font name always goes into the picture path. For an unknown name only the cell size
        // and first character fall back, here to 22 x 32 and '+'.
        EXPECT_EQ(label->font(), std::string("pic_number/") + c.font + ".png");
        EXPECT_EQ(label->item_width(), c.width) << c.font;
        EXPECT_EQ(label->start_char(), c.first) << c.font;
        EXPECT_EQ(label->position(), eng::Vec2(50, 60));
        EXPECT_EQ(label->scale_x(), 1);  // no text yet: no width to fit
        EXPECT_EQ(label->scale_y(), 2);
        EXPECT_EQ(label->local_z_order(), 4);
    }
}

// ---- Left over -----------------------------------------------------------------------------

TEST_F(PUITest, TheNativeAdvertGetsTheNodesRectangleOnScreenInWholePoints) {
    // The fake platform must be installed before the call, so that the advert request finds a
    // receiver and its arguments are recorded.
    plat::FakeOrvelPub platform;
    platform.install();
    eng::Node* holder = add(root(), "holder");
    holder->set_position(10.5f, 20.25f);
    eng::Node* box = add(holder, "box");
    box->set_content_size(eng::Size(100.75f, 50.5f));
    box->set_position(5, 6);
    PUI::of_show_ad_ori(box, true);
    const eng::BridgeCall* call = plat::Registry::last("of_oriad_play");
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(call->found);
    ASSERT_EQ(call->args.size(), 4u);
    // The box's place on screen includes its parent: 10.5 + 5 = 15.5 and 20.25 + 6 = 26.25.
    // Fractions are cut off and not rounded, so 15.5 becomes 15 and the width 100.75 becomes 100.
    const int64_t expected[] = {15, 26, 100, 50};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(call->args[i].number, expected[i]) << i;
    PUI::of_show_ad_ori(nullptr, true);
    // The count is still one, so the null node did not send a second request to the platform.
    EXPECT_EQ(plat::Registry::calls_of("of_oriad_play").size(), 1u);
}

TEST_F(PUITest, MenuItemsArePlacedAndSizedLikeSprites) {
    eng::Menu* menu = eng::Menu::create();
    root()->add_child(menu);
    eng::MenuItem* plain = eng::MenuItem::create([](eng::Node*) {});
    // The short form adds the item to the menu and places it without touching its scale.
    PUI::of_set_menuitemimage(menu, plain, 3, 4, 2);
    EXPECT_EQ(plain->parent(), menu);
    EXPECT_EQ(plain->position(), eng::Vec2(3, 4));
    EXPECT_EQ(plain->local_z_order(), 2);

    eng::MenuItem* sized = eng::MenuItem::create([](eng::Node*) {});
    sized->set_content_size(eng::Size(40, 20));
    // Width 80 over the item's 40 gives scale 2, while the height of 0 leaves the vertical scale
    // at 1, the same rule as for sprites.
    PUI::of_set_menuitemimage(menu, sized, 0, 0, 80, 0, 1);
    EXPECT_EQ(sized->scale_x(), 2);
    EXPECT_EQ(sized->scale_y(), 1);

    eng::MenuItem* boxed = eng::MenuItem::create([](eng::Node*) {});
    boxed->set_content_size(eng::Size(40, 20));
    // The item goes to the rectangle's centre, 10 + 20 / 2 = 20 and 10 + 40 / 2 = 30, and is
    // stretched by 20 / 40 and 40 / 20.
    PUI::of_set_menuitemimage(menu, boxed, eng::Rect(10, 10, 20, 40), 1);
    EXPECT_EQ(boxed->position(), eng::Vec2(20, 30));
    EXPECT_EQ(boxed->scale_x(), 0.5f);
    EXPECT_EQ(boxed->scale_y(), 2);
    // A missing menu or a missing item makes the call do nothing, so callers may pass either one
    // as null.
    PUI::of_set_menuitemimage(nullptr, boxed, 0, 0, 1);
    PUI::of_set_menuitemimage(menu, nullptr, 0, 0, 1);
}

}  // namespace
