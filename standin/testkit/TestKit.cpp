/*
 * Puts the engine's process-wide state back to a known start around each test, and supplies a
 * temporary folder and whole-file reading and writing. The folder is a member of the fixture, so
 * it exists before SetUp points file access at it and is removed after TearDown has let go of the
 * scenes. SetUp stops at once if the folder could not be made, since everything after that writes
 * into it.
 */
#include "testkit/TestKit.h"

#include "engine/AssetPolicy.h"
#include "engine/Audio.h"
#include "engine/Bridge.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/ReleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "engine/MainThread.h"
#include "engine/SkeletonData.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "foundation/PRandom.h"
#include "platform/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tk {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tilo_test_XXXXXX").string();
    // mkdtemp replaces the X characters inside the string itself, so the pattern is the real path
    // afterwards. On failure path_ stays empty, which SetUp checks and the destructor skips.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    // The overload with an error code does not throw on a file system error, which a destructor
    // must not let out; a folder that cannot be removed is left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void Fresh::SetUp() {
    ASSERT_FALSE(dir_.path().empty()) << "could not create a temporary folder";
    eng::FileUtils::set_writable_path(dir_.path());
    eng::FileUtils::set_external_root("");
    eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT});
    eng::FileUtils::fail_next_writes(0);
    eng::Director::instance()->reset();
    eng::SpriteFrameCache::clear();
    eng::TextureCache::clear();
    eng::SkeletonData::clear_shared();
    eng::AssetPolicy::reset();
    eng::Clock::reset();
    eng::Device::reset();
    eng::Journal::clear();
    eng::MainThread::clear();
    eng::Journal::set_frame(0);
    eng::UserDefault::reset();
    eng::Audio::reset();
    // Nothing defined on the platform side until the test installs it; a bridge call that does
    // not fit its descriptor fails the test in every build.
    plat::Registry::reset();
    eng::Bridge::set_misuse_handler(
        [](const std::string& message) { ADD_FAILURE() << "bridge misuse: " << message; });
    // With the same seed at the start of each test, its random draws do not depend on the tests
    // that ran before.
    PRandom::seed(kSeed);
}

void Fresh::TearDown() {
    // Scenes and nodes go before the folder does, so nothing of one test outlives it.
    eng::Director::instance()->reset();
    eng::MainThread::clear();
    eng::FileUtils::fail_next_writes(0);
}

void FreshActions::TearDown() {
    eng::ReleasePool::drain();
    Fresh::TearDown();
}

std::string Fresh::fixture(const std::string& name) {
    return std::string(TILO_FIXTURE_ROOT) + "/" + name;
}

std::string Fresh::fixture_text(const std::string& name) { return read_file(fixture(name)); }

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file and an empty one both read as "", so a test that must tell them apart has to
    // check for the file itself.
    if (!in) return "";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool write_file(const std::string& path, const std::string& bytes) {
    // Replaces earlier content. A stream creates no folders, so a path in a missing folder fails
    // and the answer is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

}  // namespace tk
