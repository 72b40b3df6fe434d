#pragma once
// A fresh game on a running stage: the game fixture's manager in `g`, an empty running scene
// "stage" (one frame in; the clock and the journal start fresh after it), and the manager's
// visible size and scale factors taken from the director as the application data would set
// them. Tests that change the screen size call set_screen(width, height).

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Scene.h"
#include "support/GameFixture.h"

namespace tk {

class GameStage : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene_ = eng::Scene::create();
        ASSERT_NE(scene_, nullptr);
        scene_->set_name("stage");
        eng::Director::instance()->run_with_scene(scene_);
        eng::Director::instance()->tick();
        ASSERT_EQ(eng::Director::instance()->running_scene(), scene_);
        set_screen(eng::Director::kDefaultWidth, eng::Director::kDefaultHeight);
        eng::Clock::reset();
        eng::Journal::clear();
    }

    // The director's visible size and the manager's copy of it, with the scale factors.
    void set_screen(float width, float height) {
        eng::Director::instance()->set_visible_size(eng::Size(width, height));
        manager().visible_size = eng::Size(width, height);
        manager().scale_x = width / 480;
        manager().scale_y = height / 800;
        manager().ui_scale = width / 480;
    }

    eng::Scene* scene() const { return scene_; }

private:
    eng::Scene* scene_ = nullptr;
};

}  // namespace tk
