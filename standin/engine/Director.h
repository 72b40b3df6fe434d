#pragma once
// The director: the one frame loop of the engine. It holds the visible size, the frame interval,
// the scene stack and the running scene, the scheduler, the action manager and the event
// dispatcher. Nothing moves unless the host or a test calls tick(). One tick, in this order:
//   the clock advances by the frame time (always, even while the animation is stopped);
//   a scene switch asked for since the last tick takes effect (the old scene leaves the stage);
//   the main-thread queue drains; actions step; per-frame updates run, then interval callbacks;
//   the release pool drains.

#include "engine/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class View;

class Director {
public:
    enum class Projection { kDefault, k2D, k3D };

    // Inline: every node's clean-up and destruction reaches the action manager, the scheduler
    // and the event dispatcher through it, by the thousand in a turn.
    static Director* instance() { return instance_ ? instance_ : make_instance(); }

    // --- screen ---------------------------------------------------------------------------
    // The visible area in points (480 x 800 unless the host or a test sets another).
    Size visible_size() const { return visible_size_; }
    void set_visible_size(const Size& size);
    Vec2 visible_origin() const { return Vec2(); }
    Size win_size() const { return visible_size_; }

    View* view() const { return view_; }
    // The director keeps the view (retained) from now on.
    void set_view(View* view);
    Projection projection() const { return projection_; }
    void set_projection(Projection projection) { projection_ = projection; }
    // The depth test of drawing (off unless switched on; kept, nothing is drawn).
    bool depth_test() const { return depth_test_; }
    void set_depth_test(bool on) { depth_test_ = on; }

    // --- frame loop -----------------------------------------------------------------------
    double animation_interval() const { return interval_; }
    void set_animation_interval(double seconds);
    // While stopped, a tick only advances the clock.
    void stop_animation();
    void start_animation();
    bool animating() const { return animating_; }

    // One frame of the animation interval / of dt seconds.
    void tick();
    void tick(double dt);
    // Frames run so far (ticks while stopped do not count).
    int64_t frames() const { return frames_; }

    // --- scenes ---------------------------------------------------------------------------
    // Each takes effect at the start of the next tick. run_with_scene starts the first scene
    // (with a scene already running it replaces it); push keeps the old scene below; replace
    // and pop clean the old scene up. Pop on the last scene leaves no scene running.
    void run_with_scene(Scene* scene);
    void push_scene(Scene* scene);
    void replace_scene(Scene* scene);
    void pop_scene();
    // The scene on stage now (the old one until a switch takes effect); null before the first.
    Scene* running_scene() const { return running_; }
    // The scene that will run after the next switch (top of the stack).
    Scene* next_scene() const;
    size_t scene_count() const { return stack_.size(); }
    bool switch_pending() const;

    Scheduler* scheduler() const { return scheduler_.get(); }
    ActionManager* action_manager() const { return actions_.get(); }
    EventDispatcher* event_dispatcher() const { return events_.get(); }

    // True when nothing is left to wait for: no scene switch, no queued main-thread work, no
    // action or callback that ends by itself on a node on stage.
    bool idle() const;

    // Back to a fresh engine: scenes leave and are cleaned up, every action, callback and
    // listener goes, the release pool drains, the parsed files kept go (ParsedFiles), and the
    // settings return to their defaults.
    void reset();

    static constexpr float kDefaultWidth = 480;
    static constexpr float kDefaultHeight = 800;

private:
    Director();
    static Director* make_instance();
    // Made on first use and never destroyed: nodes still alive at exit may reach it from their
    // destructors.
    static inline Director* instance_ = nullptr;
    void apply_scene_switch();
    void set_top(Scene* scene, bool push, const char* how);

    Size visible_size_{kDefaultWidth, kDefaultHeight};
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    int64_t frames_ = 0;
    Projection projection_ = Projection::kDefault;
    bool depth_test_ = false;
    View* view_ = nullptr;

    std::vector<Scene*> stack_;  // retained
    Scene* running_ = nullptr;   // retained
    std::string last_switch_ = "run";

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
};

}  // namespace eng
