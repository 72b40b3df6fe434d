#include "engine/Scheduler.h"

#include "engine/FiniteTimeAction.h"
#include "engine/Node.h"

#include <algorithm>

namespace eng {

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

// Nothing of a node the scheduler never took anything for is listed (null: the engine's own).
bool Scheduler::never_took(const Node* target) { return target && !target->may_be_scheduled_; }

void Scheduler::schedule_update(Node* target) {
    if (!target || update_scheduled(target)) return;
    target->may_be_scheduled_ = true;
    updates_.push_back(Update{target, false});
}

void Scheduler::unschedule_update(const Node* target) {
    if (never_took(target)) return;
    for (Update& u : updates_)
        if (u.target == target) bury(u);
    if (!running_) compact();
}

bool Scheduler::update_scheduled(const Node* target) const {
    for (const Update& u : updates_)
        if (u.target == target && !u.dead) return true;
    return false;
}

void Scheduler::schedule(std::function<void(float)> callback, Node* target, float interval,
                         unsigned repeat, float delay, const std::string& key) {
    if (!callback) return;
    Timer& t = add_timer(target, key);
    t.callback = Callback(std::move(callback));
    t.interval = std::max(0.0f, interval);
    t.delay = std::max(0.0f, delay);
    t.delaying = t.delay > 0;
    t.repeat = repeat;
    t.every_tick = !t.delaying && t.interval <= 0 && repeat == kRepeatForever;
}

void Scheduler::schedule_ticker(Ticker ticker, Node* target, const std::string& key) {
    if (!ticker) return;
    Timer& t = add_timer(target, key);
    t.ticker = ticker;
    t.repeat = kRepeatForever;
    t.every_tick = true;
}

Scheduler::Timer& Scheduler::add_timer(Node* target, const std::string& key) {
    // A key names one timer of its target: scheduling it again replaces the old one.
    unschedule(key, target);
    if (target) target->may_be_scheduled_ = true;
    std::string own_key = key;  // copied before the list may move: `key` may be a timer's own
    Timer& t = timers_.emplace_back();
    t.target = target;
    t.key = std::move(own_key);
    return t;
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (Timer& t : timers_)
        if (t.target == target && t.key == key) bury(t);
    if (!running_) compact();
}

void Scheduler::unschedule_all_for(const Node* target) {
    if (never_took(target)) return;
    for (Timer& t : timers_)
        if (t.target == target) bury(t);
    if (!running_) compact();
}

bool Scheduler::scheduled(const std::string& key, const Node* target) const {
    for (const Timer& t : timers_)
        if (!t.dead && t.target == target && t.key == key) return true;
    return false;
}

bool Scheduler::active(const Node* target) const { return !target || !target->paused(); }

// Inline: every tick runs it for every timed timer that fires. The callback is called through
// its timer: a buried timer keeps its box until the compaction after the walk.
[[gnu::always_inline]] inline void Scheduler::fire(size_t index, float passed) {
    Timer& timer = timers_[index];
    if (timer.repeat == 0) {
        bury(timer);
    } else if (timer.repeat != kRepeatForever) {
        --timer.repeat;
    }
    call(timer, passed);
}

// Inline in update, which runs it for every timer but the every-tick ones every tick.
[[gnu::always_inline]] inline void Scheduler::run_timer(size_t index, double dt) {
    Timer* timer = &timers_[index];
    if (timer->dead || !active(timer->target)) return;
    Retained<Node> hold(timer->target);
    timer->elapsed += dt;
    if (!timer->delaying && timer->interval <= 0) {
        // Once every tick, counted: nothing to wait for.
        timer->elapsed = 0;
        fire(index, static_cast<float>(dt));
        return;
    }
    // The vector may grow while a callback runs; reach the timer through its index after each.
    auto again = [this, index]() -> Timer& { return timers_[index]; };
    if (timer->delaying) {
        if (timer->elapsed + FiniteTimeAction::kTimeTolerance < timer->delay) return;
        timer->elapsed -= timer->delay;
        timer->delaying = false;
        fire(index, static_cast<float>(timer->delay));
        if (again().dead) return;
        if (again().interval <= 0) {
            again().elapsed = 0;
            return;
        }
    }
    if (again().interval <= 0) {
        again().elapsed = 0;
        fire(index, static_cast<float>(dt));
        return;
    }
    while (!again().dead &&
           again().elapsed + FiniteTimeAction::kTimeTolerance >= again().interval) {
        again().elapsed -= again().interval;
        fire(index, static_cast<float>(again().interval));
    }
}

void Scheduler::update(double dt) {
    running_ = true;
    const size_t update_count = updates_.size();
    for (size_t i = 0; i < update_count; ++i) {
        if (updates_[i].dead || !active(updates_[i].target)) continue;
        Retained<Node> hold(updates_[i].target);
        updates_[i].target->update(static_cast<float>(dt));
    }
    const size_t timer_count = timers_.size();
    const float step = static_cast<float>(dt);
    for (size_t i = 0; i < timer_count; ++i) {
        Timer& timer = timers_[i];
        if (!timer.every_tick) {  // timed, counted or dead
            run_timer(i, dt);
            continue;
        }
        // Nothing to time or count: its elapsed time stays 0, as nothing reads it.
        if (!active(timer.target)) continue;
        if (timer.ticker) {
            // Unheld: a ticker keeps its node itself where it may let go of it (a skeleton's
            // clock does so only where a listener hears), and most ticks of most skeletons only
            // move a time on, where a hold around each cost a good part of the call.
            timer.ticker(timer.target, step);
            continue;
        }
        Retained<Node> hold(timer.target);
        timer.callback(step);
    }
    running_ = false;
    compact();
}

void Scheduler::compact() {
    if (!holes_) return;
    holes_ = false;
    updates_.erase(
        std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.dead; }),
        updates_.end());
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
        timers_.end());
}

void Scheduler::forget_target(const Node* target) {
    if (never_took(target)) return;
    for (Update& u : updates_)
        if (u.target == target) {
            bury(u);
            u.target = nullptr;
        }
    for (Timer& t : timers_)
        if (t.target == target) {
            bury(t);
            t.target = nullptr;
        }
    if (!running_) compact();
}

void Scheduler::clear() {
    if (running_) {
        for (Update& u : updates_) bury(u);
        for (Timer& t : timers_) bury(t);
        return;
    }
    updates_.clear();
    timers_.clear();
    holes_ = false;
}

bool Scheduler::has_finite_work() const {
    for (const Timer& t : timers_)
        if (!t.dead && t.repeat != kRepeatForever && active(t.target)) return true;
    return false;
}

}  // namespace eng
