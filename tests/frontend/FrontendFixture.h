#pragma once
// A fresh front end for one test: the game stage (fresh folder, engine, clock, seed, a manager of
// the test's own behind `g`), the host with its fake platform side installed and reporting
// results through the game's entry points, and the application data loaded as the home screen
// loads it. Helpers preload what the home screen preloads, open the level map, run time in small
// steps and read back what was sent to the platform side.

#include "engine/AssetPolicy.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SkeletonData.h"
#include "foundation/PUI.h"
#include "foundation/TiloApplication.h"
#include "frontend/LayerStageMap.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "support/GameLibrary.h"
#include "support/GameStage.h"
#include "testkit/Stage.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tk {

class FrontendStage : public GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        platform.install();
        g->of_init_app_data();
    }

    static plat::NativeLibrary game_library() { return tk::game_library(); }

    // What the home screen's preload leaves for the later screens: the atlases of the bundled
    // preload list and the skeleton data.
    static void preload() {
        for (const char* atlas : {"tex/ui_map", "tex/ui_coin", "tex/ui_treasure,e"})
            PUI::of_add_cache(atlas);
        g->map_skeletons.clear();
        for (int i = 0; i < 10; ++i) {
            const std::string stem = "spine/longmap/longmap" + std::to_string(i);
            g->map_skeletons.push_back(eng::SkeletonData::shared(stem + ".json", stem + ".atlas"));
        }
    }

    // The main mode set up, then a new map scene running, one frame past its of_init.
    LayerStageMap* open_map() {
        preload();
        if (g->stage == nullptr) g->of_init_model("001");
        eng::Scene* scene = LayerStageMap::createScene();
        if (scene == nullptr) return nullptr;
        eng::Director::instance()->replace_scene(scene);
        run_for(LayerStageMap::kInitDelay + 0.02);
        return dynamic_cast<LayerStageMap*>(scene->child_by_name("LAYER_NAME_STAGE_MAP"));
    }

    // Runs the engine in frames of `step` seconds for about `seconds`.
    static void run_for(double seconds, double step = 1.0 / 60) {
        const int frames = static_cast<int>(std::ceil(seconds / step - 1e-9));
        for (int i = 0; i < frames; ++i) eng::Director::instance()->tick(step);
    }

    static eng::Scene* running() { return eng::Director::instance()->running_scene(); }

    // Levels 1 to n won with one star and saved, as a win saves them.
    static void pass_levels(int n) {
        g->of_init_model("001");
        for (int i = 0; i < n; ++i) {
            g->stage->points[static_cast<size_t>(i)].opened = true;
            g->stage->points[static_cast<size_t>(i)].stars = 1;
            g->stage->points[static_cast<size_t>(i)].best_score = 100;
            if (static_cast<size_t>(i + 1) < g->stage->points.size())
                g->stage->points[static_cast<size_t>(i + 1)].opened = true;
        }
        g->stage->of_save_stage();
    }

    // The payloads of the in-house records with this code, in order.
    static std::vector<std::string> records(const std::string& code) {
        std::vector<std::string> out;
        for (const auto& call : plat::Registry::calls_of("of_SarvoAnalysis_more_log"))
            if (call.args.size() == 2 && call.args[0].text == code)
                out.push_back(call.args[1].text);
        return out;
    }
    static size_t calls(const std::string& method) {
        return plat::Registry::calls_of(method).size();
    }
    // Plays of a sound effect, from the journal.
    static int sounds_played(const std::string& path) {
        int n = 0;
        for (const std::string& text : eng::Journal::texts("sound"))
            if (text.rfind("play " + path, 0) == 0) ++n;
        return n;
    }
    static std::vector<std::string> music() { return eng::Journal::texts("music"); }

    plat::Host host{game_library()};
    plat::FakeOrvelPub& platform = host.platform();
};

// A front end whose asset roots put a folder of the test's own before the bundled assets, so a
// test replaces just the assets it needs.
class FrontendOwnAssets : public FrontendStage {
protected:
    void SetUp() override {
        FrontendStage::SetUp();
        eng::FileUtils::set_asset_roots({own(), TILO_ASSET_ROOT});
    }
    std::string own() const { return writable() + "own_assets/"; }
    void put(const std::string& name, const std::string& bytes) {
        const std::string path = own() + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(write_file(path, bytes)) << name;
    }
};

}  // namespace tk
