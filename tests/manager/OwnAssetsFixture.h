#pragma once
// A fresh game whose assets written by the test stand in front of the bundled ones. The board's
// shared settings are reset around each test, since the manager's configuration writes them.

#include "board/TiloBoardSettings.h"
#include "engine/FileUtils.h"
#include "support/GameFixture.h"
#include "testkit/TestKit.h"

#include <filesystem>
#include <string>

namespace tk {

class OwnAssetsFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        TiloBoardSettings::reset();
        assets_ = writable() + "assets/";
        std::filesystem::create_directories(assets_);
        eng::FileUtils::set_asset_roots({assets_, TILO_ASSET_ROOT});
    }
    void TearDown() override {
        TiloBoardSettings::reset();
        GameFixture::TearDown();
    }
    // Serves the text as the asset name for this test, in place of a bundled one.
    void write_asset(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(assets_ + name).parent_path());
        ASSERT_TRUE(write_file(assets_ + name, text)) << name;
    }

    std::string assets_;
};

}  // namespace tk
