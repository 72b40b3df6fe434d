#include "GameLibrary.h"

#include "PlaceholderApp.h"
#include "engine/Journal.h"
#include "engine/MainThread.h"

#include <memory>
#include <string>

namespace plat {
namespace {
std::unique_ptr<eng::Application> g_app;
}  // namespace

// The game's start hook and entry points take this place once they exist.
NativeLibrary game_library() {
    NativeLibrary library;
    library.on_load = [] {
        // As the game's hook does: a new application object replaces the old one.
        auto app = std::make_unique<PlaceholderApp>();
        g_app = std::move(app);
    };
    library.buy_item_ok = [](const char* product_id) {
        const std::string id = product_id ? product_id : "";
        eng::MainThread::run([id] { eng::Journal::record("log", "buyItemOk " + id); });
    };
    library.buy_item_fail = [] {
        eng::MainThread::run([] { eng::Journal::record("log", "buyItemFail"); });
    };
    return library;
}

}  // namespace plat
