#pragma once
// The screens a seasonal pack's purchase shows its result on, as the front end finds them in the
// running scene: the weekend dialog by its node name and type, the level map by its scene and
// layer names (its award box), the map's top bar by its name (the Valentine sale pop-up on it and
// its discount button). One process-wide object, registered with the wallet by of_register (the
// application at launch, every map as it is built); each result does nothing while its screen is
// not running.

#include "manager/TiloPurchaseScreens.h"

#include <string>

class LayerStageMap;

class PurchaseScreens : public TiloPurchaseScreens {
public:
    // Registers the one object with the wallet (again, harmlessly).
    static void of_register();
    // The level map when it is the running screen: the running scene "SCENE_NAME_HALL" with its
    // layer "LAYER_NAME_STAGE_MAP"; null otherwise.
    static LayerStageMap* of_running_map();

    void of_show_weekend_package_result(const std::string& award_text) override;
    void of_show_christmas_package_result(const std::string& award_text) override;
    void of_show_valentine_package_result(const std::string& award_text) override;
};
