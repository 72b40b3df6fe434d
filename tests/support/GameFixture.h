#pragma once
// A fresh game for one test: the test kit's fresh folder, engine, clock and seed, and a
// manager of the test's own that `g` points at while the test runs (the previous `g` comes back
// afterwards). Nothing is loaded: call g->of_init_app_data() where the test needs it.

#include "engine/Director.h"
#include "engine/MainThread.h"
#include "manager/TiloManager.h"
#include "testkit/TestKit.h"

#include <memory>

namespace tk {

class GameFixture : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        previous_ = g;
        manager_ = std::make_unique<TiloManager>();
        g = manager_.get();
    }
    void TearDown() override {
        // The scenes go first, while `g` is still this test's manager: a dialog or layer that
        // leaves at the end of the test settles with the manager it was counted in, not with the
        // one `g` pointed at before.
        eng::Director::instance()->reset();
        eng::MainThread::clear();
        g = previous_;
        manager_.reset();
        Fresh::TearDown();
    }

    TiloManager& manager() { return *manager_; }

private:
    std::unique_ptr<TiloManager> manager_;
    TiloManager* previous_ = nullptr;
};

}  // namespace tk
