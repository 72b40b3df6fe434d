#pragma once
// The side mode's screen. For now only its scene entry exists, so that the level scene can
// return to it.

#include "engine/Layer.h"

#include <string>

namespace eng {
class Scene;
}

class LayerThirdModel : public eng::Layer {
public:
    // A new scene holding a new side-mode layer (autoreleased); null when either cannot be made.
    // enter: 0 after a won level, 1 after a lost or quit level, 2 when entered from the map.
    static eng::Scene* createScene(int enter);
    static LayerThirdModel* create(int enter);
    bool init() override;
    std::string type_name() const override { return "LayerThirdModel"; }

    int enter = 2;  // how the screen was entered (see createScene)

protected:
    LayerThirdModel() = default;
};
