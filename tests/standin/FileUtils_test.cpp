/*
 * Exercises FileUtils on real files: atomic writes, name mapping, asset lookup and the optional
 * write-behind queue. The folders, asset roots, queue and injected failures are state shared by
 * all calls to FileUtils, so each test starts from a fresh fixture. Two ways of reading are set
 * against each other: tk::read_file shows what is on disk, while the FileUtils readers must also
 * see batches that are still pending. The write-behind tests hold the background writer before
 * handing over a batch, and whatever waits for the writer ends that hold.
 */
#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "engine/PropertyList.h"
#include "testkit/TestKit.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class FileUtilsTest : public tk::Fresh {};

TEST_F(FileUtilsTest, AtomicWriteLeavesNeighbouringFilesAndNoTemporaryBehind) {
    const std::string target = writable() + "coins";
    // If the temporary were simply the target's name plus ".tmp", writing "coins" would overwrite
    // this file and then move it away.
    const std::string neighbour = writable() + "coins.tmp";  // a key of its own
    ASSERT_TRUE(tk::write_file(neighbour, "keep me"));

    ASSERT_TRUE(eng::FileUtils::write_atomic(target, "120"));

    EXPECT_EQ(tk::read_file(target), "120");
    EXPECT_EQ(tk::read_file(neighbour), "keep me");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(writable())) {
        (void)entry;
        ++files;
    }
    // The target and its neighbour make two; a temporary left behind would be a third.
    EXPECT_EQ(files, 2);
}

// The names of the files in the writable folder, sorted.
std::set<std::string> files_in(const std::string& folder) {
    // A directory iterator gives names in no fixed order; a set makes the comparison with an
    // expected list independent of it.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(FileUtilsTest, TemporariesAWriteLeftBehindGoAtTheTargetsNextWrite) {
    // A temporary is the target's full name, ".tmp-" and six letters or digits. "abc" is too
    // short, "AbC12!" has a character that doesn't fit, and the last two names belong to other
    // targets; removing any of these would delete data that isn't the writer's to clear.
    const std::set<std::string> kept = {
        "coins.tmp",          // a key of its own
        "coins.tmp-abc",      // not what a temporary of "coins" looks like
        "coins.tmp-AbC12!",   // nor this
        "coinsx.tmp-AbC123",  // another target's temporary
        "lives.tmp-AbC123",
    };
    for (const std::string& name : kept) ASSERT_TRUE(tk::write_file(writable() + name, "k"));
    // Both of these fit the pattern for "coins", so the next write of that target must clear them.
    ASSERT_TRUE(tk::write_file(writable() + "coins.tmp-AbC123", "stale"));
    ASSERT_TRUE(tk::write_file(writable() + "coins.tmp-zz9zz9", "stale"));

    ASSERT_TRUE(eng::FileUtils::write_atomic(writable() + "coins", "120"));

    // Everything in kept survives and the target is added; the two stale temporaries must be
    // missing from the folder.
    std::set<std::string> expected = kept;
    expected.insert("coins");
    EXPECT_EQ(files_in(writable()), expected);
    EXPECT_EQ(tk::read_file(writable() + "coins"), "120");
}

TEST_F(FileUtilsTest, ANameUpToTheFileNameLimitCanBeWritten) {
    // Two long names alike but for their last character: their temporaries must not clash.
    const std::string a = std::string(254, 'k') + "a";
    // These names have 255 characters, the usual limit for a file name. A suffix like
    // ".tmp-AbC123" adds 11, so 240 becomes 251 and still fits, but 250 becomes 261 and does not:
    // long names need a shorter temporary, which must still differ between a and b.
    const std::string b = std::string(254, 'k') + "b";
    for (const std::string& name : {std::string(240, 'n'), std::string(250, 'n'), a, b}) {
        SCOPED_TRACE(name.size());
        ASSERT_TRUE(eng::FileUtils::write_atomic(writable() + name, "v1"));
        // The second write replaces a file that exists, so the long names go through replacing as
        // well as creating.
        ASSERT_TRUE(eng::FileUtils::write_atomic(writable() + name, "v2"));
        EXPECT_EQ(tk::read_file(writable() + name), "v2");
    }
    EXPECT_EQ(files_in(writable()).size(), 4u) << "no temporary left behind";
    // At 256 characters the target's own name is too long, so the write reports failure.
    EXPECT_FALSE(eng::FileUtils::write_atomic(writable() + std::string(256, 'n'), "x"));
}

TEST_F(FileUtilsTest, SeveralFilesAreWrittenEachWholeAndAFailedOneKeepsItsOldBytes) {
    const std::string a = writable() + "a", b = writable() + "b", c = writable() + "c";
    ASSERT_TRUE(tk::write_file(a, "old a"));
    ASSERT_TRUE(tk::write_file(b, "old b"));
    eng::FileUtils::fail_next_writes(1);  // the first file of the batch
    // Two of the four writes fail: a by the injected failure, d because its folder doesn't exist.
    // The batch is not all or nothing: the files after a failure are still written, and false
    // means that at least one failed.
    EXPECT_FALSE(eng::FileUtils::write_atomic_all(
        {{a, "new a"}, {b, "new b"}, {writable() + "no/such/folder/d", "d"}, {c, "new c"}}));
    EXPECT_EQ(tk::read_file(a), "old a");
    EXPECT_EQ(tk::read_file(b), "new b");
    EXPECT_EQ(tk::read_file(c), "new c");
    EXPECT_EQ(files_in(writable()), (std::set<std::string>{"a", "b", "c"}));
    // With nothing to write nothing can fail, so an empty batch succeeds.
    EXPECT_TRUE(eng::FileUtils::write_atomic_all({}));
}

TEST_F(FileUtilsTest, HoldsIsTrueOnlyForAFileOfExactlyTheseBytes) {
    const std::string a = writable() + "a";
    ASSERT_TRUE(tk::write_file(a, "120"));
    EXPECT_TRUE(eng::FileUtils::holds(a, "120"));
    EXPECT_FALSE(eng::FileUtils::holds(a, "121"));
    // A matching beginning is not enough; the length must agree too.
    EXPECT_FALSE(eng::FileUtils::holds(a, "12"));
    // Empty bytes must not match a missing file, although reading one as a string also gives "".
    // The empty file at the end is the contrast: it exists, so it does hold them.
    EXPECT_FALSE(eng::FileUtils::holds(writable() + "missing", ""));
    EXPECT_FALSE(eng::FileUtils::holds(writable(), "")) << "a folder is no file";
    ASSERT_TRUE(tk::write_file(writable() + "empty", ""));
    EXPECT_TRUE(eng::FileUtils::holds(writable() + "empty", ""));
}

TEST_F(FileUtilsTest, APipeInAFilesPlaceReadsAsNothingWithoutWaiting) {
    const std::string pipe = writable() + "lives";
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a reader that didn't check the kind of file first would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(eng::FileUtils::get_string(pipe), "");
    EXPECT_FALSE(eng::FileUtils::holds(pipe, ""));
    EXPECT_FALSE(eng::FileUtils::exists(pipe));
}

TEST_F(FileUtilsTest, FailedAtomicWriteKeepsTheOldContent) {
    const std::string target = writable() + "lives";
    ASSERT_TRUE(eng::FileUtils::write_atomic(target, "5"));
    eng::FileUtils::fail_next_writes(1);
    EXPECT_FALSE(eng::FileUtils::write_atomic(target, "4"));
    EXPECT_EQ(tk::read_file(target), "5");
    // The injected failure was used up by the write above; this one fails because the folders are
    // missing, and write_atomic doesn't create them.
    EXPECT_FALSE(eng::FileUtils::write_atomic(writable() + "missing/dir/file", "x"));
}

TEST_F(FileUtilsTest, ExternalStorageMapsIntoItsOwnFolder) {
    // The root is joined to the rest without a separator, so it has to end in a slash itself.
    const std::string external = eng::FileUtils::external_root();
    EXPECT_EQ(eng::FileUtils::map_external("/sdcard/velmora_tilo/level_1"),
              external + "velmora_tilo/level_1");
    EXPECT_EQ(eng::FileUtils::map_external("sdcard/velmora_tilo"), external + "velmora_tilo");
    // A path outside sdcard comes back unchanged.
    EXPECT_EQ(eng::FileUtils::map_external("/etc/passwd"), "/etc/passwd");
    // Comparing the first writable().size() characters checks that external storage lies inside
    // the writable folder.
    EXPECT_EQ(external.compare(0, writable().size(), writable()), 0);
}

// Names are resolved the way they are mapped: only a name under sdcard goes to external storage.
TEST_F(FileUtilsTest, ANameResolvesToExternalStorageOnlyUnderSdcard) {
    const std::string external = eng::FileUtils::external_root();
    struct Case {
        const char* name;
        std::string resolved;
    };
    // The match is on the whole first part of the path, with or without a leading slash.
    // "/sdcards" and "sdcardx" only begin with the same letters: the first stays an absolute path,
    // the second is looked up as an asset and found nowhere.
    const Case cases[] = {
        {"/sdcard/velmora_tilo/level_1", external + "velmora_tilo/level_1"},
        {"sdcard/velmora_tilo", external + "velmora_tilo"},
        {"/sdcard", external},
        {"sdcard", external},
        {"/sdcards/level_1", "/sdcards/level_1"},  // absolute, as it stands
        {"sdcardx", ""},                           // an asset name no root holds
        {"/etc/passwd", "/etc/passwd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::FileUtils::resolved_path(c.name), c.resolved);
    }
    // No such file was written in this test: an absolute path is resolved without asking whether
    // it exists.
    EXPECT_EQ(eng::FileUtils::resolved_path(writable() + "coins"), writable() + "coins");
}

TEST_F(FileUtilsTest, AnAssetIsAFileInARootAndNothingElse) {
    const std::string root = writable() + "assets/";
    std::filesystem::create_directories(root + "config");
    ASSERT_TRUE(tk::write_file(root + "config/apple_config", "x"));
    // Dots that make no ".." part of their own are part of a name.
    for (const char* dotted : {"config/..apple", "config/apple..", "config/a...b", "config/..."})
        ASSERT_TRUE(tk::write_file(root + dotted, "x"));
    // The test later makes this folder the working directory, so a lookup that fell back to
    // opening the bare name would find this file.
    ASSERT_TRUE(tk::write_file(writable() + "stray_asset", "from the working directory"));
    eng::FileUtils::set_asset_roots({root});
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"config/apple_config", true},
        {"config", false},                         // a folder
        {"stray_asset", false},                    // in the working directory, in no root
        {"../stray_asset", false},                 // out of the root
        {"config/../../stray_asset", false},       // out of the root
        {"config/../config/apple_config", false},  // a ".." part is refused wherever it leads
        {"config/..", false},
        {"config/./..", false},
        {"config/..apple", true},
        {"config/apple..", true},
        {"config/a...b", true},
        {"config/...", true},
        {"", false},
    };
    // The working directory belongs to the whole process, so it is saved here and restored at the
    // end for the tests that follow.
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(::chdir(writable().c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The three lookups must agree. Every file written here has content, so an empty string
        // can only mean that the asset was not found.
        EXPECT_EQ(eng::FileUtils::exists(c.name), c.found);
        EXPECT_EQ(eng::FileUtils::full_path(c.name).empty(), !c.found);
        EXPECT_EQ(eng::FileUtils::get_string(c.name).empty(), !c.found);
    }
    // Under a relative root, a path full_path gave is found again as it stands.
    eng::FileUtils::set_asset_roots({"assets"});
    // The root is given without a trailing slash and is relative to the working directory, which
    // is still the writable folder; the result stays relative and gains the separator.
    const std::string resolved = eng::FileUtils::full_path("config/apple_config");
    EXPECT_EQ(resolved, "assets/config/apple_config");
    // Code may pass a resolved path back in. It already starts with the root, so it must not
    // become "assets/assets/config/apple_config".
    EXPECT_EQ(eng::FileUtils::full_path(resolved), resolved);
    EXPECT_EQ(eng::FileUtils::get_string(resolved), "x");
    // Starting with a root doesn't excuse a ".." part: the file this leads to exists, yet it is
    // refused.
    EXPECT_EQ(eng::FileUtils::get_string("assets/../stray_asset"), "");
    EXPECT_FALSE(eng::FileUtils::exists("assets/../stray_asset"));
    ASSERT_EQ(::chdir(before), 0);
}

// Asset names are looked up again and again in play, so where one was found is kept: this must
// never hide a file that now stands in front of it, nor outlive a change of roots.
TEST_F(FileUtilsTest, AnAssetResolvesToTheFrontmostRootThatHoldsItAsTheRootsStandNow) {
    // At first a is only in back, b is in front and other, and c is in none of them, which covers
    // a later root, the first root and a miss.
    const std::string front = writable() + "front/";
    const std::string back = writable() + "back/";
    const std::string other = writable() + "other/";
    for (const std::string& root : {front, back, other})
        std::filesystem::create_directories(root + "music");
    ASSERT_TRUE(tk::write_file(back + "music/a.mp3", "back"));
    ASSERT_TRUE(tk::write_file(front + "music/b.mp3", "front"));
    ASSERT_TRUE(tk::write_file(other + "music/b.mp3", "other"));
    eng::FileUtils::set_asset_roots({front, back});

    // These lookups come before the files change, so that any result kept from them would be out
    // of date below.
    EXPECT_EQ(eng::FileUtils::full_path("music/a.mp3"), back + "music/a.mp3");
    EXPECT_EQ(eng::FileUtils::full_path("music/b.mp3"), front + "music/b.mp3");
    EXPECT_FALSE(eng::FileUtils::exists("music/c.mp3"));
    // Written in front of a file found in a later root, and where nothing was found: both seen.
    ASSERT_TRUE(tk::write_file(front + "music/a.mp3", "front"));
    ASSERT_TRUE(tk::write_file(back + "music/c.mp3", "back"));
    EXPECT_EQ(eng::FileUtils::full_path("music/a.mp3"), front + "music/a.mp3");
    EXPECT_EQ(eng::FileUtils::get_string("music/a.mp3"), "front");
    EXPECT_TRUE(eng::FileUtils::exists("music/c.mp3"));
    EXPECT_EQ(eng::FileUtils::full_path("music/b.mp3"), front + "music/b.mp3");
    // Asked again as a sound asks at every play: still there, in the front root.
    EXPECT_TRUE(eng::FileUtils::exists("music/a.mp3"));
    EXPECT_TRUE(eng::FileUtils::exists("music/a.mp3"));

    // Other roots: a name found before resolves in them, not where it was found.
    eng::FileUtils::set_asset_roots({other});
    EXPECT_EQ(eng::FileUtils::full_path("music/b.mp3"), other + "music/b.mp3");
    EXPECT_EQ(eng::FileUtils::get_string("music/b.mp3"), "other");
    // The file still exists in front and back, but neither is a root any more.
    EXPECT_FALSE(eng::FileUtils::exists("music/a.mp3"));
}

TEST_F(FileUtilsTest, WriteBehindIsOffByDefaultAndThenWritesAtOnce) {
    EXPECT_FALSE(eng::FileUtils::write_behind_on());
    const std::string a = writable() + "a";
    // With the write-behind off, the result is that of the write itself. With it on, the call only
    // accepts the batch, and a failure shows up in the log instead.
    EXPECT_TRUE(eng::FileUtils::write_behind({{a, "new a"}}));
    EXPECT_EQ(tk::read_file(a), "new a") << "on disk before the call returns";
    eng::FileUtils::fail_next_writes(1);
    EXPECT_FALSE(eng::FileUtils::write_behind({{a, "newer a"}})) << "a failure is reported";
    EXPECT_EQ(tk::read_file(a), "new a");
}

// The write-behind on, and the background writer held until something waits for it, so a
// batch handed over is surely still pending when the test looks.
class FileUtilsWriteBehind : public tk::Fresh {
protected:
    // The hold is set before any batch can be handed over, otherwise the writer might finish one
    // before the test looks.
    void SetUp() override {
        tk::Fresh::SetUp();
        eng::FileUtils::set_write_behind(true);
        eng::FileUtils::hold_background_writes(true);
    }
    void TearDown() override {
        // The switch is shared by all users of FileUtils, so it is turned off again here; another
        // test expects it to be off by default.
        eng::FileUtils::set_write_behind(false);
        tk::Fresh::TearDown();
    }
    // The writer has no caller to return a failure to, so its failures are read from this journal
    // channel.
    static std::vector<std::string> logged() { return eng::Journal::texts("log"); }
};

TEST_F(FileUtilsWriteBehind, EveryReaderSeesAPendingBatchAndTheWaitLeavesItOnDisk) {
    const std::string coins = writable() + "coins", lives = writable() + "lives";
    const std::string settings = writable() + "settings.plist";
    // read_value_map has to parse the pending bytes, so this entry must be a real property list.
    const std::string plist = eng::PropertyList::to_xml(eng::ValueMap{{"music", eng::Value(1)}});
    // Coins has older bytes on disk while lives has no file at all, so the batch both replaces and
    // creates.
    ASSERT_TRUE(tk::write_file(coins, "100"));
    ASSERT_TRUE(eng::FileUtils::write_behind({{coins, "150"}, {lives, "4"}, {settings, plist}}));

    // Proves that the hold works; if the batch were already on disk, the reads below would show
    // nothing about pending data.
    ASSERT_EQ(tk::read_file(coins), "100") << "the batch is not written yet";
    ASSERT_FALSE(std::filesystem::exists(lives));
    EXPECT_EQ(eng::FileUtils::get_string(coins), "150");
    EXPECT_EQ(eng::FileUtils::get_bytes(lives), (std::vector<unsigned char>{'4'}));
    EXPECT_TRUE(eng::FileUtils::exists(lives));
    EXPECT_TRUE(eng::FileUtils::holds(coins, "150"));
    // The old bytes are still on disk at this point, yet the pending ones decide the answer.
    EXPECT_FALSE(eng::FileUtils::holds(coins, "100"));
    EXPECT_EQ(eng::FileUtils::full_path(lives), lives);
    EXPECT_EQ(eng::FileUtils::read_value_map(settings).at("music").as_int(), 1);
    // A file in an asset root, found through the roots before it is on disk.
    eng::FileUtils::set_asset_roots({"/nowhere", writable()});  // waits: the batch is written
    EXPECT_EQ(tk::read_file(lives), "4");
    // Setting the roots waited for the writer and so ended the hold; the next batch needs a new
    // one to stay pending.
    eng::FileUtils::hold_background_writes(true);
    ASSERT_TRUE(eng::FileUtils::write_behind({{writable() + "music.mp3", "tune"}}));
    ASSERT_FALSE(std::filesystem::exists(writable() + "music.mp3"));
    EXPECT_EQ(eng::FileUtils::full_path("music.mp3"), writable() + "music.mp3");
    EXPECT_TRUE(eng::FileUtils::exists("music.mp3"));
    EXPECT_EQ(eng::FileUtils::get_string("music.mp3"), "tune");

    eng::FileUtils::wait_for_writes();
    EXPECT_EQ(tk::read_file(coins), "150");
    EXPECT_EQ(tk::read_file(lives), "4");
    EXPECT_EQ(tk::read_file(settings), plist);
    EXPECT_EQ(files_in(writable()),
              (std::set<std::string>{"coins", "lives", "settings.plist", "music.mp3"}))
        << "no temporary left behind";
    EXPECT_TRUE(logged().empty());
}

TEST_F(FileUtilsWriteBehind, ASynchronousWriteOfAPendingPathComesAfterIt) {
    const std::string target = writable() + "options.plist";
    const eng::ValueMap options{{"sound", eng::Value(0)}};
    const std::string options_xml = eng::PropertyList::to_xml(options);
    // Each case is one way of writing at once, with the bytes the target must hold afterwards.
    struct Case {
        const char* name;
        std::function<bool()> write;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"write_atomic", [&] { return eng::FileUtils::write_atomic(target, "sync"); }, "sync"},
        {"write_atomic_all",
         [&] {
             // The pending path is second in this batch, so looking only at the first path would
             // miss the conflict.
             return eng::FileUtils::write_atomic_all({{writable() + "x", "x"}, {target, "all"}});
         },
         "all"},
        {"write_value_map", [&] { return eng::FileUtils::write_value_map(options, target); },
         options_xml},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The synchronous write and the wait of the previous case released the writer, so it is
        // held anew for each case.
        eng::FileUtils::hold_background_writes(true);
        ASSERT_TRUE(eng::FileUtils::write_behind({{target, "queued"}, {writable() + "y", "y"}}));
        // The pending "queued" must reach the disk first. If it were still in the queue, it would
        // later replace the newer bytes.
        ASSERT_TRUE(c.write());
        EXPECT_EQ(tk::read_file(target), c.expected) << "written after the pending write";
        EXPECT_EQ(eng::FileUtils::get_string(target), c.expected);
        // Gives a late background write the chance to happen, so that the next check would catch
        // it.
        eng::FileUtils::wait_for_writes();
        EXPECT_EQ(tk::read_file(target), c.expected);
    }
}

TEST_F(FileUtilsWriteBehind, ALaterBatchOfAPathLeavesItsBytesAndTheOthersOfTheEarlierStay) {
    const std::string a = writable() + "a", b = writable() + "b", c = writable() + "c";
    ASSERT_TRUE(eng::FileUtils::write_behind({{a, "a1"}, {b, "b1"}}));
    ASSERT_TRUE(eng::FileUtils::write_behind({{a, "a2"}}));
    // The order of paths differs from the first batch, and a and b each replace older pending
    // bytes while c is new.
    ASSERT_TRUE(eng::FileUtils::write_behind({{b, "b3"}, {c, "c3"}, {a, "a3"}}));
    // Only a is replaced here; b3 and c3 from the batch before must survive, so a newer batch may
    // displace an older one path by path but never whole.
    ASSERT_TRUE(eng::FileUtils::write_behind({{a, "a4"}}));
    EXPECT_EQ(eng::FileUtils::get_string(a), "a4");
    EXPECT_EQ(eng::FileUtils::get_string(b), "b3");
    eng::FileUtils::wait_for_writes();
    EXPECT_EQ(tk::read_file(a), "a4");
    EXPECT_EQ(tk::read_file(b), "b3");
    EXPECT_EQ(tk::read_file(c), "c3");
    EXPECT_EQ(files_in(writable()), (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(FileUtilsWriteBehind, AFailedFileKeepsItsOldBytesAndIsLoggedWhileTheOthersLand) {
    const std::string lives = writable() + "lives", coins = writable() + "coins";
    // Nothing is known to be wrong with this path when it is handed over; its write fails only
    // when the writer gets to it.
    const std::string lost = writable() + "no/such/folder/gems";
    ASSERT_TRUE(tk::write_file(lives, "5"));
    ASSERT_TRUE(tk::write_file(coins, "100"));
    eng::FileUtils::fail_next_writes(1);  // the first file handed over
    // Returns true although two of the three files will fail: it confirms the handover, not the
    // writes.
    ASSERT_TRUE(eng::FileUtils::write_behind({{lives, "4"}, {lost, "9"}, {coins, "150"}}));
    // The injected failure is applied at handover, so the reader already gives the old "5" while
    // the writer is held.
    EXPECT_EQ(eng::FileUtils::get_string(lives), "5") << "a write known to fail leaves the old";
    EXPECT_EQ(eng::FileUtils::get_string(coins), "150");

    eng::FileUtils::wait_for_writes();
    EXPECT_EQ(tk::read_file(lives), "5");
    EXPECT_EQ(tk::read_file(coins), "150");
    EXPECT_EQ(eng::FileUtils::get_string(lost), "");
    EXPECT_EQ(files_in(writable()), (std::set<std::string>{"coins", "lives"}));
    // Failures are logged in the order of the batch, and one doesn't keep the files after it from
    // being written.
    EXPECT_EQ(logged(), (std::vector<std::string>{"E/FileUtils: could not write " + lives,
                                                  "E/FileUtils: could not write " + lost}));
    eng::FileUtils::wait_for_writes();
    EXPECT_EQ(logged().size(), 2u) << "each failure is logged once";
}

TEST_F(FileUtilsWriteBehind, ListingRemovingAndSwitchingFoldersComeAfterThePendingWrites) {
    const std::string other = writable() + "other/";
    std::filesystem::create_directories(other);
    // Each act depends on what is on disk or changes where files go, so it has to let the pending
    // batch finish first.
    struct Case {
        const char* name;
        std::function<void(const std::string& target)> act;
        bool kept;  // the target holds the batch's bytes after the act
    };
    const std::vector<Case> cases = {
        {"list_folder",
         [&](const std::string& target) {
             const auto names = eng::FileUtils::list_folder(writable());
             // Cutting off the folder's length leaves the bare file name, which is the form the
             // listing gives.
             EXPECT_NE(std::find(names.begin(), names.end(), target.substr(writable().size())),
                       names.end());
         },
         true},
        {"remove_file",
         [](const std::string& target) { EXPECT_TRUE(eng::FileUtils::remove_file(target)); },
         false},
        {"set_writable_path", [&](const std::string&) { eng::FileUtils::set_writable_path(other); },
         true},
        {"set_external_root", [&](const std::string&) { eng::FileUtils::set_external_root(other); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The full path is fixed before the act, so the checks still look where the batch was
        // meant to go after a folder has been switched.
        const std::string target = writable() + c.name;
        eng::FileUtils::hold_background_writes(true);
        ASSERT_TRUE(eng::FileUtils::write_behind({{target, "batch"}}));
        c.act(target);
        EXPECT_EQ(tk::read_file(target), c.kept ? "batch" : "");
        eng::FileUtils::wait_for_writes();
        // After remove_file, a write still in the queue would bring the file back.
        EXPECT_EQ(std::filesystem::exists(target), c.kept) << "nothing written after the act";
    }
}

// Not held: the writer runs beside the reads, as in play.
TEST_F(FileUtilsWriteBehind, ReadsBesideTheRunningWriterAlwaysSeeTheLastBatch) {
    // Undoes the hold from SetUp.
    eng::FileUtils::hold_background_writes(false);
    const std::string a = writable() + "a", b = writable() + "b";
    for (int i = 0; i < 200; ++i) {
        const std::string text = std::to_string(i);
        ASSERT_TRUE(eng::FileUtils::write_behind({{a, text}, {b, "b" + text}}));
        // The value may come from the queue or from disk, depending on how far the writer is;
        // neither that nor the moment of changeover may show the previous round's text.
        ASSERT_EQ(eng::FileUtils::get_string(a), text);
        ASSERT_TRUE(eng::FileUtils::holds(b, "b" + text));
        // Mixes in a synchronous write at rounds 0, 50, 100 and 150. The next round's batch has to
        // replace it, and as 199 is not such a round, b ends as "b199".
        if (i % 50 == 0) {
            ASSERT_TRUE(eng::FileUtils::write_atomic(b, "sync"));
            ASSERT_EQ(eng::FileUtils::get_string(b), "sync");
        }
    }
    eng::FileUtils::wait_for_writes();
    EXPECT_EQ(tk::read_file(a), "199");
    EXPECT_EQ(tk::read_file(b), "b199");
    EXPECT_EQ(files_in(writable()), (std::set<std::string>{"a", "b"}));
}

}  // namespace
