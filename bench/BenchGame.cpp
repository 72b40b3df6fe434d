#include "BenchGame.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "level/DialogSelect.h"
#include "level/LayerGame.h"
#include "manager/TiloManager.h"
#include "play/PanelGame.h"

#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

namespace bench {

namespace {

// The system's folder for temporary files; "/tmp" when TMPDIR names no folder. Never an empty
// path: the run's folder, emptied below, would then lie in the working directory.
std::filesystem::path temporary_folder() {
    std::error_code failed;
    std::filesystem::path dir = std::filesystem::temp_directory_path(failed);
    if (failed || dir.empty()) dir = "/tmp";
    return dir;
}

}  // namespace

TiloManager& game(const std::string& folder) {
    static std::unique_ptr<TiloManager> own;
    static std::set<std::string> loaded;
    eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT});
    // Saves are written behind the frames, as the game's host writes them.
    eng::FileUtils::set_write_behind(true);
    std::error_code ignored;
    const std::filesystem::path dir = temporary_folder() / folder;
    const bool first_use = loaded.insert(folder).second;
    // Each run starts from an empty folder, as a fresh install does: saves left by an earlier
    // run would change what the levels draw and play, and so the figures.
    if (first_use) {
        eng::FileUtils::wait_for_writes();
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::create_directories(dir, ignored);
    eng::FileUtils::set_writable_path(dir.string());
    if (g == nullptr) {
        own = std::make_unique<TiloManager>();
        g = own.get();
    }
    if (first_use) g->of_init_app_data();
    return *g;
}

LayerGame* open_level(int index) {
    g->of_init_model("001");
    if (g->of_start(index) != 1) return nullptr;
    eng::Scene* scene = LayerGame::createScene();
    if (scene == nullptr) return nullptr;
    eng::Director& director = *eng::Director::instance();
    if (director.running_scene() == nullptr)
        director.run_with_scene(scene);
    else
        director.replace_scene(scene);
    director.tick();
    return dynamic_cast<LayerGame*>(scene->child_by_name(LayerGame::kLayerName));
}

bool start_play(LayerGame* layer) {
    if (layer == nullptr) return false;
    for (eng::Node* child : std::vector<eng::Node*>(layer->children()))
        if (auto* select = dynamic_cast<DialogSelect*>(child)) select->on_play();
    for (int frame = 0; frame < 600 && !layer->input_enabled; ++frame)
        eng::Director::instance()->tick();
    return layer->input_enabled;
}

bool board_at_rest(const PanelGame& board) { return board.waits_for_player(); }

bool level_ended(const PanelGame& board) { return board.succ_running || !board.can_fail; }

eng::Vec2 cell_world(const PanelGame& board, const CellPoint& p) {
    const eng::Vec2 local((static_cast<float>(p.col) + 0.5f) * board.cell_width,
                          (static_cast<float>(p.row) + 0.5f) * board.cell_height);
    return board.sp_clip_back->convert_to_world_space(local);
}

}  // namespace bench
