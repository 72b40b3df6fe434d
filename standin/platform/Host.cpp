/*
 * Plays the platform's side of the game's life: it connects the library's entry points to the fake
 * platform and installs that before anything else runs, then loads the library, starts the
 * application and passes on screen changes. Results of purchases and videos go out through the
 * same platform object, either on the calling thread or on a short-lived second one. The
 * library-load hook has to register an application before start is called, because start answers
 * false without one.
 */
#include "platform/Host.h"

#include "engine/Application.h"
#include "engine/Journal.h"

#include <thread>

namespace plat {
namespace {

// Runs the work on a new thread and waits for it, as the platform's own threads report.
template <typename Work>
void on_platform_thread(Work work) {
    std::thread platform_thread(work);
    // The join makes the call synchronous and keeps the references captured by the work valid;
    // destroying a std::thread that is still joinable would end the program.
    platform_thread.join();
}

}  // namespace

Host::Host(NativeLibrary library) : library_(std::move(library)) {
    platform_.connect(library_);
    platform_.install();
}

Host::~Host() = default;

void Host::load_library() {
    eng::Journal::record("platform", "load library");
    if (library_.on_load) library_.on_load();
}

bool Host::start() {
    eng::Journal::record("platform", "start");
    if (!eng::Application::instance()) return false;
    started_ = eng::Application::start();
    return started_;
}

void Host::to_background() {
    if (background_) return;
    // Set before the application is told, so a second call made from inside the callback returns
    // at the check above.
    background_ = true;
    eng::Journal::record("platform", "background");
    if (eng::Application* app = eng::Application::instance()) app->onBackground();
}

void Host::to_foreground() {
    if (!background_) return;
    background_ = false;
    eng::Journal::record("platform", "foreground");
    if (eng::Application* app = eng::Application::instance()) app->onForeground();
}

void Host::buy_item_ok(const char* product_id) { platform_.report_ok(product_id); }

void Host::buy_item_fail() { platform_.report_fail(); }

void Host::buy_item_ok_from_thread(const std::string& product_id) {
    on_platform_thread([this, &product_id] { platform_.report_ok(product_id.c_str()); });
}

void Host::buy_item_fail_from_thread() {
    on_platform_thread([this] { platform_.report_fail(); });
}

bool Host::finish_purchase_from_thread(bool ok) {
    std::string product;
    if (!platform_.take_purchase(product)) return false;
    if (ok) {
        buy_item_ok_from_thread(product);
    } else {
        buy_item_fail_from_thread();
    }
    return true;
}

bool Host::finish_video_from_thread(bool rewarded) {
    if (!platform_.take_video()) return false;
    // A cancelled video also travels through the ok entry point; the product text alone tells it
    // from a rewarded one.
    buy_item_ok_from_thread(rewarded ? FakeOrvelPub::kVideoRewarded
                                     : FakeOrvelPub::kVideoCancelled);
    return true;
}

}  // namespace plat
