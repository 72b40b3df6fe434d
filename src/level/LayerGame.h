#pragma once
// The level scene's layer: hosts one attempt at the level the manager has set up. For now only
// its scene entry exists, so that the screens around it can open it.

#include "engine/Layer.h"

#include <string>

namespace eng {
class Scene;
}

class LayerGame : public eng::Layer {
public:
    // A new scene named "SCENE_NAME_GAME" holding a new level layer named "LAYER_NAME_GAME"
    // (autoreleased); null when either cannot be made.
    static eng::Scene* createScene();
    static LayerGame* create();
    bool init() override;
    std::string type_name() const override { return "LayerGame"; }

protected:
    LayerGame() = default;
};
