#pragma once
// Per-frame updates and interval callbacks, run by the director after the actions of each tick:
// first every per-frame update in the order it was scheduled, then every interval callback, each
// once per whole interval elapsed (the remainder carries to the next tick). Callbacks of a paused
// node (one off stage) wait. The time scale applies to actions and callbacks alike.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Node;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The per-frame hook Node::update of the target.
    void schedule_update(Node* target);
    void unschedule_update(const Node* target);
    bool update_scheduled(const Node* target) const;

    // A callback under a key of the target (null target: a callback of the engine itself, never
    // paused). It runs every `interval` seconds (0: once every tick), first after `delay` when
    // that is above 0; `repeat` counts the runs after the first. Scheduling a key again replaces
    // the old callback (and restarts its timing).
    void schedule(std::function<void(float)> callback, Node* target, float interval,
                  unsigned repeat, float delay, const std::string& key);
    // A callback that is a plain function of its target, run every tick for ever: the same as
    // schedule(a callback calling ticker(target, dt), target, 0, kRepeatForever, 0, key), one
    // call the shorter. A skeleton's clock runs so, every tick of every skeleton on stage. The
    // scheduler does not hold the target around the call: a ticker that may let go of its
    // target's last hold (through a listener it calls) holds the target itself meanwhile.
    using Ticker = void (*)(Node* target, float dt);
    void schedule_ticker(Ticker ticker, Node* target, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unschedule_all_for(const Node* target);
    bool scheduled(const std::string& key, const Node* target) const;

    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }

    // One tick of dt seconds (already scaled).
    void update(double dt);

    // A node that is being destroyed.
    void forget_target(const Node* target);
    void clear();
    // True when a callback that ends by itself (finite repeat) waits on a node that is not
    // paused.
    bool has_finite_work() const;

private:
    // A timer's callback in a box of its own, so that it stays where it is while a run
    // schedules (which may move the timers) or replaces its own timer. No timer is destroyed
    // during a walk (buried ones wait for the compaction after it), so a run calls the box
    // straight through its timer: holding a count for every run cost more than most callbacks
    // (a skeleton's clock runs every tick).
    class Callback {
    public:
        Callback() = default;
        explicit Callback(std::function<void(float)> fn) : box_(new Box{std::move(fn), 1}) {}
        Callback(const Callback& other) : box_(other.box_) {
            if (box_) ++box_->holds;
        }
        Callback(Callback&& other) noexcept : box_(other.box_) { other.box_ = nullptr; }
        Callback& operator=(Callback other) noexcept {
            std::swap(box_, other.box_);
            return *this;
        }
        ~Callback() {
            if (box_ && --box_->holds == 0) delete box_;
        }
        void operator()(float dt) const { box_->fn(dt); }

    private:
        struct Box {
            std::function<void(float)> fn;
            unsigned holds;
        };
        Box* box_ = nullptr;
    };
    struct Timer {
        Node* target = nullptr;
        std::string key;
        Callback callback;
        // In place of the callback, when set (schedule_ticker): called with the target.
        Ticker ticker = nullptr;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;  // runs left after the next one, or kRepeatForever
        bool delaying = false;
        bool dead = false;
        // Alive and run once every tick for ever, from the start (no delay, no interval, no
        // count): set when scheduled, as none of those changes later, and cleared when buried,
        // so that the walk asks one flag. Most timers are so (a skeleton's clock), and the walk
        // runs them without the timing arithmetic.
        bool every_tick = false;
    };
    struct Update {
        Node* target = nullptr;
        bool dead = false;
    };
    // Marks an update or timer dead, to be closed up by the next compaction.
    void bury(Update& entry) {
        entry.dead = true;
        holes_ = true;
    }
    void bury(Timer& entry) {
        entry.dead = true;
        entry.every_tick = false;
        holes_ = true;
    }
    bool active(const Node* target) const;
    // A new timer for `target` under `key`, at the end of the list, any old one of that key
    // buried; the caller sets what it runs.
    Timer& add_timer(Node* target, const std::string& key);
    static void call(const Timer& timer, float dt) {
        if (timer.ticker) {
            timer.ticker(timer.target, dt);
        } else {
            timer.callback(dt);
        }
    }
    static bool never_took(const Node* target);
    void run_timer(size_t index, double dt);
    // Runs the timer's callback once, counting the run (a last run buries the timer first).
    void fire(size_t index, float passed);
    void compact();

    std::vector<Update> updates_;
    std::vector<Timer> timers_;
    float time_scale_ = 1;
    bool running_ = false;
    // Something died since the last compaction: most frames and most clean-ups bury nothing,
    // and then the walks over both lists are skipped.
    bool holes_ = false;
};

}  // namespace eng
