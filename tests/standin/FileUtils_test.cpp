#include "engine/FileUtils.h"
#include "testkit/TestKit.h"

#include <filesystem>

namespace {

class FileUtilsTest : public tk::Fresh {};

TEST_F(FileUtilsTest, AtomicWriteLeavesNeighbouringFilesAndNoTemporaryBehind) {
    const std::string target = writable() + "coins";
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
    EXPECT_EQ(files, 2);
}

TEST_F(FileUtilsTest, FailedAtomicWriteKeepsTheOldContent) {
    const std::string target = writable() + "lives";
    ASSERT_TRUE(eng::FileUtils::write_atomic(target, "5"));
    eng::FileUtils::fail_next_writes(1);
    EXPECT_FALSE(eng::FileUtils::write_atomic(target, "4"));
    EXPECT_EQ(tk::read_file(target), "5");
    EXPECT_FALSE(eng::FileUtils::write_atomic(writable() + "missing/dir/file", "x"));
}

TEST_F(FileUtilsTest, ExternalStorageMapsIntoItsOwnFolder) {
    const std::string external = eng::FileUtils::external_root();
    EXPECT_EQ(eng::FileUtils::map_external("/sdcard/velmora_tilo/level_1"),
              external + "velmora_tilo/level_1");
    EXPECT_EQ(eng::FileUtils::map_external("sdcard/velmora_tilo"), external + "velmora_tilo");
    EXPECT_EQ(eng::FileUtils::map_external("/etc/passwd"), "/etc/passwd");
    EXPECT_EQ(external.compare(0, writable().size(), writable()), 0);
}

}  // namespace
