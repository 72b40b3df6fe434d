#pragma once
// The side mode's scene layer. It is entered from the side-mode invitation and the top bar's
// side-mode button (from the map) and from the level scene after a side-mode level; it turns how
// it was entered into the enter tag of the pending string and shows the side-mode map
// (DialogThirdModel) at z 999, which applies the result of the level just played.

#include "engine/Layer.h"

#include <string>

namespace eng {
class Scene;
}

// How the side-mode layer is entered.
enum LayerThirdModelEnterType : int {
    kThirdModelEnterAfterWin = 0,   // after a won side-mode level
    kThirdModelEnterAfterLoss = 1,  // after a lost side-mode level
    kThirdModelEnterFromMap = 2,    // from the map, or a level left without a result (quit)
};

class LayerThirdModel : public eng::Layer {
public:
    static constexpr int kDialogZ = 999;

    // A new scene holding a new side-mode layer entered as `enter` (a LayerThirdModelEnterType);
    // null when either cannot be made. Callers replace the running scene with it.
    static eng::Scene* createScene(int enter);
    // The same layer without a scene (autoreleased); null when it cannot be made.
    static LayerThirdModel* create(int enter);
    // The enter tag the side-mode map reads for an enter type: the one of a win or a loss for 0
    // and 1, the one of the map for any other.
    static std::string of_enter_tag(int enter);

    ~LayerThirdModel() override;
    // The layer, the enter tag in the pending string, then the side-mode map on top of it.
    bool init(int enter_type);
    using eng::Layer::init;  // the engine's own set-up stays callable beside it
    std::string type_name() const override { return "LayerThirdModel"; }

    int enter = kThirdModelEnterFromMap;  // how the screen was entered

protected:
    LayerThirdModel() = default;
};
