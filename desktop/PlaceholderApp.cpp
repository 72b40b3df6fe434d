/*
 * Readies the shared director on launch and gives it an empty scene to run, then stops its
 * animation when the application goes to the background and starts it again on return.
 */
#include "PlaceholderApp.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/View.h"

namespace plat {

void PlaceholderApp::initContextAttributes() {
    eng::ContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    set_context_attributes(attributes);
}

bool PlaceholderApp::onLaunch() {
    eng::Director* director = eng::Director::instance();
    // A view the director already has is kept, so one set up before the launch is not replaced.
    if (!director->view()) director->set_view(eng::View::create("tilo"));
    director->set_projection(eng::Director::Projection::k2D);
    director->set_animation_interval(1.0 / 60);
    director->scheduler()->set_time_scale(1);
    eng::Scene* scene = eng::Scene::create();
    scene->set_name("empty");
    director->run_with_scene(scene);
    return true;
}

void PlaceholderApp::onBackground() { eng::Director::instance()->stop_animation(); }

void PlaceholderApp::onForeground() { eng::Director::instance()->start_animation(); }

}  // namespace plat
