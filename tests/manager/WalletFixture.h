#pragma once
// A fresh wallet for one test: the game fixture's fresh folder, engine, clock, seed and manager,
// and the host with its fake platform side installed, reporting results through the game's
// native entry points.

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
#include "support/GameFixture.h"
#include "support/GameLibrary.h"

#include <memory>
#include <string>

namespace tk {

class WalletFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        platform.install();  // the fresh start cleared the platform side
    }

    static plat::NativeLibrary game_library() { return tk::game_library(); }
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

    static std::string last_record(const std::string& code) { return tk::last_record(code); }
    static size_t records(const std::string& code) {
        size_t count = 0;
        for (const auto& call : plat::Registry::calls_of("of_SarvoAnalysis_more_log")) {
            if (call.args.size() == 2 && call.args[0].text == code) ++count;
        }
        return count;
    }

    plat::Host host{game_library()};
    plat::FakeOrvelPub& platform = host.platform();
};

}  // namespace tk
