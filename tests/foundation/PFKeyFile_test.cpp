/*
 * Checks the storage of one text per key, where a key is the name of a file in the writable folder
 * or in a given directory. The tests save through the key functions and then look at the disk
 * directly, so a wrong file cannot hide behind a matching read. Single saves replace the file at
 * once, while saves inside a batch wait until the outermost batch ends. With write-behind on, even
 * a finished batch stays pending until something waits for it, and reads must already see its
 * texts. Refused keys and failed writes must leave the old values and the folder's contents as
 * they were.
 */
#include "foundation/PF.h"

#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "testkit/TestKit.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class PFKeyFile : public tk::Fresh {
protected:
    std::string file(const std::string& key) const { return writable() + key; }
    // The names in the writable folder, to show that nothing else was written.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(writable())) out.push_back(e.path().filename());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared with a literal list.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(PFKeyFile, NeverSavedKeyReadsEmpty) { EXPECT_EQ(PF::read_string("ib_sound"), ""); }

TEST_F(PFKeyFile, SavedBytesAreStoredExactly) {
    struct Case {
        // The text with the NUL byte is built with its length, because a plain literal would end
        // at "ab" and test nothing. The 255-character key fills the usual limit for a file name,
        // so a temporary file named as the key plus a suffix would fail there.
        std::string key, text, stored;
    } cases[] = {
        {"abc_key", "abc", "abc"},
        {"record", "[a]1[a]\r\n[b] 2\t[b]\r\n", "[a]1[a]\r\n[b] 2\t[b]\r\n"},
        {"tilo_magic_save.100", "true", "true"},
        {"nul_inside", std::string("ab\0cd", 5), "ab"},  // stored up to the first NUL byte
        {std::string(255, 'k'), "at the file-name limit", "at the file-name limit"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(PF::save_string(c.key, c.text)) << c.key;
        // Reads the file without the key functions, so an error made alike in saving and reading
        // would still show.
        EXPECT_EQ(tk::read_file(file(c.key)), c.stored) << c.key;
        EXPECT_EQ(PF::read_string(c.key), c.stored) << c.key;
    }
    // Three bytes for "abc": no terminator and no line end is added.
    EXPECT_EQ(fs::file_size(file("abc_key")), 3u);
}

TEST_F(PFKeyFile, ShorterValueTruncatesAndEmptyValueLeavesAnEmptyFile) {
    ASSERT_TRUE(PF::save_string("coins", "123456"));
    // Writing over the old bytes without truncating would leave "723456".
    ASSERT_TRUE(PF::save_string("coins", "7"));
    EXPECT_EQ(PF::read_string("coins"), "7");
    ASSERT_TRUE(PF::save_string("coins", ""));
    ASSERT_TRUE(fs::exists(file("coins")));
    EXPECT_EQ(fs::file_size(file("coins")), 0u);
    // A reader cannot tell an empty value from a key never saved; just the file's existence
    // differs.
    EXPECT_EQ(PF::read_string("coins"), "");
    EXPECT_EQ(entries(), (std::vector<std::string>{"coins"}));  // no temporary left behind
}

TEST_F(PFKeyFile, FailedWriteKeepsTheOldValue) {
    ASSERT_TRUE(PF::save_string("lives", "5"));
    eng::FileUtils::fail_next_writes(1);
    EXPECT_FALSE(PF::save_string("lives", "4"));
    EXPECT_EQ(PF::read_string("lives"), "5");
    // The failed attempt must not leave a temporary file next to the old value.
    EXPECT_EQ(entries(), (std::vector<std::string>{"lives"}));
}

TEST_F(PFKeyFile, AKeyThatHoldsTheTextAlreadyIsNotWrittenAgain) {
    ASSERT_TRUE(PF::save_string("coins", "120"));
    // A replaced file is a new one: its inode number changes.
    const auto inode = [this] {
        // A file that cannot be examined gives 0, which no real file is expected to have as its
        // number.
        struct stat info {};
        return ::stat(file("coins").c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto first = inode();
    EXPECT_TRUE(PF::save_string("coins", "120"));
    EXPECT_EQ(inode(), first) << "the same text leaves the file alone";
    EXPECT_TRUE(PF::save_string("coins", "121"));
    // The new file is written while the old one still exists, so the two cannot share an inode
    // number.
    EXPECT_NE(inode(), first) << "a new text replaces the file";
    EXPECT_EQ(PF::read_string("coins"), "121");
}

TEST_F(PFKeyFile, ABatchWritesItsKeysWhenTheLastOneEndsAndReadsSeeThemBefore) {
    ASSERT_TRUE(PF::save_string("lives", "5"));
    {
        PF::SaveBatch outer;
        EXPECT_TRUE(PF::save_string("coins", "100"));
        {
            // Ending this inner batch writes nothing, as the checks after its block show. The
            // outer one is still open and keeps the saves.
            PF::SaveBatch inner;
            EXPECT_TRUE(PF::save_string("lives", "4"));
            // The second save of the same key replaces the waiting "100", so the file gets "150"
            // when the batch ends.
            EXPECT_TRUE(PF::save_string("coins", "150"));
        }
        EXPECT_FALSE(fs::exists(file("coins"))) << "nothing is written while a batch is open";
        EXPECT_EQ(tk::read_file(file("lives")), "5");
        // Reads look at the waiting texts first; the file for this key does not even exist yet.
        EXPECT_EQ(PF::read_string("coins"), "150");
        EXPECT_EQ(PF::read_string("lives"), "4");
        // A bad key is known without touching the disk, so the caller gets the refusal here and
        // not at the end of the batch, which returns nothing.
        EXPECT_FALSE(PF::save_string("a/b", "x")) << "a refused key is refused at once";
    }
    EXPECT_EQ(tk::read_file(file("coins")), "150");
    EXPECT_EQ(tk::read_file(file("lives")), "4");
    EXPECT_EQ(entries(), (std::vector<std::string>{"coins", "lives"}));
}

TEST_F(PFKeyFile, AFailedWriteInABatchKeepsThatKeysOldValueAndWritesTheOthers) {
    ASSERT_TRUE(PF::save_string("lives", "5"));
    ASSERT_TRUE(PF::save_string("coins", "100"));
    {
        PF::SaveBatch batch;
        PF::save_string("lives", "4");
        PF::save_string("coins", "150");
        // Set last inside the block, just before the batch writes as it goes out of scope. The
        // keys go out in the order they were saved, so the one failure hits "lives" and "coins"
        // still gets through.
        eng::FileUtils::fail_next_writes(1);
    }
    EXPECT_EQ(PF::read_string("lives"), "5");
    EXPECT_EQ(PF::read_string("coins"), "150");
    EXPECT_EQ(entries(), (std::vector<std::string>{"coins", "lives"}));
}

TEST_F(PFKeyFile, WriteIntoAVanishedDirectoryKeepsNothingHalfWritten) {
    // The temporary cannot be created where the directory no longer exists: the write reports
    // failure and leaves no file behind.
    const std::string gone = writable() + "gone/";
    ASSERT_TRUE(fs::create_directory(gone));
    ASSERT_TRUE(PF::save_string(gone, "progress", "level 9"));
    fs::remove_all(gone);
    EXPECT_FALSE(PF::save_string(gone, "progress", "level 1"));
    EXPECT_FALSE(fs::exists(gone));
}

TEST_F(PFKeyFile, RefusedKeysReadNothingAndWriteNothing) {
    ASSERT_TRUE(fs::create_directory(writable() + "sub"));
    // The file really exists, so an empty read of "sub/x" below shows a refusal and not merely a
    // missing file.
    ASSERT_TRUE(tk::write_file(writable() + "sub/x", "secret"));
    // The last key needs its length of 3: without it the text would end at the NUL byte and be the
    // acceptable key "a".
    const std::string refused[] = {
        "", ".", "..", "sub/x", "../escape", "/etc/passwd", "a\\b", std::string("a\0b", 3),
    };
    for (const auto& key : refused) {
        EXPECT_FALSE(PF::is_plain_key(key)) << "'" << key << "'";
        EXPECT_FALSE(PF::save_string(key, "v")) << "'" << key << "'";
        EXPECT_EQ(PF::read_string(key), "") << "'" << key << "'";
        EXPECT_FALSE(PF::save_string(writable(), key, "v")) << "'" << key << "'";
        EXPECT_EQ(PF::read_string(writable(), key), "") << "'" << key << "'";
    }
    EXPECT_EQ(tk::read_file(writable() + "sub/x"), "secret");
    EXPECT_EQ(entries(), (std::vector<std::string>{"sub"}));
    // Looks beside the writable folder as well, since listing the folder itself would not show a
    // file written above it.
    EXPECT_FALSE(fs::exists(writable() + "../escape"));
    // Dots are refused just as the whole names "." and ".."; as part of a longer name they are
    // fine.
    for (const char* ok : {"..a", "a.", ".hidden", "TIGER_BUY_TIMES", "vexo_tilo_save2_1"})
        EXPECT_TRUE(PF::is_plain_key(ok)) << ok;
}

TEST_F(PFKeyFile, DirectoryFormsAddOneSlashOnlyWhenMissing) {
    const std::string dir = writable() + "levels";
    ASSERT_TRUE(fs::create_directory(dir));
    ASSERT_TRUE(PF::save_string(dir, "a", "1"));
    EXPECT_EQ(tk::read_file(dir + "/a"), "1");
    EXPECT_EQ(PF::read_string(dir + "/", "a"), "1");
    ASSERT_TRUE(PF::save_string(dir + "/", "a", "22"));
    EXPECT_EQ(PF::read_string(dir, "a"), "22");
    // One entry in the folder proves that the forms with and without the slash reached the same
    // file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // No directory is created for a missing one.
    EXPECT_FALSE(PF::save_string(writable() + "missing", "a", "1"));
    EXPECT_FALSE(fs::exists(writable() + "missing"));
}

TEST_F(PFKeyFile, EmptyDirectoryIsAnErrorAndTouchesNothing) {
    ASSERT_TRUE(PF::save_string("a", "kept"));
    EXPECT_FALSE(PF::save_string("", "a", "new"));
    EXPECT_EQ(PF::read_string("", "a"), "");
    // An empty directory must not fall back to the writable folder, where this key exists and
    // would have been overwritten with "new".
    EXPECT_EQ(PF::read_string("a"), "kept");
    EXPECT_EQ(entries(), (std::vector<std::string>{"a"}));
}

TEST_F(PFKeyFile, ExternalStorageDirectoriesLandInTheExternalFolder) {
    const std::string external = eng::FileUtils::external_root() + "velmora_tilo/";
    // The folder has to be made first, because saving creates no directories.
    ASSERT_TRUE(fs::create_directories(external));
    // The absolute read form and the relative write form address the same folder.
    ASSERT_TRUE(PF::save_string("sdcard/velmora_tilo", "map_postion", "0,0;1,0"));
    EXPECT_EQ(tk::read_file(external + "map_postion"), "0,0;1,0");
    ASSERT_TRUE(tk::write_file(external + "level_0001", "override"));
    // The path starting with a slash is not taken as a real root folder: it leads to the external
    // folder, as the relative form does.
    EXPECT_EQ(PF::read_string("/sdcard/velmora_tilo/", "level_0001"), "override");
    EXPECT_EQ(PF::read_string("/sdcard/velmora_tilo", "map_postion"), "0,0;1,0");
}

// The host's write-behind on, the background writer held until something waits for it: a
// batch's writes are surely pending when the test reads.
class PFKeyFileWriteBehind : public PFKeyFile {
protected:
    void SetUp() override {
        PFKeyFile::SetUp();
        eng::FileUtils::set_write_behind(true);
        eng::FileUtils::hold_background_writes(true);
    }
    void TearDown() override {
        // The setting is static, so it is switched off here to keep later tests on direct writes.
        eng::FileUtils::set_write_behind(false);
        PFKeyFile::TearDown();
    }
};

TEST_F(PFKeyFileWriteBehind, ABatchsKeysReadBackAtOnceAndAreOnDiskAfterTheWait) {
    // A single save goes to disk at once even with write-behind on. The checks below rely on it,
    // expecting "5" in the file while the batch is pending.
    ASSERT_TRUE(PF::save_string("lives", "5"));
    {
        PF::SaveBatch batch;
        EXPECT_TRUE(PF::save_string("coins", "150"));
        EXPECT_TRUE(PF::save_string("lives", "4"));
    }
    // Stops the test if the batch was written already, because the reads below would then say
    // nothing about pending texts.
    ASSERT_FALSE(fs::exists(file("coins"))) << "the batch is still pending";
    ASSERT_EQ(tk::read_file(file("lives")), "5");
    EXPECT_EQ(PF::read_string("coins"), "150");
    EXPECT_EQ(PF::read_string("lives"), "4");

    eng::FileUtils::wait_for_writes();
    EXPECT_EQ(tk::read_file(file("coins")), "150");
    EXPECT_EQ(tk::read_file(file("lives")), "4");
    // The same text must come back once the pending copy is gone and the read depends on the file.
    EXPECT_EQ(PF::read_string("coins"), "150");
    EXPECT_EQ(entries(), (std::vector<std::string>{"coins", "lives"}));
}

// A later save is compared with what the pending batch leaves, not with the file on disk: a
// save of the old text must still be written, or the batch's text would stay.
TEST_F(PFKeyFileWriteBehind, ASaveAfterAPendingBatchOfTheKeyWins) {
    struct Case {
        const char* name;
        bool batched;      // the later save in a batch of its own, or a single save
        const char* text;  // the later save's text ("100" is the file's before the first batch)
    };
    const Case cases[] = {
        {"single save, new text", false, "200"},
        {"single save, the old text", false, "100"},
        {"second batch, new text", true, "200"},
        {"second batch, the old text", true, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from "100" surely on disk, so write-behind is off for this save and on
        // again for the batch.
        eng::FileUtils::set_write_behind(false);
        ASSERT_TRUE(PF::save_string("coins", "100"));
        eng::FileUtils::set_write_behind(true);
        // Waiting for the writes at the end of the previous case let the writer go, so it is held
        // again here.
        eng::FileUtils::hold_background_writes(true);
        {
            PF::SaveBatch batch;
            PF::save_string("coins", "150");
        }
        if (c.batched) {
            // This batch ends with the branch, so its save has been handed over before the read
            // below.
            PF::SaveBatch batch;
            EXPECT_TRUE(PF::save_string("coins", c.text));
        } else {
            EXPECT_TRUE(PF::save_string("coins", c.text));
        }
        EXPECT_EQ(PF::read_string("coins"), c.text);
        eng::FileUtils::wait_for_writes();
        // With the old text "100", a save skipped because the file already held it would let the
        // pending "150" land here. The read above and the file after the wait must both show the
        // later save.
        EXPECT_EQ(tk::read_file(file("coins")), c.text);
    }
}

TEST_F(PFKeyFileWriteBehind, AFailedWriteInAPendingBatchKeepsTheOldValueAndIsLogged) {
    ASSERT_TRUE(PF::save_string("lives", "5"));
    {
        PF::SaveBatch batch;
        PF::save_string("lives", "4");
        PF::save_string("coins", "150");
        eng::FileUtils::fail_next_writes(1);
    }
    // The failed key must read as its old value even before the wait, not as the "4" that never
    // reaches the disk.
    EXPECT_EQ(PF::read_string("lives"), "5");
    EXPECT_EQ(PF::read_string("coins"), "150");
    eng::FileUtils::wait_for_writes();
    EXPECT_EQ(tk::read_file(file("lives")), "5");
    EXPECT_EQ(tk::read_file(file("coins")), "150");
    // The end of a batch has no return value, so the log is where the failure shows. The exact
    // comparison also demands a single entry, with none for "coins".
    EXPECT_EQ(eng::Journal::texts("log"),
              (std::vector<std::string>{"E/FileUtils: could not write " + file("lives")}));
}

}  // namespace
