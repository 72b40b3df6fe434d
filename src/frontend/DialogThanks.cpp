/*
 * Grants one of each of five boosters on a button tap, then plays an animation and a particle
 * burst before it closes. on_getit saves the present and starts two timers: the first leads to
 * of_play_par, the second to on_getit_end, which tells the listener and closes. The effects are
 * only decoration; the grant does not depend on them.
 */
#include "frontend/DialogThanks.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/ParticleSystem.h"
#include "engine/Sequence.h"
#include "engine/SkeletonNode.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"

const char* const DialogThanks::kLayout = "csb_ui_dialog/dialog_thanks.csb";
const char* const DialogThanks::kSkeletonJson = "spine/lihe.json";
const char* const DialogThanks::kSkeletonAtlas = "spine/lihe.atlas";
const char* const DialogThanks::kParticles = "particle/particle_lihe.plist";

namespace {

const char* const kAwardSound = "music/sound_award.mp3";
const char* const kClickSound = "music/sound_button_clicked.mp3";

}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<std::string>& DialogThanks::of_present() {
    static const std::vector<std::string> present = {"hammer", "cross", "exchange", "reset",
                                                     "same"};
    return present;
}

DialogThanks* DialogThanks::make(eng::Node* parent, int z, DialogListener* thanks_listener) {
    return make_dialog<DialogThanks>(parent, z, thanks_listener);
}

void DialogThanks::of_init_ui() {
    if (g == nullptr) return;
    // The root stays off the dialog base: the dialog closes at once.
    eng::Node* layout = PUI::of_create_dialog(this, kLayout, 0, g->ui_scale, kOpeningEndFrame);
    g->of_set_ui_by_country(layout);
    PShop::of_bind(layout, "button_get_it", [this] { on_getit(); });
}

void DialogThanks::on_getit() {
    // Comes first, so a second tap during the animation cannot grant the present again.
    PUI::of_set_buttons_disabled(this);
    if (g == nullptr) return;
    // Saved before any effect: a dialog removed during the animation keeps the present.
    if (g->magic != nullptr) {
        // A name without a booster is skipped and the others are still granted. One save after the
        // loop covers them all.
        for (const std::string& name : of_present())
            if (TiloMagicOneCsb* booster = g->magic->of_get_magic(name)) booster->own_count += 1;
        g->magic->of_save();
    }
    const eng::Vec2 centre(g->visible_size.width / 2, g->visible_size.height / 2);
    // If the skeleton cannot be loaded, only the animation is missing; the timers below still run
    // and the dialog still ends.
    if (eng::SkeletonNode* gift =
            eng::SkeletonNode::create_with_file(kSkeletonJson, kSkeletonAtlas, 1)) {
        gift->set_position(centre);
        gift->set_animation(0, "animation", false);
        gift->setScale(g->ui_scale);
        add_child(gift, kSkeletonZ);
    }
    // This and the later action are separate and run side by side, so both delays count from the
    // tap. Joined in one sequence they would add up.
    run_action(eng::Sequence::create(eng::DelayTime::create(kParticleDelay),
                                     eng::CallFunc::create([this] { of_play_par(); })));
    PShop::of_set_visible(PUI::of_find_by_name(this, "panel_pub1"), false);
    g->play_sound(kAwardSound);
    run_action(eng::Sequence::create(eng::DelayTime::create(kEndDelay),
                                     eng::CallFunc::create([this] { on_getit_end(); })));
}

void DialogThanks::of_play_par() {
    if (g == nullptr) return;
    eng::ParticleSystem* burst = eng::ParticleSystem::create(kParticles);
    if (burst == nullptr) return;
    burst->set_position(g->visible_size.width / 2, g->visible_size.height / 2);
    burst->setScale(g->ui_scale);
    add_child(burst, kParticleZ);
}

// The listener is told before the close and without a sender, so it must not expect a dialog
// pointer.
void DialogThanks::on_getit_end() {
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::kThanksTaken);
    of_close_dialog();
}

// Closes without granting anything. The listener can tell the two endings apart by the action:
// kThanksClosed here, kThanksTaken after the present.
void DialogThanks::on_close() {
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::kThanksClosed);
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}
