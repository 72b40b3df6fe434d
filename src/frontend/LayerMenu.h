#pragma once
// The home screen, the first scene of every run. Building it loads the application data once per
// run (the home screen stays at the bottom of the scene stack).

#include "engine/Layer.h"

namespace eng {
class Scene;
}

class LayerMenu : public eng::Layer {
public:
    // A new scene holding a new home-screen layer (autoreleased).
    static eng::Scene* createScene();
    static LayerMenu* create();
    bool init() override;
    std::string type_name() const override { return "LayerMenu"; }

protected:
    LayerMenu() = default;
};
