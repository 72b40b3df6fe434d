#include "engine/FileUtils.h"
#include "testkit/TestKit.h"

#include <unistd.h>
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

TEST_F(FileUtilsTest, AnAssetIsAFileInARootAndNothingElse) {
    const std::string root = writable() + "assets/";
    std::filesystem::create_directories(root + "config");
    ASSERT_TRUE(tk::write_file(root + "config/apple_config", "x"));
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
        {"", false},
    };
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(::chdir(writable().c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::FileUtils::exists(c.name), c.found);
        EXPECT_EQ(eng::FileUtils::full_path(c.name).empty(), !c.found);
        EXPECT_EQ(eng::FileUtils::get_string(c.name).empty(), !c.found);
    }
    // Under a relative root, a path full_path gave is found again as it stands.
    eng::FileUtils::set_asset_roots({"assets"});
    const std::string resolved = eng::FileUtils::full_path("config/apple_config");
    EXPECT_EQ(resolved, "assets/config/apple_config");
    EXPECT_EQ(eng::FileUtils::full_path(resolved), resolved);
    EXPECT_EQ(eng::FileUtils::get_string(resolved), "x");
    EXPECT_EQ(eng::FileUtils::get_string("assets/../stray_asset"), "");
    EXPECT_FALSE(eng::FileUtils::exists("assets/../stray_asset"));
    ASSERT_EQ(::chdir(before), 0);
}

}  // namespace
