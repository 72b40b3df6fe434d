/*
 * Takes the result of a seasonal pack's purchase to the screen that is running at that moment.
 * Nothing is cached: each call starts again from the director's running scene and finds its
 * dialog, map or top bar by name, so a screen closed meanwhile is not touched.
 */
#include "frontend/PurchaseScreens.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "events/DialogStaturdaySundayPackage.h"
#include "events/DialogValentineSale.h"
#include "foundation/PUI.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/LayerStageMap.h"
#include "frontend/PanelCoinPub.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

namespace {

constexpr int kAwardBoxZ = 999;

}  // namespace

void PurchaseScreens::of_register() {
    // A function-local static is built on the first call and lives until the program ends, so the
    // pointer given to the wallet stays valid.
    static PurchaseScreens screens;
    TiloMagic::of_set_purchase_screens(&screens);
}

LayerStageMap* PurchaseScreens::of_running_map() {
    eng::Scene* scene = eng::Director::instance()->running_scene();
    if (scene == nullptr || scene->name() != "SCENE_NAME_HALL") return nullptr;
    return dynamic_cast<LayerStageMap*>(scene->child_by_name("LAYER_NAME_STAGE_MAP"));
}

void PurchaseScreens::of_show_weekend_package_result(const std::string& award_text) {
    eng::Scene* scene = eng::Director::instance()->running_scene();
    auto* dialog = dynamic_cast<DialogStaturdaySundayPackage*>(
        PUI::of_find_by_name(scene, DialogStaturdaySundayPackage::kName));
    if (dialog != nullptr) dialog->on_buy_finish(award_text);
}

void PurchaseScreens::of_show_christmas_package_result(const std::string& award_text) {
    if (LayerStageMap* map = of_running_map())
        map->on_event_show_buy_result_christmas_package(award_text);
}

void PurchaseScreens::of_show_valentine_package_result(const std::string& award_text) {
    LayerStageMap* map = of_running_map();
    if (map == nullptr || g == nullptr) return;
    // The award box takes its text from the shared string, which is why it is filled before the
    // box is made.
    g->pending_string = award_text;
    DialogAwardBox::make(map, kAwardBoxZ, nullptr);
    eng::Node* bar = map->child_by_name(PanelCoinPub::kName);
    if (bar == nullptr) return;
    // The pop-up goes without a close: the dialog base gives its open-dialog count back as it
    // goes, so the map's back key still works.
    PUI::of_remove_now(bar->child_by_name(DialogValentineSale::kName));
    // The bar decides on this button only while it is built, so after the purchase it must be
    // hidden here.
    if (eng::Node* button = PUI::of_find_by_name(bar, "button_valentine_discount"))
        button->set_visible(false);
}
