#include "frontend/LayerSplash.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "frontend/LayerMenu.h"
#include "frontend/ShopFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class SplashTest : public tk::ShopFixture {
protected:
    void TearDown() override {
        if (!roots_.empty()) eng::FileUtils::set_asset_roots(roots_);
        tk::ShopFixture::TearDown();
    }
    // The splash scene run in place of the stage; the frames from its build until the home
    // screen replaces it (-1 when it does not within ten seconds).
    int frames_to_home() {
        eng::Director::instance()->replace_scene(LayerSplash::createScene());
        for (int frame = 0; frame <= 600; ++frame) {
            tk::tick(1);
            if (tk::find_as<LayerMenu>("layer_menu_current") != nullptr) return frame;
        }
        return -1;
    }
    // A preload list of the test's own, found before the bundled one.
    void use_list(const std::string& text) {
        const std::string root = eng::FileUtils::writable_path() + "assets_first/";
        std::filesystem::create_directories(root + "config");
        ASSERT_TRUE(eng::FileUtils::write_atomic(root + LayerMenu::kPreloadList, text));
        roots_ = eng::FileUtils::asset_roots();
        std::vector<std::string> roots = {root};
        roots.insert(roots.end(), roots_.begin(), roots_.end());
        eng::FileUtils::set_asset_roots(roots);
    }
    static int preloads() {
        int n = 0;
        for (const std::string& text : eng::Journal::texts("sound"))
            n += text.rfind("preload ", 0) == 0 ? 1 : 0;
        return n;
    }

private:
    std::vector<std::string> roots_;
};

TEST_F(SplashTest, EmptyListsHandOverOneAndAHalfSecondsAfterTheBuild) {
    use_list("");
    EXPECT_EQ(frames_to_home(), 90);
}

TEST_F(SplashTest, SoundEntriesAreWalkedWithoutLoadingThenHalfASecond) {
    use_list("[sound]\na.mp3\n\nb.mp3\nc.mp3\n[sound]\n");
    const int frames = frames_to_home();
    // 1 + 3 x 0.03 + 0.5 s; each 0.03 s step ends on the next whole frame.
    EXPECT_GE(frames, 95);
    EXPECT_LE(frames, 96 + 3);
    EXPECT_EQ(preloads(), 0);  // the home screen preloads them itself, a second after it starts
}

TEST_F(SplashTest, TheBundledListAndTheWallet) {
    wallet().pub_money1 = 777;
    wallet().of_save();
    wallet().pub_money1 = 0;
    eng::Scene* scene = LayerSplash::createScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(wallet().pub_money1, 777);  // the wallet is loaded while the splash is built
    auto* splash = dynamic_cast<LayerSplash*>(scene->children().front());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->sound_queue.size(), 5u);
    EXPECT_EQ(splash->sound_queue.front(), "sound_button_clicked.mp3");  // no folder prefix
    EXPECT_EQ(splash->atlas_queue.size(), 3u);
    ASSERT_NE(splash->background, nullptr);
    EXPECT_EQ(splash->background->local_z_order(), 0);

    // 1 + 5 x 0.03 + 3 x 0.2 + 0.5 s.
    const int frames = frames_to_home();
    EXPECT_GE(frames, 135);
    EXPECT_LE(frames, 135 + 8);
}

}  // namespace
