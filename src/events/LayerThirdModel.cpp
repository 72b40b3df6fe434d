/*
 * Builds the side mode's screen in one pass: createScene makes the layer, whose init turns the
 * enter type into a tag in the game manager's pending string and then puts the map dialog on the
 * layer.
 */
#include "events/LayerThirdModel.h"

#include "engine/Scene.h"
#include "events/DialogThirdModel.h"
#include "manager/TiloManager.h"

#include <new>

eng::Scene* LayerThirdModel::createScene(int enter) {
    eng::Scene* scene = eng::Scene::create();
    LayerThirdModel* layer = LayerThirdModel::create(enter);
    if (scene == nullptr || layer == nullptr) return nullptr;
    scene->add_child(layer);
    return scene;
}

LayerThirdModel* LayerThirdModel::create(int enter) {
    auto* layer = new (std::nothrow) LayerThirdModel();
    if (layer == nullptr) return nullptr;
    if (!layer->init(enter)) {
        // The layer came from new and is not in the autorelease pool yet, so a failed one is
        // released by hand here.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

std::string LayerThirdModel::of_enter_tag(int enter) {
    if (enter == kThirdModelEnterAfterLoss) return DialogThirdModel::kStrEnterFromGameFail;
    if (enter == kThirdModelEnterAfterWin) return DialogThirdModel::kStrEnterFromGamePass;
    return DialogThirdModel::kStrEnterFromLongMap;
}

LayerThirdModel::~LayerThirdModel() = default;

bool LayerThirdModel::init(int enter_type) {
    if (!eng::Layer::init()) return false;
    enter = enter_type;
    if (g != nullptr) g->pending_string = of_enter_tag(enter);
    // The map reads the tag when it enters the stage, with the scene.
    DialogThirdModel::make(this, kDialogZ, nullptr);
    return true;
}
