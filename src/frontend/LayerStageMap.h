#pragma once
// The level map of the main mode. For now only its scene entry exists, so that the level scene
// can return to it.

#include "engine/Layer.h"

#include <string>

namespace eng {
class Scene;
}

class LayerStageMap : public eng::Layer {
public:
    // A new scene named "SCENE_NAME_HALL" holding a new map layer named "LAYER_NAME_STAGE_MAP"
    // (autoreleased); null when either cannot be made.
    static eng::Scene* createScene();
    static LayerStageMap* create();
    bool init() override;
    std::string type_name() const override { return "LayerStageMap"; }

protected:
    LayerStageMap() = default;
};
