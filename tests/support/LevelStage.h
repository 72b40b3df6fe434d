#pragma once
// A level on a running stage: the game stage with the application data loaded as the home screen
// loads it, a level set up in the manager (a bundled level of the main stage list, or a board of
// the test's own text), and the level scene built on the stage.

#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/Director.h"
#include "level/DialogSelect.h"
#include "level/LayerGame.h"
#include "manager/TiloManager.h"
#include "platform/Drive.h"
#include "play/PanelGame.h"
#include "support/GameStage.h"

#include <memory>
#include <string>
#include <vector>

namespace tk {

class LevelStage : public GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        manager().of_init_app_data();
    }

    // Level n (from 1) of the bundled main stage list, set up as a level start does.
    bool start_level(int n) {
        manager().of_init_model("001");
        return manager().of_start(n - 1) == 1;
    }

    // A board of the test's own as the level's play board and targets; moves 20.
    void use_board(const std::string& level_text) {
        manager().target = std::make_unique<TiloTarget>(level_text);
        manager().screen = std::make_unique<TiloScreen>(level_text);
        manager().screen->target = manager().target.get();
        manager().current_level = 1;
        manager().moves_total = 20;
        manager().moves_left = 20;
    }

    // The level scene, built on the stage (one frame runs), its start sequence left waiting on
    // the target panel (or an entry dialog).
    LayerGame* open_scene_waiting() {
        LayerGame* layer = LayerGame::create();
        if (layer == nullptr) return nullptr;
        scene()->add_child(layer);
        plat::tick(1);
        return layer;
    }

    // The level scene, built on the stage and started: the target panel taken away by its tap
    // and the start run without the pre-level step's half-second wait, so input is on.
    LayerGame* open_scene() {
        LayerGame* layer = open_scene_waiting();
        if (layer == nullptr) return nullptr;
        start_now(layer);
        return layer;
    }

    static void start_now(LayerGame* layer) {
        // A pre-level dialog (from level 5) is played and taken away at once.
        for (eng::Node* child : std::vector<eng::Node*>(layer->children()))
            if (auto* select = dynamic_cast<DialogSelect*>(child)) {
                select->on_play();
                select->remove_from_parent(true);
            }
        layer->of_show_target_end();
        layer->of_start();
    }

    // The board controller of a scene.
    static PanelGame& board(LayerGame* layer) { return *layer->panel_game; }
};

}  // namespace tk
