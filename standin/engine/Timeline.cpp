#include "engine/Timeline.h"

#include "engine/Journal.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace eng {
namespace {

// A frame position this close below a whole frame counts as that frame (ticks of 1/60 s in
// floats add up to a hair less or more than whole frames).
constexpr double kFrameTolerance = 1e-3;

float lerp(float a, float b, double t) { return static_cast<float>(a + (b - a) * t); }

// The settings a key may give, in the order they are applied.
enum Setting { kPosition, kScale, kRotation, kOpacity, kVisible, kSettings };

bool has_setting(const TimelineKey& k, int setting) {
    switch (setting) {
        case kPosition:
            return k.has_position;
        case kScale:
            return k.has_scale;
        case kRotation:
            return k.has_rotation;
        case kOpacity:
            return k.has_opacity;
        default:
            return k.has_visible;
    }
}

// For each setting, the keys around a frame: the last key with the setting at or before the
// frame (before the first key after it), and that first key after it. One walk over the keys
// serves all the settings.
struct KeysAround {
    const TimelineKey* before[kSettings] = {};
    const TimelineKey* after[kSettings] = {};
};

KeysAround keys_around(const std::vector<TimelineKey>& keys, int frame) {
    KeysAround around;
    int open = kSettings;  // settings still looking for their key after the frame
    for (const TimelineKey& k : keys) {
        for (int s = 0; s < kSettings; ++s) {
            if (around.after[s] || !has_setting(k, s)) continue;
            if (k.frame <= frame) {
                around.before[s] = &k;
            } else {
                around.after[s] = &k;
                --open;
            }
        }
        if (open == 0) break;
    }
    return around;
}

// The value of one setting at a frame (the setting has a key at or before the frame): mixed
// between the keys around it, the last key's value after them.
template <class Get, class Mix>
auto value_at(const KeysAround& around, int setting, int frame, Get get, Mix mix) {
    const TimelineKey* before = around.before[setting];
    const TimelineKey* after = around.after[setting];
    if (!after) return get(*before);
    // In doubles: the key frames a layout gives may lie far apart on either side of 0.
    const double t =
        (double(frame) - before->frame) / (double(after->frame) - double(before->frame));
    return mix(get(*before), get(*after), t);
}

Vec2 mix2(const Vec2& a, const Vec2& b, double t) {
    return Vec2(lerp(a.x, b.x, t), lerp(a.y, b.y, t));
}
float mix1(float a, float b, double t) { return lerp(a, b, t); }
// Visibility does not fade: it keeps the earlier key's value up to the next key.
bool step_bool(bool a, bool, double) { return a; }

// An opacity in 0..255 rounded half away from zero, as lround does, without the library call
// that every fading track paid per frame: a float plus one half is exact in a double.
uint8_t opacity_byte(float v) {
    const float clamped = std::min(255.0f, std::max(0.0f, v));
    return static_cast<uint8_t>(static_cast<long>(double(clamped) + 0.5));
}

}  // namespace

// One track as the timeline applies it. The keys around a frame change only when the frame
// crosses a key, so they are kept with the count of keys at or before the frame they were found
// for (keys in frame order; a track out of order is searched at every frame).
struct Timeline::TrackState {
    const std::string* name = nullptr;
    Node* node = nullptr;
    const std::vector<TimelineKey>* keys = nullptr;
    bool in_order = true;
    size_t keys_up_to = std::numeric_limits<size_t>::max();  // none found yet
    // The frames the count kept holds for: from the last key counted up to the next one (kept
    // as two frames, so that a frame that stays between them costs two comparisons).
    int holds_from = 1;
    int holds_to = 0;  // none yet
    KeysAround around;
    // Bit per setting that has a key at or before the frame: only those are applied.
    unsigned given = 0;

    void find_around(int frame) {
        around = keys_around(*keys, frame);
        given = 0;
        for (int s = 0; s < kSettings; ++s)
            if (around.before[s]) given |= 1u << s;
    }

    const KeysAround& around_frame(int frame) {
        if (!in_order) {
            find_around(frame);
            return around;
        }
        // A playing timeline moves a frame a tick: the count kept still holds while the frame
        // stays between the last key counted and the next one.
        if (frame >= holds_from && frame < holds_to) return around;
        const size_t n = keys->size();
        size_t up_to = 0;
        while (up_to < n && (*keys)[up_to].frame <= frame) ++up_to;
        if (up_to != keys_up_to) {
            find_around(frame);
            keys_up_to = up_to;
        }
        // The last frame of all (no key after the count) falls outside and is counted again.
        holds_from = up_to == 0 ? std::numeric_limits<int>::min() : (*keys)[up_to - 1].frame;
        holds_to = up_to == n ? std::numeric_limits<int>::max() : (*keys)[up_to].frame;
        return around;
    }
};

Timeline::Timeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<TimelineData>();
    end_ = data_->last_frame;
}

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    auto* timeline = new (std::nothrow) Timeline(std::move(data));
    if (timeline) timeline->autorelease();
    return timeline;
}

void Timeline::play(int start_frame, bool loop) { play(start_frame, -1, loop); }

void Timeline::play(int start_frame, int end_frame, bool loop) {
    const int last = data_->last_frame;
    end_ = end_frame < 0 || end_frame > last ? last : end_frame;
    start_ = std::min(std::max(0, start_frame), end_);
    position_ = start_;
    loop_ = loop;
    playing_ = true;
    ++generation_;
    Journal::record("timeline", data_->path + " play " + std::to_string(start_) + "-" +
                                    std::to_string(end_) + (loop ? " loop" : " once"));
    apply();
}

void Timeline::pause_at(int frame) {
    position_ = std::min(std::max(0, frame), data_->last_frame);
    playing_ = false;
    ++generation_;
    Journal::record("timeline", data_->path + " pause " + std::to_string(current_frame()));
    apply();
}

void Timeline::pause() {
    if (!playing_) return;
    playing_ = false;
    ++generation_;
}

void Timeline::resume() {
    if (playing_ || current_frame() >= end_) return;
    playing_ = true;
    ++generation_;
}

int Timeline::current_frame() const {
    const double at = position_ + kFrameTolerance;
    // Positions are never below 0, where a cast already rounds down.
    return at >= 0 ? static_cast<int>(at) : static_cast<int>(std::floor(at));
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    track_root_ = nullptr;  // looked up again under the new target
    apply();
}

void Timeline::step(float dt) {
    if (!playing_ || !target_) return;
    position_ += std::max(0.0f, dt) * kFramesPerSecond * speed_;
    if (position_ + kFrameTolerance < end_) {
        apply();
        return;
    }
    if (!loop_) {
        position_ = end_;
        playing_ = false;
        apply();
        fire_last_frame();
        return;
    }
    const double length = end_ - start_;
    int wraps = 1;
    if (length <= 0) {
        position_ = start_;
    } else {
        position_ -= length;
        while (position_ + kFrameTolerance >= end_) {
            position_ -= length;
            ++wraps;
        }
        position_ = std::max<double>(position_, start_);
    }
    apply();
    const unsigned generation = generation_;
    for (int i = 0; i < wraps && generation == generation_; ++i) fire_last_frame();
}

void Timeline::fire_last_frame() {
    if (!last_frame_callback_) return;
    Retained<Timeline> keep(this);  // the callback may remove the node and its actions
    const std::function<void()> call = last_frame_callback_;
    call();
}

bool Timeline::tracks_current() const {
    return track_root_ == target_ && target_->tree_stamp() == track_stamp_;
}

// Gives each track still without a node this node when it bears the track's name, then walks
// the children in insertion order: each track gets the first node of its name depth first, the
// root first. One walk serves all the tracks (a walk per track cost a movie with many tracks
// most of its start); the tracks are sorted by name, so among many a node's name is found by
// halving.
void Timeline::find_track_nodes(Node* node, size_t& missing) {
    const std::string& name = node->name();
    TrackState* hit = nullptr;
    if (tracks_.size() <= kTracksSearchedInTurn) {
        // A few tracks: compared in turn (most names differ in length, a cheap test).
        for (TrackState& t : tracks_)
            if (*t.name == name) {
                hit = &t;
                break;
            }
    } else {
        auto it =
            std::lower_bound(tracks_.begin(), tracks_.end(), name,
                             [](const TrackState& t, const std::string& n) { return *t.name < n; });
        if (it != tracks_.end() && *it->name == name) hit = &*it;
    }
    if (hit && !hit->node) {
        hit->node = node;
        --missing;
    }
    for (Node* child : node->children()) {
        if (missing == 0) return;
        find_track_nodes(child, missing);
    }
}

std::vector<Timeline::TrackState>& Timeline::tracks() {
    if (tracks_current()) return tracks_;
    tracks_.clear();
    for (const auto& track : data_->tracks) {  // in name order
        TrackState state;
        state.name = &track.first;
        state.keys = &track.second;
        state.in_order = std::is_sorted(
            track.second.begin(), track.second.end(),
            [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
        tracks_.push_back(state);
    }
    size_t missing = tracks_.size();
    if (missing > 0) find_track_nodes(target_, missing);
    track_root_ = target_;
    track_stamp_ = target_->tree_stamp();
    return tracks_;
}

void Timeline::apply() {
    if (!target_ || data_->tracks.empty()) return;
    const int frame = current_frame();
    const size_t count = data_->tracks.size();
    for (size_t i = 0; i < count; ++i) {
        // Looked up per track: a setter below may change the subtree (and so the stamp).
        TrackState& track = tracks_current() ? tracks_[i] : tracks()[i];
        Node* node = track.node;
        if (!node) continue;
        // Copied: the setters are hooks of the node classes and may reach this timeline.
        const KeysAround around = track.around_frame(frame);
        const unsigned given = track.given;
        if (given & (1u << kPosition))
            node->set_position(value_at(
                around, kPosition, frame, [](const TimelineKey& k) { return k.position; }, mix2));
        if (given & (1u << kScale)) {
            const Vec2 v = value_at(
                around, kScale, frame, [](const TimelineKey& k) { return k.scale; }, mix2);
            node->setScale(v.x, v.y);
        }
        if (given & (1u << kRotation))
            node->set_rotation(value_at(
                around, kRotation, frame, [](const TimelineKey& k) { return k.rotation; }, mix1));
        if (given & (1u << kOpacity))
            node->set_opacity(opacity_byte(value_at(
                around, kOpacity, frame, [](const TimelineKey& k) { return k.opacity; }, mix1)));
        if (given & (1u << kVisible))
            node->set_visible(value_at(
                around, kVisible, frame, [](const TimelineKey& k) { return k.visible; },
                step_bool));
        if (!target_) return;  // a setter stopped the timeline
    }
}

Timeline* Timeline::clone() const {
    Timeline* copy = create(data_);
    if (!copy) return nullptr;
    copy->start_ = start_;
    copy->end_ = end_;
    copy->position_ = position_;
    copy->playing_ = playing_;
    copy->loop_ = loop_;
    copy->speed_ = speed_;
    return copy;
}

}  // namespace eng
