/*
 * Runs the frame loop and the scene stack. Scene calls only edit the stack and note a verb for the
 * journal; the next animating tick compares the top of the stack with the running scene and
 * carries out the difference. The stack and the running pointer each hold their own reference, so
 * a scene popped or replaced stays alive until it has left the stage.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/Journal.h"
#include "engine/MainThread.h"
#include "engine/ParsedFiles.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/View.h"

#include <algorithm>

namespace eng {

Director* Director::make_instance() {
    if (!instance_) instance_ = new Director();
    return instance_;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()) {}

void Director::set_visible_size(const Size& size) {
    // Negative sides become zero: (-5, 800) is kept as (0, 800).
    visible_size_ = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
}

void Director::set_view(View* view) {
    if (view == view_) return;
    // Retained before the old view is released, so the new view is held throughout the exchange.
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

void Director::set_animation_interval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

void Director::stop_animation() { animating_ = false; }

void Director::start_animation() { animating_ = true; }

void Director::tick() { tick(interval_); }

void Director::tick(double dt) {
    // A negative step counts as zero, so the clock never runs backwards.
    if (dt < 0) dt = 0;
    Clock::advance(dt);
    if (!animating_) return;
    ++frames_;
    Journal::set_frame(frames_);
    if (switch_pending()) apply_scene_switch();  // most ticks switch nothing: asked first
    MainThread::drain();
    // The clock took the unscaled step; actions and callbacks get the scaled one. With dt 0.02 and
    // a time scale of 0.5 they advance by 0.01.
    const double scaled = dt * scheduler_->time_scale();
    actions_->update(static_cast<float>(scaled));
    scheduler_->update(scaled);
    ReleasePool::drain();
}

// --- scenes --------------------------------------------------------------------------------

Scene* Director::next_scene() const { return stack_.empty() ? nullptr : stack_.back(); }

// Only the end result counts: a push followed by a pop before the next tick leaves the same top,
// so no switch happens.
bool Director::switch_pending() const { return next_scene() != running_; }

void Director::set_top(Scene* scene, bool push, const char* how) {
    if (!scene) return;
    // Taken before the old top is released, so replacing a scene with itself cannot drop its last
    // reference.
    scene->retain();
    if (push || stack_.empty()) {
        stack_.push_back(scene);
    } else {
        stack_.back()->release();
        stack_.back() = scene;
    }
    last_switch_ = how;
}

void Director::run_with_scene(Scene* scene) { set_top(scene, false, "run"); }

void Director::push_scene(Scene* scene) { set_top(scene, true, "push"); }

void Director::replace_scene(Scene* scene) {
    set_top(scene, false, running_ || !stack_.empty() ? "replace" : "run");
}

void Director::pop_scene() {
    if (stack_.empty()) return;
    stack_.back()->release();
    stack_.pop_back();
    last_switch_ = "pop";
}

void Director::apply_scene_switch() {
    Scene* next = next_scene();
    if (next == running_) return;
    // The running reference is kept until the last line, so the old scene outlives its own exit
    // and the new scene's onEnter.
    Scene* old = running_;
    if (old) {
        old->onExit();
        // A scene still in the stack (pushed over) comes back later; any other one is done.
        if (std::find(stack_.begin(), stack_.end(), old) == stack_.end()) old->cleanup();
    }
    running_ = next;
    if (running_) {
        running_->retain();
        Journal::record("scene", last_switch_ + " " + running_->journal_name());
        running_->onEnter();
    } else {
        Journal::record("scene", last_switch_ + " (none)");
    }
    if (old) old->release();
}

bool Director::idle() const {
    return !switch_pending() && MainThread::pending() == 0 && !actions_->has_finite_work() &&
           !scheduler_->has_finite_work();
}

void Director::reset() {
    if (running_) {
        Scene* old = running_;
        // Cleared before onExit, so code called from there finds no running scene.
        running_ = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    std::vector<Scene*> stack;
    // Emptied by the swap first, so clean-up code that asks for the stack finds none and cannot
    // disturb the loop.
    stack.swap(stack_);
    for (Scene* s : stack) {
        s->cleanup();
        s->release();
    }
    actions_->clear();
    scheduler_->clear();
    events_->clear();
    ReleasePool::drain_all();
    ParsedFiles::clear();
    set_view(nullptr);
    visible_size_ = Size(kDefaultWidth, kDefaultHeight);
    interval_ = 1.0 / 60;
    animating_ = true;
    frames_ = 0;
    projection_ = Projection::kDefault;
    depth_test_ = false;
    last_switch_ = "run";
    scheduler_->set_time_scale(1);
}

}  // namespace eng
