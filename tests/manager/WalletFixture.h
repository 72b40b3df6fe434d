#pragma once
// A fresh wallet for one test: the test kit's fresh folder, clock and seed, a fresh engine, a
// manager of the test's own that `g` points at, and the host with its fake platform side
// installed, reporting results through the game's native entry points.

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/MainThread.h"
#include "foundation/PF.h"
#include "foundation/TiloApplication.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "testkit/TestKit.h"

#include <memory>
#include <string>

namespace tk {

class WalletFixture : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        eng::Director::instance()->reset();
        previous_ = g;
        manager_ = std::make_unique<TiloManager>();
        g = manager_.get();
        platform.install();  // the fresh start cleared the platform side
    }
    void TearDown() override {
        g = previous_;
        manager_.reset();
        eng::Director::instance()->reset();
        Fresh::TearDown();
    }

    static plat::NativeLibrary game_library() {
        plat::NativeLibrary library;
        library.buy_item_ok = buyItemOk;
        library.buy_item_fail = buyItemFail;
        return library;
    }
    // One frame of the engine: the work queued for the main thread runs at its start.
    static void tick() { eng::Director::instance()->tick(); }

    TiloMagic& wallet() { return *g->magic; }
    // A wallet as a fresh start has it, replacing the one in use.
    TiloMagic& fresh_wallet() {
        g->magic = std::make_unique<TiloMagic>();
        return *g->magic;
    }
    static long now() { return static_cast<long>(eng::Clock::epoch_seconds()); }
    static std::string saved() { return PF::read_string("tilo_magic_save.100"); }

    // The payload of the last in-house analytics record with this code; "" when none was sent.
    static std::string last_record(const std::string& code) {
        for (auto call = plat::Registry::calls().rbegin(); call != plat::Registry::calls().rend();
             ++call) {
            if (call->name == "of_SarvoAnalysis_more_log" && call->args.size() == 2 &&
                call->args[0].text == code) {
                return call->args[1].text;
            }
        }
        return "";
    }
    static size_t records(const std::string& code) {
        size_t count = 0;
        for (const auto& call : plat::Registry::calls_of("of_SarvoAnalysis_more_log")) {
            if (call.args.size() == 2 && call.args[0].text == code) ++count;
        }
        return count;
    }

    plat::Host host{game_library()};
    plat::FakeOrvelPub& platform = host.platform();

private:
    std::unique_ptr<TiloManager> manager_;
    TiloManager* previous_ = nullptr;
};

}  // namespace tk
