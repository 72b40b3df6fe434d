#include "frontend/LayerMenu.h"

#include "engine/Scene.h"
#include "manager/TiloManager.h"

#include <new>

eng::Scene* LayerMenu::createScene() {
    eng::Scene* scene = eng::Scene::create();
    LayerMenu* layer = LayerMenu::create();
    if (scene != nullptr && layer != nullptr) scene->add_child(layer);
    return scene;
}

LayerMenu* LayerMenu::create() {
    auto* layer = new (std::nothrow) LayerMenu();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerMenu::init() {
    if (!eng::Layer::init()) return false;
    set_name("layer_menu_current");
    g->of_init_app_data();
    g->of_pub_cal_date_used(0);
    return true;
}
