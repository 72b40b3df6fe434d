/*
 * Runs a prize wheel whose result is fixed before it turns: a draw by weight sets target, and the
 * animation only brings that segment to the pointer. A paid spin takes the coins and draws anew,
 * while a rewarded video spins on the target already waiting. Both go through of_do_spin, whose
 * end callback puts the award text in g->pending_string and opens the gift display. After a spin
 * the wallet decides again whether the free or the paid button shows.
 */
#include "frontend/DialogTiger.h"

#include "engine/ActionEase.h"
#include "engine/CallFunc.h"
#include "engine/ParticleSystem.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"
#include "engine/Widget.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/DialogGiftShow.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

#include <cstdlib>

const char* const DialogTiger::kLayout = "csb_ui999/dialog_spin.csb";
const char* const DialogTiger::kRootName = "DialogTiger_current";
const char* const DialogTiger::kPage = "spinReward";
const char* const DialogTiger::kPaidSpinsKey = "TIGER_BUY_TIMES";
const char* const DialogTiger::kSpinSound = "music/sound_spin.mp3";

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";
const char* const kParticles = "particle/particle_lihe.plist";
// One eighth of a turn, so it holds only for a table of eight segments. segments() follows the
// table's size by itself, but spin_degrees relies on this constant, so change both together.
constexpr float kDegreesPerSegment = 45;
// Has to stay a multiple of 360, or the wheel would rest off the target.
constexpr float kExtraTurns = 4320;  // twelve full turns on top of the way to the target
constexpr int kParticleZ = 11;

}  // namespace

// ---- Rules ---------------------------------------------------------------------------------

namespace tiger_rules {

std::vector<Segment> segments() {
    std::vector<Segment> table = {
        {"coin_big,800", 20},      {"hammer,1", 50},          {"coin_normal,200", 100},
        {"beforesame,1", 100},     {"coin_little,100", 30},   {"beforebombbomb,1", 100},
        {"beforelineline,1", 100}, {"life_unlimited,1", 100},
    };
    const float n = static_cast<float>(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        // Centres lie 45 degrees apart with 22.5 to either side: entry 2 is centred at 90 and runs
        // from 67.5 to 112.5, while entry 0 starts at -22.5.
        const float centre = 360.0f * static_cast<float>(i) / n;
        table[i].from_angle = centre - 180.0f / n;
        table[i].to_angle = centre + 180.0f / n;
    }
    return table;
}

int64_t target_of(const std::vector<Segment>& table, int draw) {
    std::vector<int64_t> bag;
    // With weights 20, 50 and 100 first, index 0 fills places 0 to 19, index 1 places 20 to 69 and
    // index 2 places 70 to 169. The bag holds 600 places, so a draw of 675 wraps to 75 and gives
    // index 2.
    for (size_t i = 0; i < table.size(); ++i)
        for (int64_t k = 0; k < table[i].weight; ++k) bag.push_back(static_cast<int64_t>(i));
    if (bag.empty()) return 0;
    return bag[static_cast<size_t>(draw < 0 ? 0 : draw) % bag.size()];
}

float start_rotation(float rotation) {
    // A wheel resting at 4545 restarts from 225, which looks the same, so the angle does not grow
    // from spin to spin.
    return static_cast<float>(static_cast<int>(rotation) % 360);
}

float spin_degrees(float start, int64_t target) {
    // From 225 to target 1 the turn is 360 - 225 - 45 + 4320 = 4410. It ends at 4635, 45 degrees
    // short of thirteen full turns, which puts the centre of segment 1 under the pointer.
    return (360.0f - start - kDegreesPerSegment * static_cast<float>(target)) + kExtraTurns;
}

std::string next_paid_spins(const std::string& saved, bool video_spin) {
    if (video_spin) return "0";
    const long spins = saved.empty() ? 1 : std::atol(saved.c_str()) + 1;
    return PF::tostring(spins);
}

}  // namespace tiger_rules

// ---- Building ------------------------------------------------------------------------------

DialogTiger* DialogTiger::make(eng::Node* parent, int z, DialogListener* tiger_listener) {
    return make_dialog<DialogTiger>(parent, z, tiger_listener);
}

eng::Node* DialogTiger::find(const std::string& name) const {
    return PUI::of_find_by_name(layout_root, name);
}

void DialogTiger::of_init_ui() {
    if (g == nullptr) return;
    price = kCoinPrice;
    of_init_data();
    // Not handed to the dialog base: the wheel closes at once.
    layout_root = PUI::of_create_dialog(this, kLayout, 0, g->ui_scale, kOpeningEndFrame);
    if (layout_root == nullptr) return;
    g->of_set_ui_by_country(layout_root);
    layout_root->set_name(kRootName);
    wheel = find("sp_pie");
    PShop::of_bind(layout_root, "button_close", [this] { on_exit(); });
    PShop::of_bind(layout_root, "button_free", [this] { on_video(); });
    PShop::of_bind(layout_root, "button_coin", [this] { on_spin_buy(); });
    of_refresh_button();
    eng::Node* free_button = find("button_free");
    if (free_button != nullptr && free_button->visible() && PFJava::of_vedio_can_play())
        g->of_track_function("n_video_spin_button");
}

void DialogTiger::of_init_data() {
    target = 0;
    segments = tiger_rules::segments();
    of_reset_target();
}

void DialogTiger::of_reset_target() {
    int64_t weights = 0;
    for (const TigerOne& one : segments) weights += one.weight;
    // Draws nothing from an empty bag, as the bag of no weights gives 0 without a draw.
    target = weights > 0 ? tiger_rules::target_of(segments, PRandom::next()) : 0;
}

void DialogTiger::of_refresh_button() {
    if (g == nullptr || g->magic == nullptr) return;
    auto* free_button = dynamic_cast<eng::Widget*>(find("button_free"));
    eng::Node* coin_button = find("button_coin");
    const bool free_spin = g->magic->is_tiger_enabeld();
    price = free_spin ? 0 : kCoinPrice;
    // The two buttons are shown in turn, never together, and price follows the same choice, so
    // on_spin_buy charges what the visible offer says.
    if (free_button != nullptr) {
        free_button->set_visible(free_spin);
        free_button->set_enabled(free_spin);
    }
    PShop::of_set_visible(coin_button, !free_spin);
    if (free_spin) VideoPoll::of_track_shown(kPage);
}

// ---- Spins ---------------------------------------------------------------------------------

void DialogTiger::on_spin_buy() {
    if (g == nullptr || g->magic == nullptr) return;
    PShop::of_set_visible(find("temp_tiger_aim_play"), false);
    TiloMagic& wallet = *g->magic;
    if (wallet.pub_money1 < price) {
        // The reason text is set before the shop is made. The shop hangs on the wheel's parent and
        // answers the wheel's own listener, so the wheel stays open beneath it.
        g->pending_string = "on_tiger";
        DialogBuyCoin1::make(parent, 999, listener);
        return;
    }
    // The charge is saved before the wheel turns, so leaving during the spin does not give the
    // coins back.
    wallet.pub_money1 -= price;
    wallet.of_save();
    PFJava::of_static_call_umeng_buy("tiger", 1, price);
    // Has to come before of_do_spin, which works out the turn from target.
    of_reset_target();
    of_do_spin();
    of_add_times_state(false);
}

void DialogTiger::on_video() {
    PFJava::of_set_page(kPage);
    // A video already playing keeps a tap from starting a second one.
    if (VideoPoll::is_pending() || !PFJava::of_vedio_can_play()) return;
    VideoPoll::of_track_started(kPage);
    VideoPoll::of_start(this, [this](bool rewarded) { on_video_waiting(rewarded); });
}

void DialogTiger::on_video_waiting(bool rewarded) {
    // A wheel left while its video played spins no more: nothing would show the reward.
    if (!rewarded || closing() || g == nullptr || g->magic == nullptr) return;
    of_do_spin();  // on the target drawn before
    // Comes before the refresh, which asks the wallet whether a free spin is still on offer.
    g->magic->of_cal_other_second(true, false, false);
    of_add_times_state(true);
    of_refresh_button();
}

void DialogTiger::of_do_spin() {
    PUI::of_set_buttons_disabled(this);
    if (wheel != nullptr) {
        const float start = tiger_rules::start_rotation(wheel->rotation());
        // Jumps to the reduced angle first, because RotateBy adds its turn to the current
        // rotation.
        wheel->set_rotation(start);
        wheel->run_action(
            eng::Sequence::create(eng::ActionEase::sine_out(eng::RotateBy::create(
                                      kSpinSeconds, tiger_rules::spin_degrees(start, target))),
                                  eng::CallFunc::create([this] { on_spin_end(); })));
    }
    if (g != nullptr) g->play_sound(kSpinSound);
}

void DialogTiger::on_spin_end() {
    if (target >= 0 && target < static_cast<int64_t>(segments.size()) && g != nullptr) {
        // The award travels through pending_string, so it is set before the gift display is made.
        g->pending_string = segments[static_cast<size_t>(target)].award;
        DialogGiftShow::make(this, 999, nullptr);
    }
    // The refresh comes after the buttons are back, so that its own choice for the free button
    // stands.
    PUI::of_set_buttons_enabled(this);
    of_refresh_button();
    tell_listener();
}

void DialogTiger::on_exit() {
    tell_listener();
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogTiger::tell_listener() {
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::kListClosed);
}

void DialogTiger::of_add_times_state(bool video_spin) {
    // The counter is kept as text under its key: "4" becomes "5" after a paid spin and "0" after a
    // video spin.
    PF::save_string(kPaidSpinsKey,
                    tiger_rules::next_paid_spins(PF::read_string(kPaidSpinsKey), video_spin));
}

// ---- Kept, though nothing calls them -------------------------------------------------------

void DialogTiger::on_spin() {
    of_do_spin();
    if (g != nullptr && g->magic != nullptr) g->magic->of_cal_other_second(true, false, false);
    of_add_times_state(true);
    of_refresh_button();
}

void DialogTiger::of_play_par() {
    if (g == nullptr) return;
    eng::ParticleSystem* particles = eng::ParticleSystem::create(kParticles);
    if (particles == nullptr) return;
    particles->set_position(g->visible_size.width / 2, g->visible_size.height / 2);
    particles->setScale(g->ui_scale);
    add_child(particles, kParticleZ);
}
