// The bottom panel's charge ring: the picture of the tool the board is charging, a radial ring
// that fills as the board collects charge, the spark that turns with it and the full-charge
// effect. The charge values live in the wallet; the board raises them and calls the refresh.
#include "level/PanelDown.h"

#include "engine/ProgressTimer.h"
#include "engine/ProgressTo.h"
#include "engine/RotateTo.h"
#include "engine/Sprite.h"
#include "foundation/PUI.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

#include <algorithm>
#include <string>

namespace {

constexpr char kChargeNode[] = "node_charge_down";
constexpr char kChargeTimeline[] = "csb_ui999/symbol/node_charge_frame.csb";
constexpr char kRingPicture[] = "symbol_charge_progress_circle.png";
constexpr char kRingCover[] = "symbol_charge_progress_down.png";
constexpr char kIdleMovie[] = "csb_effect1/effect_juneng_daiji.csb";
constexpr char kFullMovie[] = "csb_effect1/effect_juneng_fly.csb";
constexpr char kFullName[] = "juneng_effect_full";
constexpr char kToolName[] = "charge_tool_pub_down";
constexpr float kRingTime = 0.2f;
constexpr int kWheelKind = 7;

}  // namespace

// The colour matters only for kinds 1, 2, 4 and 6: kind 4 with colour 3 gives "bomb3.png", while
// kind 5 gives "same.png" whatever the colour.
std::string panel_down_charge_picture(int kind, int colour, bool& wheel) {
    const std::string c = std::to_string(colour);
    wheel = false;
    switch (kind) {
        case 1:
            return "row" + c + ".png";
        case 2:
            return "col" + c + ".png";
        case 4:
            return "bomb" + c + ".png";
        case 5:
            return "same.png";
        case 6:
            return "fish" + c + ".png";
        default:
            wheel = true;
            return "wheel.png";
    }
}

float panel_down_charge_percent(int collected, int need) {
    // Guards the division below; a need of zero or less reads as an empty ring.
    if (need < 1) return 0;
    // Converting to float before dividing keeps the fraction: 7 of 20 gives 35, while 25 of 20
    // gives 125 and is cut to 100.
    return std::min(static_cast<float>(collected) * 100.0f / static_cast<float>(need), 100.0f);
}

// Needs node_root, so of_init finds that first. If the charge node is not found, the ring and
// spark pointers stay null, which of_refresh_charge tolerates.
void PanelDown::of_init_charge() {
    if (g == nullptr || g->magic == nullptr) return;
    TiloMagic& wallet = *g->magic;
    eng::Node* charge = PUI::of_find_by_name(node_root, kChargeNode);
    if (charge == nullptr) return;
    node_fire_progress = PUI::of_find_by_name(charge, "node_fire_progress");
    // The node is only hidden; its contents are still built, so later refreshes work the same
    // whether or not charging is in use.
    if (!wallet.magic_charge_use) charge->set_visible(false);
    PUI::of_play_node_csb_action(node_root, kChargeNode, kChargeTimeline, true);

    eng::Node* node_tool = PUI::of_find_by_name(charge, "node_tool");
    eng::Node* node_bar = PUI::of_find_by_name(charge, "node_bar");
    eng::Node* node_effect = PUI::of_find_by_name(charge, "node_effect");

    bool wheel = false;
    const std::string picture =
        panel_down_charge_picture(wallet.magic_charge_tool, wallet.magic_charge_color, wheel);
    // Written back so that the wallet's tool kind agrees with the wheel picture. Kind 7 itself
    // takes the default branch, so running this again changes nothing.
    if (wheel) wallet.magic_charge_tool = kWheelKind;
    if (eng::Sprite* tool = PUI::of_create_sprite_by_position_frame(node_tool, 0, 0, picture, 1)) {
        tool->set_name(kToolName);
        tool->set_visible(false);
    }

    if (node_bar != nullptr) {
        // The ring goes in at order 1 and the cover picture at order 2, so the cover is drawn over
        // it.
        charge_ring =
            eng::ProgressTimer::create(eng::Sprite::create_with_sprite_frame_name(kRingPicture));
        if (charge_ring != nullptr) {
            charge_ring->set_type(eng::ProgressTimer::Type::kRadial);
            charge_ring->set_position(0, 0);
            charge_ring->set_midpoint(eng::Vec2(0.5f, 0.5f));
            node_bar->add_child(charge_ring, 1);
        }
        PUI::of_create_sprite_by_position_frame(node_bar, 0, 0, kRingCover, 2);
    }
    if (node_effect != nullptr) {
        PUI::of_create_movie_by_csb_repeatforever(node_effect, kIdleMovie, 0, 0, 1, 0.3f);
        if (eng::Node* full = PUI::of_create_movie_by_csb_repeatforever(node_effect, kFullMovie, 0,
                                                                        0, 1, 0.38f)) {
            // The name is how of_refresh_charge finds this effect again, as no member keeps a
            // pointer to it. It starts hidden until the charge is full.
            full->set_name(kFullName);
            full->set_visible(false);
        }
    }
    // Starting from zero lets the refresh that follows sweep the ring up to the current charge.
    if (charge_ring != nullptr) charge_ring->set_percentage(0);
    of_refresh_charge();
}

void PanelDown::of_refresh_charge() {
    if (g == nullptr || g->magic == nullptr) return;
    const TiloMagic& wallet = *g->magic;
    // With no charge needed, ring, spark and effect stay as they are. Without this return, 0
    // points of 0 would pass the test at the end and show the full effect.
    if (wallet.magic_charge_need < 1) return;
    const float percent =
        panel_down_charge_percent(wallet.magic_charge_points, wallet.magic_charge_need);
    if (charge_ring != nullptr) {
        // Two progress actions running together would both set the percentage, so the old one is
        // stopped by its tag before the new one starts from wherever the ring stands.
        charge_ring->stop_all_actions_by_tag(kChargeRingTag);
        eng::Action* move = eng::ProgressTo::create(kRingTime, percent);
        move->set_tag(kChargeRingTag);
        charge_ring->run_action(move);
    }
    if (node_fire_progress != nullptr) {
        // The spark takes the same 0.2 s as the ring to reach the matching angle: 35 percent
        // becomes 126 degrees, 100 percent a whole turn. At zero it is hidden.
        node_fire_progress->run_action(eng::RotateTo::create(kRingTime, percent * 360 / 100));
        node_fire_progress->set_visible(percent > 0);
    }
    // Compares the raw counts, so the effect appears at once when the need is met, before the ring
    // has finished its sweep, and is hidden again by the first refresh after the points drop below
    // the need.
    if (eng::Node* full = PUI::of_find_by_name(node_root, kFullName))
        full->set_visible(wallet.magic_charge_points >= wallet.magic_charge_need);
}
