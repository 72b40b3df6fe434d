#pragma once
// What the event model tests share: the clock's start in whole seconds and a setter for it, the
// two-line-feed field form of several event files, an asset root of the test's own, and a
// fixture with the fake platform side installed.

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "foundation/PF.h"
#include "platform/FakeOrvelPub.h"
#include "testkit/TestKit.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tk {

// The clock's start, 2026-01-01 00:00:00 UTC (the tests run with TZ=UTC), in whole seconds.
constexpr int64_t kT0 = static_cast<int64_t>(eng::Clock::kStart);

inline void at(int64_t seconds) { eng::Clock::set(static_cast<double>(seconds)); }

// One field as the side mode, the Christmas offers and the video chest write it: the tagged
// value followed by two LF.
inline std::string lf2(const std::string& name, int64_t value) {
    return "[" + name + "]" + PF::tostring(value) + "[" + name + "]\n\n";
}

// Makes writable + "assets/" the only asset root and returns it.
inline std::string use_own_assets(const std::string& writable) {
    const std::string root = writable + "assets/";
    std::filesystem::create_directories(root);
    eng::FileUtils::set_asset_roots({root});
    return root;
}

// Writes an asset below root, making its folders; false when it cannot be written.
inline bool write_asset(const std::string& root, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(root + name).parent_path());
    return write_file(root + name, text);
}

// Base (the test kit's fresh start, or the game fixture) with the fake platform side installed.
template <class Base>
class WithPlatform : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        platform.install();
    }

    plat::FakeOrvelPub platform;
};

}  // namespace tk
