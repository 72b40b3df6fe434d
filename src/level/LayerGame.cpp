#include "level/LayerGame.h"

#include "engine/Scene.h"

#include <new>

eng::Scene* LayerGame::createScene() {
    eng::Scene* scene = eng::Scene::create();
    LayerGame* layer = LayerGame::create();
    if (scene == nullptr || layer == nullptr) return nullptr;
    scene->set_name("SCENE_NAME_GAME");
    scene->add_child(layer);
    return scene;
}

LayerGame* LayerGame::create() {
    auto* layer = new (std::nothrow) LayerGame();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerGame::init() {
    if (!eng::Layer::init()) return false;
    set_name("LAYER_NAME_GAME");
    return true;
}
