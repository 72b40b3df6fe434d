#include "frontend/LayerStageMap.h"

#include "engine/Scene.h"

#include <new>

eng::Scene* LayerStageMap::createScene() {
    eng::Scene* scene = eng::Scene::create();
    LayerStageMap* layer = LayerStageMap::create();
    if (scene == nullptr || layer == nullptr) return nullptr;
    scene->set_name("SCENE_NAME_HALL");
    scene->add_child(layer);
    return scene;
}

LayerStageMap* LayerStageMap::create() {
    auto* layer = new (std::nothrow) LayerStageMap();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerStageMap::init() {
    if (!eng::Layer::init()) return false;
    set_name("LAYER_NAME_STAGE_MAP");
    return true;
}
