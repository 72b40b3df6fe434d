#include "events/LayerThirdModel.h"

#include "engine/Scene.h"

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
    layer->enter = enter;
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerThirdModel::init() {
    return eng::Layer::init();
}
