#pragma once
// The test kit: every test starts from a fresh writable folder, the clock at its start value, the
// random seam seeded with a fixed value, the bundled assets as the only asset root, and a fresh
// engine (no scene, no actions or callbacks, no sprite frames, textures or shared skeleton data,
// lenient assets).

#include <gtest/gtest.h>

#include <string>

namespace tk {

// A fresh, empty folder removed (with everything in it) when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The folder's path, ending with "/".
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Base fixture: writable folder, clock, seed, asset roots and engine set up for each test.
class Fresh : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's writable folder ("/"-terminated).
    const std::string& writable() const { return dir_.path(); }
    // Full path of a file in tests/fixtures/.
    static std::string fixture(const std::string& name);
    // The whole text of a file of tests/fixtures/ ("" when missing).
    static std::string fixture_text(const std::string& name);

    static constexpr unsigned kSeed = 12345;

private:
    TempDir dir_;
};

// A fresh test that makes autoreleased actions and steps them by hand: the pool is drained before
// the engine is reset, so no action of one test outlives it.
class FreshActions : public Fresh {
protected:
    void TearDown() override;
};

// Reads a whole file ("" when missing) and writes one (true on success), for assertions on what
// the game stored.
std::string read_file(const std::string& path);
bool write_file(const std::string& path, const std::string& bytes);

}  // namespace tk
