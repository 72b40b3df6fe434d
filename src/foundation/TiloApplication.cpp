#include "foundation/TiloApplication.h"

#include "engine/Audio.h"
#include "engine/Bridge.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/View.h"
#include "frontend/LayerMenu.h"
#include "frontend/PurchaseScreens.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

#include <string>

namespace {

std::unique_ptr<TiloApplication>& holder() {
    static std::unique_ptr<TiloApplication> application;
    return application;
}

// The manager exists from library load on. Created through a function-local static, so the
// order in which the linker runs the library's static initialisers does not matter.
TiloManager* const created_at_load = TiloManager::of_create_process_manager();

}  // namespace

void TiloApplication::initContextAttributes() {
    eng::ContextAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.samples = 0;
    set_context_attributes(attributes);
}

bool TiloApplication::onLaunch() {
    eng::Director* director = eng::Director::instance();
    if (director->view() == nullptr) director->set_view(eng::View::create("tilo"));
    director->set_projection(eng::Director::Projection::k2D);
    director->set_animation_interval(1.0 / 60);
    director->scheduler()->set_time_scale(1.0f);
    // A purchase reported on any screen reaches the screens that show its result.
    PurchaseScreens::of_register();
    director->run_with_scene(LayerMenu::createScene());
    return true;
}

void TiloApplication::onBackground() {
    eng::Director::instance()->stop_animation();
    eng::Audio::pause_music();
    if (g != nullptr) g->video_count = 0;
}

void TiloApplication::onForeground() {
    eng::Director::instance()->start_animation();
    if (g != nullptr && g->music_on) eng::Audio::resume_music();
}

TiloApplication* TiloApplication::held() { return holder().get(); }

void TiloApplication::release_held() { holder().reset(); }

void tilo_start_hook(void*) {
    eng::Log::write(eng::Log::Priority::Debug, "main", "tilo_start_hook");
    // The old object goes first: the engine registers the latest application constructed, and
    // the old one's destruction must not unregister its successor.
    holder().reset();
    holder().reset(new TiloApplication());
}

void buyItemOk(const char* product_id) {
    const std::string text = eng::Bridge::to_utf8(product_id);
    eng::MainThread::run([text] {
        if (g != nullptr) g->magic->of_buy_succ(text);
    });
}

void buyItemFail() {
    eng::MainThread::run([] {
        if (g != nullptr) g->magic->of_buy_fail();
    });
}
