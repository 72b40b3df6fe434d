#include "engine/SkeletonNode.h"

#include "engine/Director.h"
#include "engine/FiniteTimeAction.h"
#include "engine/Journal.h"
#include "engine/Scheduler.h"
#include "engine/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace eng {
namespace {
const char* const kClockKey = "skeleton.clock";
// The engine's one time tolerance, so animations end on the frames actions end on.
constexpr double kTolerance = FiniteTimeAction::kTimeTolerance;
}  // namespace

SkeletonNode* SkeletonNode::create_with_data(const SkeletonData* data) {
    if (!data) return nullptr;
    auto* node = new (std::nothrow) SkeletonNode();
    if (node && node->init()) {
        node->data_ = data;
        if (data->has_skin("default")) node->skin_ = "default";
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SkeletonNode* SkeletonNode::create_with_file(const std::string& json_file,
                                             const std::string& atlas_file, float scale) {
    return create_with_data(SkeletonData::shared(json_file, atlas_file, scale));
}

bool SkeletonNode::init() { return Node::init(); }

bool SkeletonNode::known(const std::string& name, bool skin) {
    if (data_ && (skin ? data_->has_skin(name) : data_->has_animation(name))) return true;
    unknown_.push_back(name);
    Journal::record("skeleton", (data_ ? data_->json_file() : std::string()) + " unknown " +
                                    (skin ? "skin " : "animation ") + name);
    return false;
}

bool SkeletonNode::set_skin(const std::string& skin) {
    if (!known(skin, true)) return false;
    skin_ = skin;
    return true;
}

bool SkeletonNode::set_animation(int track, const std::string& name, bool loop) {
    if (!known(name, false)) return false;
    Track& t = tracks_[track];
    ++t.generation;
    t.queue.clear();
    Entry e;
    e.name = name;
    e.loop = loop;
    e.length = data_->animation_length(name);
    Journal::record("skeleton", data_->json_file() + " " + std::to_string(track) + " set " + name +
                                    (loop ? " loop" : " once"));
    start(t, e, 0);
    settle(t);
    if (running()) arm();
    notify(start_listener_, track, name);
    return true;
}

bool SkeletonNode::add_animation(int track, const std::string& name, bool loop, float delay) {
    if (!known(name, false)) return false;
    Track& t = tracks_[track];
    Entry e;
    e.name = name;
    e.loop = loop;
    e.delay = std::max(0.0f, delay);
    e.length = data_->animation_length(name);
    // Behind the animation playing now: after the round in progress of a loop, after its end
    // (or from now, when it is over) otherwise.
    if (t.queue.empty() && t.playing) {
        const double length = t.current.length;
        if (t.current.loop && length > 0) {
            const double rounds = std::floor((t.time + kTolerance) / length);
            e.start_after = (rounds + 1) * length + e.delay;
        } else if (!t.current.loop) {
            e.start_after = std::max(length, t.time) + e.delay;
        }
    }
    t.queue.push_back(e);
    settle(t);
    Journal::record("skeleton", data_->json_file() + " " + std::to_string(track) + " add " + name +
                                    (loop ? " loop" : " once"));
    if (running()) arm();
    return true;
}

void SkeletonNode::clear_track(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end()) return;
    ++it->second.generation;
    it->second.playing = false;
    it->second.current = Entry();
    it->second.queue.clear();
    it->second.time = 0;
    it->second.rounds = 0;
    settle(it->second);
}

void SkeletonNode::clear_tracks() {
    for (auto& entry : tracks_) clear_track(entry.first);
}

void SkeletonNode::start(Track& t, const Entry& e, double time) {
    t.playing = true;
    t.current = e;
    t.time = time;
    t.rounds = 0;
}

std::string SkeletonNode::current_animation(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() || !it->second.playing ? "" : it->second.current.name;
}

bool SkeletonNode::current_loop(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.playing && it->second.current.loop;
}

double SkeletonNode::track_time(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0 : it->second.time;
}

std::vector<std::string> SkeletonNode::queued_animations(int track) const {
    std::vector<std::string> out;
    auto it = tracks_.find(track);
    if (it != tracks_.end())
        for (const Entry& e : it->second.queue) out.push_back(e.name);
    return out;
}

bool SkeletonNode::complete(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.playing && it->second.rounds > 0;
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    arm();
}

void SkeletonNode::arm() {
    // A plain function of the node in place of a callback: every skeleton on stage runs its
    // clock every tick.
    if (!scheduled(kClockKey))
        Director::instance()->scheduler()->schedule_ticker(
            [](Node* node, float dt) { static_cast<SkeletonNode*>(node)->tick(dt); }, this,
            kClockKey);
}

void SkeletonNode::notify(const Listener& listener, int track, const std::string& name) {
    if (!listener) return;
    Retained<SkeletonNode> keep(this);
    const Listener call = listener;
    call(track, name);
}

// When the first queued animation starts, on the clock of the one playing (of this length).
double SkeletonNode::next_start(const Track& t, double length) {
    const Entry& next = t.queue.front();
    return next.start_after >= 0 ? next.start_after : length + next.delay;
}

// The bound below which advance, for this track as it stands, only adds to the time: a round
// completes once time + tolerance reaches both 0 and the end of the round in progress (of a loop,
// or of a single play not yet done), and the animation queued next starts when it reaches
// next_start. Below the lower of the two, neither happens. (A NaN bound stays NaN, below which
// nothing lies: such a track is always stepped the long way, as advance compares.)
double SkeletonNode::quiet_below_of(const Track& t) {
    if (!t.playing) return -std::numeric_limits<double>::infinity();
    const double length = t.current.length;  // in doubles, as advance reckons
    double below = std::numeric_limits<double>::infinity();
    if (t.current.loop || t.rounds == 0) below = std::max(0.0, length * (t.rounds + 1));
    if (!t.queue.empty()) {
        const double next = next_start(t, length);
        if (!(next >= below)) below = next;
    }
    return below;
}

void SkeletonNode::tick(float dt) {
    // Most ticks of most skeletons only move their one playing animation on within a round, or
    // wait for the animation queued next before its start: no listener hears and nothing else
    // changes. That step is taken here as advance would take it, without the general walk
    // below, while the time stays under the track's quiet bound.
    if (tracks_.size() == 1) {
        Track& t = tracks_.begin()->second;
        const double time = t.time + static_cast<double>(dt) * time_scale_;
        if (time + kTolerance < t.quiet_below) {
            t.time = time;
            return;
        }
    }
    tick_tracks(dt);
}

void SkeletonNode::tick_tracks(float dt) {
    // The listeners below may let go of this node's last hold, and the scheduler holds nothing
    // around a ticker: the node stays until its tick is done.
    Retained<SkeletonNode> keep(this);
    // The tracks as they stand at the start of the tick (a listener may add or drop some). It
    // runs every tick for every skeleton: a few tracks are listed on the stack, not allocated.
    constexpr size_t kOnStack = 8;
    int on_stack[kOnStack];
    std::vector<int> on_heap;
    const int* ids = on_stack;
    const size_t count = tracks_.size();
    if (count > kOnStack) {
        on_heap.reserve(count);
        for (const auto& entry : tracks_) on_heap.push_back(entry.first);
        ids = on_heap.data();
    } else {
        size_t n = 0;
        for (const auto& entry : tracks_) on_stack[n++] = entry.first;
    }
    for (size_t i = 0; i < count; ++i) advance(ids[i], static_cast<double>(dt) * time_scale_);
    // advance (and the listeners it calls) may have changed any track: their bounds are worked
    // out again, for the next tick's short way.
    for (auto& entry : tracks_) settle(entry.second);
}

void SkeletonNode::advance(int id, double dt) {
    auto found = tracks_.find(id);
    if (found == tracks_.end()) return;
    Track* t = &found->second;
    const unsigned generation = t->generation;
    // A listener may set or clear the track; then this step of it ends.
    auto still = [&]() {
        auto f = tracks_.find(id);
        if (f == tracks_.end() || f->second.generation != generation) return false;
        t = &f->second;
        return true;
    };
    if (!t->playing) {
        if (t->queue.empty()) return;
        const Entry first = t->queue.front();
        t->queue.pop_front();
        start(*t, first, -static_cast<double>(first.delay));
        notify(start_listener_, id, first.name);
        if (!still()) return;
    }
    t->time += dt;
    for (int guard = 0; guard < 100000; ++guard) {
        // The current animation changes only through start (below) or with a new generation
        // (which ends the step), so its settings are read in place: a copy of the entry (its
        // name) every tick of every skeleton cost more than the rest of the step.
        const double length = t->current.length;
        const bool loop = t->current.loop;
        while (t->time + kTolerance >= 0 && (loop || t->rounds == 0) &&
               t->time + kTolerance >= length * (t->rounds + 1)) {
            ++t->rounds;
            // A copy: the listener may set the track (and so its name) while it hears.
            notify(complete_listener_, id, std::string(t->current.name));
            if (!still()) return;
            // A loop too short to tell from zero completes once per step: its rounds would
            // otherwise be counted one by one, millions to a frame.
            if (length <= kTolerance) break;
        }
        if (t->queue.empty()) return;
        const Entry next = t->queue.front();
        const double at = next_start(*t, length);
        if (t->time + kTolerance < at) return;
        t->queue.pop_front();
        start(*t, next, std::max(0.0, t->time - at));
        notify(start_listener_, id, next.name);
        if (!still()) return;
    }
}

std::string SkeletonNode::describe() const {
    std::string out;
    if (data_) out += " file=\"" + data_->json_file() + "\"";
    if (data_ && data_->placeholder()) out += " missing";
    if (!skin_.empty()) out += " skin=" + skin_;
    for (const auto& entry : tracks_) {
        if (!entry.second.playing) continue;
        out += " track" + std::to_string(entry.first) + "=" + entry.second.current.name;
        if (entry.second.current.loop) out += "(loop)";
    }
    return out;
}

}  // namespace eng
