/*
 * Writes small JSON layouts to the test's asset folder, loads them through LayoutLoader and checks
 * the resulting node trees, timelines, journal entries and notes of missing assets. AssetPolicy
 * holds the mode that the loader follows: strict gives null when something is missing, lenient
 * gives a node and records the path. That mode and its list are shared state, so tests that switch
 * modes or compare lists set them before a load. Nesting depth and include cycles are covered as
 * cases of a layout that cannot be built in full.
 */
#include "engine/LayoutLoader.h"

#include "engine/AssetPolicy.h"
#include "engine/BitmapText.h"
#include "engine/Button.h"
#include "engine/ImageView.h"
#include "engine/Journal.h"
#include "engine/LoadingBar.h"
#include "engine/Panel.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Text.h"
#include "engine/TextField.h"
#include "engine/Timeline.h"
#include "standin/OwnAssets.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using eng::AssetPolicy;
using eng::LayoutLoader;
using eng::Node;
using eng::Size;
using eng::Vec2;

class LayoutLoaderTest : public tk::OwnAssets {
protected:
    // The assets the full layout below needs.
    void put_pieces() {
        // The rectangles set the sizes checked later: the sprite becomes 64 by 32, the close
        // button 80 by 80 and the bar 300 by 20, as their layout entries give no size.
        eng::SpriteFrameCache::add("title.png", "tex/ui.png", eng::Rect(0, 0, 64, 32));
        eng::SpriteFrameCache::add("btn_close.png", "tex/ui.png", eng::Rect(64, 0, 80, 80));
        eng::SpriteFrameCache::add("bar.png", "tex/ui.png", eng::Rect(0, 80, 300, 20));
        put("ui/close_down.png", tk::png_bytes(40, 40));
        put("fnt/coins.fnt", "info");
        put("particle/star.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>total</key><integer>40</integer></dict></plist>)");
        put("spine/girl.json", R"({"skins": ["default", "skin1"], "animations": {"normal": 1}})");
        // The skeleton entry names the .json file; the atlas is looked up beside it under the same
        // name with the extension .atlas.
        put("spine/girl.atlas", "");
        // The root's own name and position differ from those of the include in kDialog, which
        // makes it visible that the include's fields win.
        put("csb/gift.csb", R"({"name": "gift_root", "pos": [1, 2], "frames": 20,
                                "children": [{"kind": "Sprite", "name": "sp_box"}]})");
    }
};

// Holds a child of each kind under test, together with values the loader has to correct or ignore:
// a percent of 140, text longer than max_length, an unknown kind, a position that is a string and
// a scale with three numbers. Strict mode builds it too once put_pieces() has run, because bad
// fields do not count as missing assets.
const char* const kDialog = R"({
  "name": "root", "size": [480, 800], "frames": 100,
  "children": [
    {"kind": "Panel", "name": "sprite_dialog_back", "size": [480, 800], "modal": true,
     "background": "solid", "background_color": [0, 0, 0], "background_opacity": 128},
    {"kind": "Sprite", "name": "sp_title", "frame": "title.png", "pos": [240, 700],
     "scale": [1.5, 2], "rot": 30, "opacity": 128, "z": 5, "flip_x": true},
    {"kind": "Button", "name": "button_close", "normal": "btn_close.png",
     "pressed": {"image": "ui/close_down.png"}, "pos": [420, 740], "enabled": false},
    {"kind": "Text", "name": "label_tip", "text": "Hello", "font_size": 20, "size": [200, 40]},
    {"kind": "BitmapText", "name": "fnt_coins", "text": "120", "font": "fnt/coins.fnt"},
    {"kind": "TextField", "name": "field_name", "placeholder": "name", "max_length": 3,
     "text": "abcdef"},
    {"kind": "LoadingBar", "name": "loadingbar_percent", "frame": "bar.png", "percent": 140,
     "direction": "right"},
    {"kind": "ImageView", "name": "img", "image": "ui/close_down.png", "touch": true,
     "visible": false, "anchor": [0, 1]},
    {"kind": "ScrollView", "name": "scrollview_map", "size": [480, 600], "inner": [480, 2000],
     "scroll_bar": false, "children": [{"name": "node_level_buttons", "pos": [0, 1900]}]},
    {"kind": "Particles", "name": "particle_2", "file": "particle/star.plist"},
    {"kind": "Skeleton", "name": "spine_girl", "file": "spine/girl.json", "skin": "skin1",
     "animation": "normal"},
    {"kind": "Include", "name": "node_gift", "file": "csb/gift.csb", "pos": [10, 20],
     "play": "loop"},
    {"kind": "Mystery", "name": "odd", "pos": "not a point", "scale": [1, 2, 3]}
  ]})";

TEST_F(LayoutLoaderTest, ALayoutGivesItsTreeWithExactNamesAndTheFieldsOfEveryKind) {
    put_pieces();
    put("csb/dialog.csb", kDialog);
    Node* root = LayoutLoader::create_node("csb/dialog.csb");
    ASSERT_NE(root, nullptr);
    // The lookups below pass no starting node, so the tree is attached to the scene first.
    scene()->add_child(root);
    // Names come parent first, then children in layout order. The empty name is the scroll view's
    // inner container, and gift_root is absent because the include's name replaced it.
    EXPECT_EQ(tk::walk_names(root),
              (std::vector<std::string>{
                  "root", "sprite_dialog_back", "sp_title", "button_close", "label_tip",
                  "fnt_coins", "field_name", "loadingbar_percent", "img", "scrollview_map", "",
                  "node_level_buttons", "particle_2", "spine_girl", "node_gift", "sp_box", "odd"}));
    EXPECT_EQ(root->content_size(), Size(480, 800));
    // Neither the root nor the title sets an anchor: a plain node starts at (0, 0), the sprite
    // below at its middle.
    EXPECT_EQ(root->anchor_point(), Vec2(0, 0));

    auto* back = tk::find_as<eng::Panel>("sprite_dialog_back");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->modal());
    EXPECT_EQ(back->background_color_opacity(), 128);

    auto* title = tk::find_as<eng::Sprite>("sp_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->sprite_frame_name(), "title.png");
    EXPECT_EQ(title->content_size(), Size(64, 32));
    EXPECT_EQ(title->anchor_point(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(title->position(), Vec2(240, 700));
    EXPECT_EQ(title->scale_x(), 1.5f);
    EXPECT_EQ(title->scale_y(), 2.0f);
    EXPECT_EQ(title->rotation(), 30.0f);
    EXPECT_EQ(title->opacity(), 128);
    EXPECT_EQ(title->local_z_order(), 5);
    EXPECT_TRUE(title->flipped_x());

    auto* close = tk::find_as<eng::Button>("button_close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->content_size(), Size(80, 80));
    EXPECT_EQ(close->pressed_picture(), eng::Picture("ui/close_down.png", eng::PictureType::kFile));
    EXPECT_FALSE(close->enabled());
    // Disabling a button leaves its touch flag on; the two are separate states.
    EXPECT_TRUE(close->touch_enabled());

    auto* tip = tk::find_as<eng::Text>("label_tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->string(), "Hello");
    EXPECT_EQ(tip->content_size(), Size(200, 40));  // its text area
    EXPECT_EQ(tk::find_as<eng::BitmapText>("fnt_coins")->font_file(), "fnt/coins.fnt");
    // The max_length limit also applies to text given by the layout, so "abcdef" is cut to 3
    // characters.
    EXPECT_EQ(tk::find_as<eng::TextField>("field_name")->string(), "abc");

    auto* bar = tk::find_as<eng::LoadingBar>("loadingbar_percent");
    ASSERT_NE(bar, nullptr);
    // 140 is clamped to the top of the range.
    EXPECT_EQ(bar->percent(), 100.0f);
    EXPECT_EQ(bar->direction(), eng::LoadingBar::Direction::kRight);
    EXPECT_EQ(bar->content_size(), Size(300, 20));

    auto* img = tk::find_as<eng::ImageView>("img");
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->visible());
    EXPECT_TRUE(img->touch_enabled());
    EXPECT_EQ(img->content_size(), Size(40, 40));
    EXPECT_EQ(img->anchor_point(), Vec2(0, 1));

    auto* map = tk::find_as<eng::ScrollView>("scrollview_map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->inner_container_size(), Size(480, 2000));
    // 600 of view less 2000 of content is -1400, the offset that lines up the two top edges.
    EXPECT_EQ(map->inner_container_position(), Vec2(0, -1400));  // the top in view
    // Layout children of a scroll view go into its inner container, not directly under the view
    // itself.
    EXPECT_EQ(tk::find("node_level_buttons")->parent(), map->inner_container());
    EXPECT_FALSE(map->scroll_bar_enabled());

    EXPECT_EQ(tk::find_as<eng::ParticleSystem>("particle_2")->total_particles(), 40);
    auto* girl = tk::find_as<eng::SkeletonNode>("spine_girl");
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->skin(), "skin1");
    EXPECT_EQ(girl->current_animation(0), "normal");
    // The layout says nothing about looping, so a looped animation is the default.
    EXPECT_TRUE(girl->current_loop(0));

    // The include is the nested layout's root under the include's name and fields, playing.
    Node* gift = tk::find("node_gift");
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->position(), Vec2(10, 20));
    EXPECT_EQ(tk::action_names(gift), std::vector<std::string>{"Timeline"});

    Node* odd = tk::find("odd");  // an unknown kind is a plain node; bad fields count as absent
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->type_name(), "Node");
    EXPECT_EQ(odd->position(), Vec2());
    // The three-number scale is dropped whole: taking its first two numbers would give a scale_y
    // of 2.
    EXPECT_EQ(odd->scale_y(), 1.0f);

    // The included layout is journaled ahead of the one that includes it.
    EXPECT_EQ(eng::Journal::texts("layout"),
              (std::vector<std::string>{"csb/gift.csb", "csb/dialog.csb"}));
    EXPECT_TRUE(AssetPolicy::missing().empty());
    EXPECT_EQ(LayoutLoader::create_timeline("csb/dialog.csb")->last_frame(), 100);
}

TEST_F(LayoutLoaderTest, SomethingMissingIsNullWhenStrictAndAPlaceholderNotedOtherwise) {
    struct Case {
        const char* what;
        const char* layout;   // null: no layout file at all
        const char* missing;  // what gets noted in lenient mode
    };
    // One thing is wrong in each row. A layout that is absent, malformed or not an object is noted
    // under its own path; for a missing piece inside it, the piece's path is noted.
    const Case cases[] = {
        {"no layout file", nullptr, "csb/case.csb"},
        {"malformed layout", "{\"name\": ", "csb/case.csb"},
        {"a layout that is no object", "[1, 2]", "csb/case.csb"},
        {"sprite frame", R"({"children": [{"kind": "Sprite", "frame": "nope.png"}]})", "nope.png"},
        {"button picture file",
         R"({"children": [{"kind": "Button", "normal": {"image": "ui/nope.png"}}]})",
         "ui/nope.png"},
        {"image view frame", R"({"children": [{"kind": "ImageView", "frame": "nope.png"}]})",
         "nope.png"},
        {"bitmap font", R"({"children": [{"kind": "BitmapText", "font": "fnt/nope.fnt"}]})",
         "fnt/nope.fnt"},
        {"included layout", R"({"children": [{"kind": "Include", "file": "csb/nope.csb"}]})",
         "csb/nope.csb"},
        {"include of itself", R"({"children": [{"kind": "Include", "file": "csb/case.csb"}]})",
         "csb/case.csb"},
        {"particle definition",
         R"({"children": [{"kind": "Particles", "file": "particle/nope.plist"}]})",
         "particle/nope.plist"},
        {"skeleton atlas", R"({"children": [{"kind": "Skeleton", "file": "spine/lone.json"}]})",
         "spine/lone.atlas"},
    };
    // Only the atlas is absent for this skeleton, so it is what gets noted.
    put("spine/lone.json", R"({"animations": {"a": 1}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same path serves all rows, so the previous row's file must go, or a row with a null
        // layout would load it. The call does not fail when there is no file.
        std::filesystem::remove(assets() + "csb/case.csb");
        if (c.layout) put("csb/case.csb", c.layout);
        // Without the reset, notes from earlier rows would add up and break the count of one
        // below.
        AssetPolicy::reset();
        AssetPolicy::set_strict(true);
        // One missing piece makes the whole layout null, and a strict load records nothing.
        EXPECT_EQ(LayoutLoader::create_node("csb/case.csb"), nullptr);
        EXPECT_TRUE(AssetPolicy::missing().empty());
        AssetPolicy::set_strict(false);
        Node* node = LayoutLoader::create_node("csb/case.csb");
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(AssetPolicy::is_missing(c.missing));
        EXPECT_EQ(AssetPolicy::missing().size(), 1u);
    }
}

TEST_F(LayoutLoaderTest, NodesNestedTooDeepMakeTheLayoutMalformed) {
    std::string deep;
    // Far more levels than kMaxNesting; a reader that recursed once per level with no limit could
    // exhaust the stack.
    const int levels = 100000;
    for (int i = 0; i < levels; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < levels; ++i) deep += "]}";
    // The brackets balance, so depth is the sole reason for refusal.
    put("csb/deep.csb", deep);
    AssetPolicy::set_strict(true);
    EXPECT_EQ(LayoutLoader::create_node("csb/deep.csb"), nullptr);
    AssetPolicy::set_strict(false);
    Node* node = LayoutLoader::create_node("csb/deep.csb");
    ASSERT_NE(node, nullptr);
    // The placeholder is an empty node, not the part of the tree above the limit.
    EXPECT_EQ(node->child_count(), 0u);
    EXPECT_TRUE(AssetPolicy::is_missing("csb/deep.csb"));

    std::string fine;
    // kMaxNesting - 1 wrappers and the leaf make exactly kMaxNesting nodes, so the limit itself is
    // still allowed.
    for (int i = 0; i < LayoutLoader::kMaxNesting - 1; ++i) fine += R"({"children": [)";
    fine += R"({"name": "leaf"})";
    for (int i = 0; i < LayoutLoader::kMaxNesting - 1; ++i) fine += "]}";
    put("csb/fine.csb", fine);
    Node* ok = LayoutLoader::create_node("csb/fine.csb");
    ASSERT_NE(ok, nullptr);
    // Lenient mode is still on and would return a placeholder on failure, so finding the leaf is
    // the real proof of success.
    EXPECT_NE(tk::find("leaf", ok), nullptr);
}

// An include is refused only while its file is still being built: a file that comes round again
// through another is a cycle, the same file twice side by side is none, and one include's end
// lets the next sibling include it again.
TEST_F(LayoutLoaderTest, AnIncludeCycleIsFoundThroughOtherFilesButSiblingsMayRepeat) {
    put("csb/cycle_a.csb",
        R"({"name": "a", "children": [{"kind": "Include", "file": "csb/cycle_b.csb"}]})");
    put("csb/cycle_b.csb",
        R"({"name": "b", "children": [{"kind": "Include", "file": "csb/cycle_a.csb"}]})");
    AssetPolicy::reset();
    AssetPolicy::set_strict(true);
    EXPECT_EQ(LayoutLoader::create_node("csb/cycle_a.csb"), nullptr);
    AssetPolicy::set_strict(false);
    Node* cycle = LayoutLoader::create_node("csb/cycle_a.csb");
    ASSERT_NE(cycle, nullptr);
    // The build gets from a into b and stops where b asks for a again, leaving that one include as
    // the missing part.
    EXPECT_NE(tk::find("b", cycle), nullptr);
    EXPECT_TRUE(AssetPolicy::is_missing("csb/cycle_a.csb"));
    EXPECT_EQ(AssetPolicy::missing().size(), 1u);

    AssetPolicy::reset();
    put("csb/leaf.csb", R"({"name": "leaf"})");
    put("csb/pair.csb",
        R"({"name": "pair", "children": [{"kind": "Include", "file": "csb/leaf.csb"}]})");
    put("csb/twice.csb",
        R"({"name": "twice", "children": [{"kind": "Include", "file": "csb/pair.csb"}, {"kind": "Include", "file": "csb/pair.csb"}]})");
    // Strict mode turns a wrongly refused repeat into a null result.
    AssetPolicy::set_strict(true);
    Node* twice = LayoutLoader::create_node("csb/twice.csb");
    ASSERT_NE(twice, nullptr);
    ASSERT_EQ(twice->child_count(), 2u);
    for (Node* pair : twice->children()) {
        // An include without a name keeps the name of the included root.
        EXPECT_EQ(pair->name(), "pair");
        ASSERT_EQ(pair->child_count(), 1u);
        EXPECT_EQ(pair->children()[0]->name(), "leaf");
    }
    EXPECT_TRUE(AssetPolicy::missing().empty());
}

// A movie (tree and timeline) made from one look at the file gives what the two calls give:
// the same tree, journal, notes of what is missing, and timeline, or the same nulls.
TEST_F(LayoutLoaderTest, AMovieIsTheTreeAndTimelineTheTwoCallsGive) {
    struct Case {
        const char* what;
        const char* layout;  // null: no layout file
        bool strict;
    };
    const Case cases[] = {
        {"the full dialog", kDialog, false},
        {"the full dialog, strict", kDialog, true},
        {"no layout file", nullptr, false},
        {"no layout file, strict", nullptr, true},
        {"malformed layout", "{\"name\": ", false},
        {"a missing piece, strict", R"({"children": [{"kind": "Sprite", "frame": "nope.png"}]})",
         true},
        {"a missing piece", R"({"children": [{"kind": "Sprite", "frame": "nope.png"}]})", false},
    };
    put_pieces();
    struct Made {
        std::string tree;  // the dump, empty for no node
        bool has_timeline = false;
        int last_frame = -1;
        std::string timeline_path;
        std::vector<std::string> journal;  // "kind: text" since the call
        std::vector<std::string> missing;
    };
    // Takes the state right after a load: the journal from mark on, and the whole missing list.
    // The mark must therefore be read just before the load, and the list cleared.
    auto made = [](Node* node, eng::Timeline* timeline, size_t mark) {
        Made m;
        if (node) m.tree = node->dump();
        m.has_timeline = timeline != nullptr;
        if (timeline) {
            m.last_frame = timeline->last_frame();
            m.timeline_path = timeline->path();
        }
        for (const eng::JournalEntry& e : eng::Journal::since(mark))
            m.journal.push_back(e.kind + ": " + e.text);
        m.missing = AssetPolicy::missing();
        return m;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(assets() + "csb/case.csb");
        if (c.layout) put("csb/case.csb", c.layout);
        AssetPolicy::reset();
        AssetPolicy::set_strict(c.strict);
        size_t mark = eng::Journal::size();
        Node* node = LayoutLoader::create_node("csb/case.csb");
        // The two-call form asks for a timeline only when there is a node, so create_movie() must
        // leave both null on a strict failure.
        eng::Timeline* timeline = node ? LayoutLoader::create_timeline("csb/case.csb") : nullptr;
        const Made apart = made(node, timeline, mark);

        // The second load has to begin from the same state as the first, or notes left by the
        // first would show up in its list.
        AssetPolicy::reset();
        AssetPolicy::set_strict(c.strict);
        mark = eng::Journal::size();
        const eng::LayoutMovie movie = LayoutLoader::create_movie("csb/case.csb");
        const Made together = made(movie.node, movie.timeline, mark);

        EXPECT_EQ(together.tree, apart.tree);
        EXPECT_EQ(together.has_timeline, apart.has_timeline);
        EXPECT_EQ(together.last_frame, apart.last_frame);
        EXPECT_EQ(together.timeline_path, apart.timeline_path);
        EXPECT_EQ(together.journal, apart.journal);
        EXPECT_EQ(together.missing, apart.missing);
        // This compares pointers, which works because the rows store kDialog itself. It guards
        // against both loads failing alike and still matching.
        if (c.layout == kDialog) {
            EXPECT_FALSE(together.tree.empty());
            EXPECT_EQ(together.last_frame, 100);
        }
    }
}

// An included layout's nodes nest inside the node that includes it: the most a build allows
// counts from the outermost layout, whatever depth each file is read to.
TEST_F(LayoutLoaderTest, IncludedNodesCountTheirNestingFromTheOutermostLayout) {
    // For example, chain(3) gives {"children": [{"children": [{"name": "leaf"}]}]}, two wrappers
    // and the leaf.
    auto chain = [](int levels) {  // `levels` nodes one inside the other, the last "leaf"
        std::string text;
        for (int i = 0; i < levels - 1; ++i) text += R"({"children": [)";
        text += R"({"name": "leaf"})";
        for (int i = 0; i < levels - 1; ++i) text += "]}";
        return text;
    };
    // The outer root and the include node stand above the included root.
    const int room = LayoutLoader::kMaxNesting - 2;
    // Two nodes above plus room nodes below come to exactly kMaxNesting; over.csb has one more,
    // yet by itself is kMaxNesting - 1 deep.
    put("csb/fits.csb", chain(room));
    put("csb/over.csb", chain(room + 1));
    put("csb/outer_fits.csb", R"({"children": [{"kind": "Include", "file": "csb/fits.csb"}]})");
    put("csb/outer_over.csb", R"({"children": [{"kind": "Include", "file": "csb/over.csb"}]})");
    AssetPolicy::set_strict(true);
    Node* fits = LayoutLoader::create_node("csb/outer_fits.csb");
    ASSERT_NE(fits, nullptr);
    EXPECT_NE(tk::find("leaf", fits), nullptr);
    EXPECT_EQ(LayoutLoader::create_node("csb/outer_over.csb"), nullptr);
    // Alone, the longer chain fits.
    Node* alone = LayoutLoader::create_node("csb/over.csb");
    ASSERT_NE(alone, nullptr);
    EXPECT_NE(tk::find("leaf", alone), nullptr);
    AssetPolicy::set_strict(false);
    Node* placeholder = LayoutLoader::create_node("csb/outer_over.csb");
    ASSERT_NE(placeholder, nullptr);
    // Too much depth condemns the outermost layout: it comes back as an empty placeholder and its
    // own path is noted.
    EXPECT_EQ(placeholder->child_count(), 0u);
    EXPECT_TRUE(AssetPolicy::is_missing("csb/outer_over.csb"));
}

TEST_F(LayoutLoaderTest, ALayoutIsBuiltAnewAtEachLoad) {
    put("csb/a.csb", R"({"name": "a", "children": [{"name": "b", "pos": [1, 1]}]})");
    Node* first = LayoutLoader::create_node("csb/a.csb");
    Node* second = LayoutLoader::create_node("csb/a.csb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Moving b in the first tree must not show in the second; a shared node would read (5, 5)
    // there.
    first->child_by_name("b")->set_position(5, 5);
    EXPECT_EQ(second->child_by_name("b")->position(), Vec2(1, 1));
}

}  // namespace
