/*
 * Checks the cache of parsed layout and particle files: how often a file is parsed, and when a
 * change on disk has to show. The tests write small files, load them through LayoutLoader or
 * ParticleSystem, and tell the versions apart by the root's name or the particle total.
 * ParsedFiles::parses() keeps counting, so it is read before and after and compared as a
 * difference. The settled time and the asset roots are process-wide settings, so a test that
 * lowers the settled time sets it back at its end.
 */
#include "engine/ParsedFiles.h"

#include "engine/AssetPolicy.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Timeline.h"
#include "standin/OwnAssets.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using eng::LayoutLoader;
using eng::Node;
using eng::ParsedFiles;
using eng::ParticleSystem;

class ParsedFilesTest : public tk::OwnAssets {
protected:
    // A layout whose root has this name, with a child and a timeline of `frames` frames; names of
    // one length give files of one size.
    static std::string layout(const std::string& name, int frames = 10) {
        // The name goes into the JSON as it is, so it must not hold a quote or a backslash.
        return R"({"name": ")" + name + R"(", "frames": )" + std::to_string(frames) +
               R"(, "children": [{"kind": "Node", "name": "child"}]})";
    }
    static std::string particles(int total) {
        // One key is enough: its value comes back as total_particles().
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>total</key><integer>)" +
               std::to_string(total) + "</integer></dict></plist>";
    }
    // Boils a load down to text, so that a load without a result can be compared as "(null)"
    // instead of being dereferenced.
    static std::string root_name(const std::string& path) {
        Node* root = LayoutLoader::create_node(path);
        return root ? root->name() : "(null)";
    }
};

TEST_F(ParsedFilesTest, ALayoutIsParsedOnceAndItsTreeStillBuiltAnewAndJournaled) {
    put("csb/a.csb", layout("first"));
    const uint64_t before = ParsedFiles::parses();
    // Marks the end of the journal, so that since(mark) gives only what the loads below add.
    const size_t mark = eng::Journal::size();
    Node* one = LayoutLoader::create_node("csb/a.csb");
    Node* two = LayoutLoader::create_node("csb/a.csb");
    eng::Timeline* timeline = LayoutLoader::create_timeline("csb/a.csb");
    // One parse serves both trees and the timeline, which comes from the same file.
    EXPECT_EQ(ParsedFiles::parses() - before, 1u);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    // The trees come from one parse but must share no nodes: renaming a child in the first has to
    // leave the second as it was.
    one->child_by_name("child")->set_name("renamed");
    EXPECT_NE(two->child_by_name("child"), nullptr);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->last_frame(), 10);
    std::vector<std::string> loaded;
    for (const eng::JournalEntry& e : eng::Journal::since(mark))
        if (e.kind == "layout") loaded.push_back(e.text);
    // One entry for each tree: a load served from the cache is journaled like the first one, and
    // the timeline adds no entry of this kind.
    EXPECT_EQ(loaded, (std::vector<std::string>{"csb/a.csb", "csb/a.csb"}));
}

// The second write can follow so closely that a coarse file time does not move, and the sizes are
// equal. Neither of the two alone is enough to tell the versions apart.
TEST_F(ParsedFilesTest, AFileRewrittenAtOnceWithTheSameSizeIsParsedAfresh) {
    struct Case {
        const char* what;
        std::string first, second;
        // A plain function pointer lets one table hold both loaders. The unary + on the lambdas
        // below turns them into one, which works because they capture nothing.
        std::string (*read)(const std::string& name);
        const char* want_first;
        const char* want_second;
    };
    auto layout_root = [](const std::string& name) { return root_name(name); };
    auto particle_total = [](const std::string& name) {
        ParticleSystem* p = ParticleSystem::create(name);
        return p ? std::to_string(p->total_particles()) : std::string("(null)");
    };
    // The last row replaces the layout with as many blanks, so a failed parse must also push out
    // the cached result instead of leaving "first" in place.
    const Case cases[] = {
        {"a layout", layout("first"), layout("other"), +layout_root, "first", "other"},
        {"particles", particles(11), particles(22), +particle_total, "11", "22"},
        {"a layout made malformed", layout("first"), std::string(layout("first").size(), ' '),
         +layout_root, "first", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases would lose their point if the two versions differed in size.
        ASSERT_EQ(c.first.size(), c.second.size());
        put("file/x.plist", c.first);
        EXPECT_EQ(c.read("file/x.plist"), c.want_first);
        // The second read may be served from the cache, so the rewrite below meets an entry
        // already in use.
        EXPECT_EQ(c.read("file/x.plist"), c.want_first);
        put("file/x.plist", c.second);
        EXPECT_EQ(c.read("file/x.plist"), c.want_second);
        // The next row writes its own file under the same name and must not start from this one.
        std::filesystem::remove(assets() + "file/x.plist");
    }
}

TEST_F(ParsedFilesTest, AnIncludedLayoutRewrittenShowsInTheNextTree) {
    put("csb/inner.csb", layout("inner"));
    put("csb/outer.csb", R"({"name": "outer", "children": [{"kind": "Include",
                                                            "file": "csb/inner.csb"}]})");
    EXPECT_NE(tk::find("inner", LayoutLoader::create_node("csb/outer.csb")), nullptr);
    // Only the included file changes, to a name of the same length. If the outer tree were cached
    // together with what it includes, it would still show "inner".
    put("csb/inner.csb", layout("fresh"));
    Node* again = LayoutLoader::create_node("csb/outer.csb");
    EXPECT_EQ(tk::find("inner", again), nullptr);
    EXPECT_NE(tk::find("fresh", again), nullptr);
}

TEST_F(ParsedFilesTest, ADirectorResetOrOtherAssetRootsEmptyTheCache) {
    put("csb/a.csb", layout("first"));
    put("other/csb/a.csb", layout("other"));
    EXPECT_EQ(root_name("csb/a.csb"), "first");
    EXPECT_GT(ParsedFiles::size(), 0u);

    // The file itself stays as it is, so the new parse counted below comes from the reset alone.
    eng::Director::instance()->reset();
    EXPECT_EQ(ParsedFiles::size(), 0u);
    uint64_t before = ParsedFiles::parses();
    EXPECT_EQ(root_name("csb/a.csb"), "first");
    EXPECT_EQ(ParsedFiles::parses() - before, 1u);

    // The same name under another root is another file.
    eng::FileUtils::set_asset_roots({assets() + "other/", assets()});
    before = ParsedFiles::parses();
    // Roots are searched in order, and other/ now stands in front, so its file hides the one
    // loaded before.
    EXPECT_EQ(root_name("csb/a.csb"), "other");
    EXPECT_EQ(ParsedFiles::parses() - before, 1u);
    // One entry and not two: the change of roots emptied the cache before this load filled it.
    EXPECT_EQ(ParsedFiles::size(), 1u);
}

TEST_F(ParsedFilesTest, ASettledAssetIsTakenAsItIsWhileAFileInTheWritableFolderIsAskedAgain) {
    ParsedFiles::set_settled_seconds(-1);  // every file counts as settled at once
    // The shipped file needs a folder outside the writable one, whose files are asked again at
    // each load. mkdtemp writes the final name over the XXXXXX in place, so the string must not be
    // const.
    std::string outside = (std::filesystem::temp_directory_path() / "tilo-parsed-XXXXXX").string();
    ASSERT_NE(mkdtemp(outside.data()), nullptr);
    outside += "/";
    std::filesystem::create_directories(outside + "csb");
    // A failed ASSERT_TRUE returns from the function it stands in, which has to be void; here it
    // leaves the lambda and not the test.
    auto write = [](const std::string& path, const std::string& bytes) {
        ASSERT_TRUE(eng::FileUtils::write_atomic(path, bytes));
    };
    eng::FileUtils::set_asset_roots({outside, assets()});

    write(outside + "csb/shipped.csb", layout("first"));
    put("csb/written.csb", layout("first"));
    EXPECT_EQ(root_name("csb/shipped.csb"), "first");
    EXPECT_EQ(root_name("csb/written.csb"), "first");

    // Both files are rewritten alike, so the different results come from the folders they are in.
    write(outside + "csb/shipped.csb", layout("other"));
    put("csb/written.csb", layout("other"));
    EXPECT_EQ(root_name("csb/shipped.csb"), "first");  // a shipped asset is not asked again
    EXPECT_EQ(root_name("csb/written.csb"), "other");  // the writable folder is
    eng::Director::instance()->reset();
    EXPECT_EQ(root_name("csb/shipped.csb"), "other");  // a fresh engine reads it again

    // The setting outlives the test, so it is put back for the ones that run after it.
    ParsedFiles::set_settled_seconds(ParsedFiles::kSettledSeconds);
    std::filesystem::remove_all(outside);
}

// A settled asset's name is not resolved again while FileUtils' look-ups stay as they were; each
// change of them (or a file put in front of one found in a later root) must show at the next load.
TEST_F(ParsedFilesTest, EveryChangeOfTheLookUpsShowsAtTheNextLoad) {
    ParsedFiles::set_settled_seconds(-1);  // every file counts as settled at once
    using eng::FileUtils;
    struct Case {
        const char* what;
        bool second_root;  // the roots are both folders, the first one first
        bool absolute;     // the layout is asked for by its full path in the first folder
        void (*change)(const std::string& first, const std::string& second);
        // For the rows that lay a folder over the file, the name still leads to the same path.
        // Only a rewrite can show that the file is now asked again.
        bool rewrite;  // the layout in the first folder is rewritten after the change
    };
    const Case cases[] = {
        {"other asset roots", false, false,
         [](const std::string&, const std::string& second) {
             FileUtils::set_asset_roots({second});
         },
         false},
        {"the writable folder over the file", false, true,
         [](const std::string& first, const std::string&) {
             FileUtils::set_writable_path(first + "csb/");
         },
         true},
        {"the external folder over the file", false, true,
         [](const std::string& first, const std::string&) {
             FileUtils::set_external_root(first + "csb/");
         },
         true},
        {"a file put in the first root", true, false,
         [](const std::string& first, const std::string&) {
             // Until now the name was found in the second root. The new file stands in front of it
             // and must win, although the list of roots is unchanged.
             ASSERT_TRUE(FileUtils::write_atomic(first + "csb/a.csb", layout("other")));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string first = assets() + "first/";
        const std::string second = assets() + "second/";
        std::filesystem::create_directories(first + "csb");
        std::filesystem::create_directories(second + "csb");
        // first/ lies inside the test's own writable folder, where files are asked again at each
        // load. Pointing the engine at player/ instead lets the layout count as a settled asset.
        FileUtils::set_writable_path(writable() + "player/");
        FileUtils::set_external_root("");
        if (c.second_root) {
            FileUtils::set_asset_roots({first, second});
            ASSERT_TRUE(FileUtils::write_atomic(second + "csb/a.csb", layout("first")));
        } else {
            // second/ is no root yet, so the "other" layout written there stays out of reach until
            // a row changes the roots.
            FileUtils::set_asset_roots({first});
            ASSERT_TRUE(FileUtils::write_atomic(first + "csb/a.csb", layout("first")));
            ASSERT_TRUE(FileUtils::write_atomic(second + "csb/a.csb", layout("other")));
        }
        const std::string name = c.absolute ? first + "csb/a.csb" : std::string("csb/a.csb");
        EXPECT_EQ(root_name(name), "first");
        EXPECT_EQ(root_name(name), "first");  // now taken as it stands
        c.change(first, second);
        if (c.rewrite) {
            ASSERT_TRUE(FileUtils::write_atomic(first + "csb/a.csb", layout("other")));
        }
        EXPECT_EQ(root_name(name), "other");
        std::filesystem::remove_all(first);
        std::filesystem::remove_all(second);
        // The next row uses the same paths, so it has to start with an empty cache.
        eng::Director::instance()->reset();
    }
    ParsedFiles::set_settled_seconds(ParsedFiles::kSettledSeconds);
}

TEST_F(ParsedFilesTest, ABundledLayoutIsParsedOnceAcrossLoads) {
    eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT});
    const char* const path = "csb_ui999/message/panel_message_show.csb";
    const uint64_t before = ParsedFiles::parses();
    for (int i = 0; i < 3; ++i) {
        Node* root = LayoutLoader::create_node(path);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), "panel_message_show");
        EXPECT_EQ(LayoutLoader::create_timeline(path)->last_frame(), 150);
    }
    // Each round loads a tree and a timeline, so one parse has served six loads.
    EXPECT_EQ(ParsedFiles::parses() - before, 1u);
}

TEST_F(ParsedFilesTest, AMissingFileIsStillNotedAtEveryLoad) {
    // In strict mode a missing file gives nullptr; otherwise the loader hands out a node in its
    // place and the policy notes the name as missing.
    eng::AssetPolicy::set_strict(true);
    EXPECT_EQ(LayoutLoader::create_node("csb/none.csb"), nullptr);
    EXPECT_EQ(ParticleSystem::create("particle/none.plist"), nullptr);
    eng::AssetPolicy::set_strict(false);
    // If the failed load above had been cached, this one would get its null back.
    EXPECT_NE(LayoutLoader::create_node("csb/none.csb"), nullptr);
    EXPECT_TRUE(eng::AssetPolicy::is_missing("csb/none.csb"));
    put("csb/none.csb", layout("late"));
    // A file that turns up later must be found at the next load, so the earlier misses may not
    // stick.
    EXPECT_EQ(root_name("csb/none.csb"), "late");
}

}  // namespace
