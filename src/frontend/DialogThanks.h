#pragma once
// The thanks gift: one tap on its button gives one of each of five boosters (saved at once),
// plays the gift-box skeleton and a particle burst over the dialog and, 3.9 s after the tap,
// reports 15 to its listener without a sender and closes itself. It closes without animation.
// Nothing in the game opens it yet:
//     DialogThanks::make(layer, 999, nullptr);

#include "foundation/DialogPub.h"

#include <string>
#include <vector>

class DialogThanks : public DialogPub {
public:
    static const char* const kLayout;         // "csb_ui_dialog/dialog_thanks.csb"
    static const char* const kSkeletonJson;   // "spine/lihe.json"
    static const char* const kSkeletonAtlas;  // "spine/lihe.atlas"
    static const char* const kParticles;      // "particle/particle_lihe.plist"
    static constexpr int kOpeningEndFrame = 40;
    static constexpr float kParticleDelay = 0.5f;
    static constexpr float kEndDelay = 3.9f;
    static constexpr int kSkeletonZ = 10;
    static constexpr int kParticleZ = 11;

    // The boosters of the present, one of each.
    static const std::vector<std::string>& of_present();

    static DialogThanks* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    // Every button off, the present saved, then the skeleton, the particles and the end.
    void on_getit();
    void of_play_par();
    // 15 without a sender to the listener, when there is one; then closes.
    void on_getit_end();
    // 16 without a sender to the listener, when there is one; closes; click. No button runs it.
    void on_close();

    std::string type_name() const override { return "DialogThanks"; }

    DialogThanks() = default;
};
