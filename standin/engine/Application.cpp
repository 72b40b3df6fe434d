#include "engine/Application.h"

namespace eng {
namespace {
Application* g_instance = nullptr;
ContextAttributes g_attributes;
}  // namespace

Application::Application() { g_instance = this; }

Application::~Application() {
    // A newer application may have been registered already (the holder builds the new one first).
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::instance() { return g_instance; }

void Application::initContextAttributes() {}

bool Application::onLaunch() { return true; }

void Application::onBackground() {}

void Application::onForeground() {}

void Application::set_context_attributes(const ContextAttributes& attributes) {
    g_attributes = attributes;
}

const ContextAttributes& Application::context_attributes() { return g_attributes; }

bool Application::start() {
    Application* app = g_instance;
    if (!app) return false;
    g_attributes = ContextAttributes();
    app->initContextAttributes();
    return app->onLaunch();
}

}  // namespace eng
