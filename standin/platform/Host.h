#pragma once
// Plays the phone's part around the game's native library: loads it (its library-load hook),
// starts the engine through the registered application (context attributes, then launch), sends
// the app to the background and back, and reports purchase and video results through the native
// entry points, on the calling thread or on a thread of the platform's own. It owns the fake
// platform side, installed and connected to the entry points from the start.
//
// Everything but the *_from_thread calls runs on the engine's main thread.

#include "platform/FakeOrvelPub.h"
#include "platform/NativeLibrary.h"

#include <string>

namespace plat {

class Host {
public:
    explicit Host(NativeLibrary library);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The platform side the game talks to (installed; a test may change its state or uninstall it).
    FakeOrvelPub& platform() { return platform_; }

    // The library is loaded: its library-load hook runs (the game's start hook, which creates the
    // application object). A second load runs the hook again.
    void load_library();
    // The surface exists: the registered application is asked for its context attributes and then
    // launched. False when no application is registered or its launch refuses.
    bool start();
    bool started() const { return started_; }

    // The app leaves the screen and comes back; each reaches the application once per change
    // (a second background without a foreground between does nothing).
    void to_background();
    void to_foreground();
    bool in_background() const { return background_; }

    // The native entry points, called on this thread. Null is the platform's null text.
    void buy_item_ok(const char* product_id);
    void buy_item_fail();
    // The same, called on a new thread of the platform's; returns once the entry point returned.
    void buy_item_ok_from_thread(const std::string& product_id);
    void buy_item_fail_from_thread();

    // Reports the oldest purchase / video the platform keeps waiting (Outcome::Wait) from a
    // thread of the platform's; false when none waits.
    bool finish_purchase_from_thread(bool ok);
    bool finish_video_from_thread(bool rewarded);

private:
    NativeLibrary library_;
    FakeOrvelPub platform_;
    bool started_ = false;
    bool background_ = false;
};

}  // namespace plat
