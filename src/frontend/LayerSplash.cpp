/*
 * Walks a preload list as a chain of timed steps on the layer itself. init fills two queues and
 * arms the first step; of_load_sound takes one entry and arms itself again, sounds before atlases.
 * When both queues are empty it arms of_load_end, which swaps the scene.
 */
#include "frontend/LayerSplash.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"
#include "foundation/PUI.h"
#include "frontend/LayerMenu.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

#include <new>

const char* const LayerSplash::kBackground = "pic_background/background_loading.jpg";

namespace {

const char* const kParticleAtlas = "tex/particle_tex.plist";

}  // namespace

eng::Scene* LayerSplash::createScene() {
    eng::Scene* scene = eng::Scene::create();
    LayerSplash* layer = LayerSplash::create();
    // If the layer fails, the bare scene is still returned.
    if (scene != nullptr && layer != nullptr) scene->add_child(layer);
    return scene;
}

LayerSplash* LayerSplash::create() {
    auto* layer = new (std::nothrow) LayerSplash();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The delay runs as an action of this layer, so the captured this is the node that runs it.
void LayerSplash::after(float seconds, void (LayerSplash::*step)()) {
    run_action(eng::Sequence::create(eng::DelayTime::create(seconds),
                                     eng::CallFunc::create([this, step] { (this->*step)(); })));
}

bool LayerSplash::init() {
    if (!eng::Layer::init()) return false;
    eng::SpriteFrameCache::add_atlas(kParticleAtlas);
    const eng::Size visible = eng::Director::instance()->visible_size();
    background = PUI::of_create_sprite_by_rect(this, eng::Rect(0, 0, visible.width, visible.height),
                                               kBackground, 0);

    // The home screen's list, read the way the home screen reads it.
    const std::string list = eng::FileUtils::get_string(LayerMenu::kPreloadList);
    for (const std::string& line : home_rules::field_lines(list, "sound"))
        sound_queue.push_back(line);
    for (const std::string& line : home_rules::field_lines(list, "picture"))
        atlas_queue.push_back(line);

    if (g != nullptr && g->magic != nullptr) g->magic->of_load();
    after(kFirstStepDelay, &LayerSplash::of_load_sound);
    return true;
}

// With two sounds and one atlas, the steps fall at 1.0, 1.03 and 1.06 s, the atlas loading in the
// third.
void LayerSplash::of_load_sound() {
    if (!sound_queue.empty()) {
        // Taken off without loading: the home screen preloads every sound of the list itself.
        sound_queue.pop_front();
        after(kSoundDelay, &LayerSplash::of_load_sound);
        return;
    }
    if (!atlas_queue.empty()) {
        // Loaded before the pop, which destroys the string that front() refers to.
        PUI::of_add_cache(atlas_queue.front());
        atlas_queue.pop_front();
        after(kAtlasDelay, &LayerSplash::of_load_sound);
        return;
    }
    after(kEndDelay, &LayerSplash::of_load_end);
}

void LayerSplash::of_load_end() {
    // If no menu scene can be made, the splash stays and no further step is armed.
    if (eng::Scene* menu = LayerMenu::createScene()) eng::Director::instance()->replace_scene(menu);
}
