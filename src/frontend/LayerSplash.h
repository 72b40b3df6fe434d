#pragma once
// A loading screen: a full-screen background picture, the wallet loaded, then the entries of the
// home screen's preload list walked one per timer tick (sounds 0.03 s each, taken off the list
// without loading, since the home screen preloads them; atlases loaded, 0.2 s each) and, 0.5 s
// after the last, the home screen in its place. With S sounds and A atlases listed the home
// screen follows 1 + 0.03 S + 0.2 A + 0.5 s after the build. Nothing in the game opens it: the
// application starts with the home screen, which does its own preloading.

#include "engine/Layer.h"

#include <deque>
#include <string>

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

class LayerSplash : public eng::Layer {
public:
    static const char* const kBackground;  // "pic_background/background_loading.jpg"
    static constexpr float kFirstStepDelay = 1.0f;
    static constexpr float kSoundDelay = 0.03f;
    static constexpr float kAtlasDelay = 0.2f;
    static constexpr float kEndDelay = 0.5f;

    // A new scene holding a new splash layer.
    static eng::Scene* createScene();
    static LayerSplash* create();

    bool init() override;
    // One step of the chain: a sound entry taken off, else an atlas loaded, else the end armed.
    void of_load_sound();
    // The running scene replaced by a new home screen.
    void of_load_end();

    eng::Sprite* background = nullptr;
    // Entries still to walk, as listed (no folder prefix).
    std::deque<std::string> sound_queue;
    std::deque<std::string> atlas_queue;

    std::string type_name() const override { return "LayerSplash"; }

private:
    void after(float seconds, void (LayerSplash::*step)());
};
