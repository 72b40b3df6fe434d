#include "engine/Timeline.h"

#include "engine/Journal.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace eng {
namespace {

// Writes a value's decimal digits (a '-' first when negative, as std::to_string) so that they end
// just before `end`, and returns where they start. Every play's journal line has two of these:
// written in place, they need no string of their own.
char* decimal_before(char* end, int value) {
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--end = '-';
    return end;
}

// The settings a key may give, in the order they are applied.
enum Setting { kPosition, kScale, kRotation, kOpacity, kVisible, kSettings };

// Bit per setting the key gives.
unsigned settings_of(const TimelineKey& k) {
    return unsigned(k.has_position) << kPosition | unsigned(k.has_scale) << kScale |
           unsigned(k.has_rotation) << kRotation | unsigned(k.has_opacity) << kOpacity |
           unsigned(k.has_visible) << kVisible;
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
    // Settings still looking for their key after the frame, as bits: a key is matched against
    // all of them at once.
    unsigned open = (1u << kSettings) - 1;
    for (const TimelineKey& k : keys) {
        const unsigned mine = settings_of(k) & open;
        if (mine == 0) continue;
        const bool before = k.frame <= frame;
        const TimelineKey** slot = before ? around.before : around.after;
        for (int s = 0; s < kSettings; ++s)
            if (mine & (1u << s)) slot[s] = &k;
        if (before) continue;
        open &= ~mine;
        if (open == 0) break;
    }
    return around;
}

// An opacity in 0..255 rounded half away from zero, as lround does, without the library call
// that every fading track paid per frame: a float plus one half is exact in a double.
uint8_t opacity_byte(float v) {
    const float clamped = std::min(255.0f, std::max(0.0f, v));
    return static_cast<uint8_t>(static_cast<long>(double(clamped) + 0.5));
}

// One setting's segment between the keys around a frame, kept in the terms the mix uses: the
// earlier key's value, the step to the later key's value (in floats, as the mix takes it), and
// the earlier key's frame with the span to the later one. The value at a frame is then one
// division and a multiply-add per component, with no keys to reach through.
struct Segment {
    bool moves = false;  // a later key to mix towards
    double from = 0;     // the earlier key's frame
    double span = 1;     // frames from the earlier key to the later one
    float start[2] = {};
    float step[2] = {};

    void hold(const Vec2& value) {
        moves = false;
        start[0] = value.x;
        start[1] = value.y;
    }
    // Linear from the earlier key's value a to the later key's b, as a + (b - a) * t.
    void mix(const TimelineKey& before, const TimelineKey& after, const Vec2& a, const Vec2& b) {
        moves = true;
        // In doubles: the key frames a layout gives may lie far apart on either side of 0.
        from = before.frame;
        span = double(after.frame) - double(before.frame);
        start[0] = a.x;
        start[1] = a.y;
        step[0] = b.x - a.x;  // in floats, then widened: the mix's own order of sums
        step[1] = b.y - a.y;
    }
    float at(int frame, int c) const {
        if (!moves) return start[c];
        const double t = (double(frame) - from) / span;
        return static_cast<float>(start[c] + step[c] * t);
    }
    Vec2 at2(int frame) const {
        if (!moves) return Vec2(start[0], start[1]);
        const double t = (double(frame) - from) / span;
        return Vec2(static_cast<float>(start[0] + step[0] * t),
                    static_cast<float>(start[1] + step[1] * t));
    }
};

// One track's keys as the timeline mixes them. The keys around a frame change only when the
// frame crosses a key, so they are kept with the count of keys at or before the frame they were
// found for (keys in frame order; a track out of order is searched at every frame), and turned
// into segments ready to mix. What it gives at a frame depends on the frame alone.
struct TrackKeys {
    const std::vector<TimelineKey>* keys = nullptr;
    bool in_order = true;
    size_t keys_up_to = std::numeric_limits<size_t>::max();  // none found yet
    // The frames the count kept holds for: from the last key counted up to the next one (kept
    // as two frames, so that a frame that stays between them costs two comparisons).
    int holds_from = 1;
    int holds_to = 0;  // none yet
    // Bit per setting that has a key at or before the frame: only those are applied.
    unsigned given = 0;
    Segment position, scale, rotation, opacity;
    bool visible = true;  // visibility steps: the earlier key's value

    explicit TrackKeys(const std::vector<TimelineKey>* track = nullptr) : keys(track) {
        if (keys)
            in_order = std::is_sorted(
                keys->begin(), keys->end(),
                [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
    }

    void find_around(int frame) {
        const KeysAround around = keys_around(*keys, frame);
        given = 0;
        for (int s = 0; s < kSettings; ++s)
            if (around.before[s]) given |= 1u << s;
        // One-valued settings take the first component of the pair.
        set_segment(position, around, kPosition, [](const TimelineKey& k) { return k.position; });
        set_segment(scale, around, kScale, [](const TimelineKey& k) { return k.scale; });
        set_segment(rotation, around, kRotation,
                    [](const TimelineKey& k) { return Vec2(k.rotation, 0); });
        set_segment(opacity, around, kOpacity,
                    [](const TimelineKey& k) { return Vec2(k.opacity, 0); });
        if (around.before[kVisible]) visible = around.before[kVisible]->visible;
    }

    template <class Get>
    static void set_segment(Segment& segment, const KeysAround& around, int setting, Get get) {
        const TimelineKey* before = around.before[setting];
        const TimelineKey* after = around.after[setting];
        if (!before) return;
        if (!after) {
            segment.hold(get(*before));
        } else {
            segment.mix(*before, *after, get(*before), get(*after));
        }
    }

    void move_to(int frame) {
        if (!in_order) {
            find_around(frame);
            return;
        }
        // A playing timeline moves a frame a tick: the count kept still holds while the frame
        // stays between the last key counted and the next one.
        if (frame >= holds_from && frame < holds_to) return;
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
    }

    // The settings at a frame (after move_to(frame)).
    TimelineFrame values_at(int frame) const {
        TimelineFrame v;
        v.given = static_cast<uint8_t>(given);
        if (given & (1u << kPosition)) v.position = position.at2(frame);
        if (given & (1u << kScale)) v.scale = scale.at2(frame);
        if (given & (1u << kRotation)) v.rotation = rotation.at(frame, 0);
        if (given & (1u << kOpacity)) v.opacity = opacity_byte(opacity.at(frame, 0));
        v.visible = visible;
        return v;
    }
};

// Gives a node the settings a track gives it at a frame.
inline void set_frame(Node* node, const TimelineFrame& v) {
    const unsigned given = v.given;
    if (given & (1u << kPosition)) node->set_position(v.position);
    if (given & (1u << kScale)) node->setScale(v.scale.x, v.scale.y);
    if (given & (1u << kRotation)) node->set_rotation(v.rotation);
    if (given & (1u << kOpacity)) node->set_opacity(v.opacity);
    if (given & (1u << kVisible)) node->set_visible(v.visible);
}

// set_frame for the frames of a one-track movie whose settings vary along the track (a scale
// that starts before a fade, say). The settings such movies key together most go straight to
// their setters, in set_frame's order, without the tests of the others.
void set_any_frame(Node* node, const TimelineFrame& v) {
    switch (v.given) {
        case 1u << kScale:
            node->setScale(v.scale.x, v.scale.y);
            return;
        case 1u << kScale | 1u << kOpacity:
            node->setScale(v.scale.x, v.scale.y);
            node->set_opacity(v.opacity);
            return;
        case 1u << kOpacity:
            node->set_opacity(v.opacity);
            return;
        case 1u << kRotation:
            node->set_rotation(v.rotation);
            return;
        case 1u << kPosition:
            node->set_position(v.position);
            return;
        default:
            set_frame(node, v);
    }
}

// The setters of one-track movies whose every frame gives the same settings, each a leaf the
// step jumps to with no test of the frame's settings: the pulses, glows and fades that play for
// as long as a level waits. Each calls what set_frame calls for those settings, in its order.
void set_no_frame(Node*, const TimelineFrame&) {}

void set_scale_frame(Node* node, const TimelineFrame& v) { node->setScale(v.scale.x, v.scale.y); }

void set_opacity_frame(Node* node, const TimelineFrame& v) { node->set_opacity(v.opacity); }

void set_scale_opacity_frame(Node* node, const TimelineFrame& v) {
    node->setScale(v.scale.x, v.scale.y);
    node->set_opacity(v.opacity);
}

void set_rotation_frame(Node* node, const TimelineFrame& v) { node->set_rotation(v.rotation); }

void set_position_frame(Node* node, const TimelineFrame& v) { node->set_position(v.position); }

// The setter for frames that all give these settings (TimelineData::kVariedSettings: frames that
// differ, each tested as it comes).
void (*setter_for(int given))(Node*, const TimelineFrame&) {
    switch (given) {
        case 0:
            return set_no_frame;
        case 1 << kScale:
            return set_scale_frame;
        case 1 << kOpacity:
            return set_opacity_frame;
        case 1 << kScale | 1 << kOpacity:
            return set_scale_opacity_frame;
        case 1 << kRotation:
            return set_rotation_frame;
        case 1 << kPosition:
            return set_position_frame;
        default:
            return set_any_frame;
    }
}

// A track's settings at a frame, mixed from its keys (apart from the baked path, which most
// playing timelines take).
[[gnu::noinline]] TimelineFrame mixed_frame(TrackKeys& keys, int frame) {
    keys.move_to(frame);
    return keys.values_at(frame);
}

// The first node of a name below a node, depth first, each child before its own children: the
// node find_below gives a track of that name.
Node* first_named_below(const Node* node, const std::string& name) {
    for (Node* child : node->children()) {
        if (child->name() == name) return child;
        if (!child->children().empty())
            if (Node* found = first_named_below(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void TimelineData::bake() {
    baked.clear();
    one_track_given = kVariedSettings;
    const size_t count = tracks.size();
    if (count == 0 || size_t(last_frame) + 1 > kMostBakedFrames / count) return;
    std::vector<TrackKeys> keys;
    keys.reserve(count);
    for (const auto& track : tracks) keys.emplace_back(&track.second);  // in name order
    baked.reserve((size_t(last_frame) + 1) * count);
    for (int frame = 0; frame <= last_frame; ++frame)
        for (TrackKeys& track : keys) {
            track.move_to(frame);
            baked.push_back(track.values_at(frame));
        }
    if (count != 1) return;
    one_track_given = baked.front().given;
    for (const TimelineFrame& frame : baked)
        if (frame.given != one_track_given) {
            one_track_given = kVariedSettings;
            break;
        }
}

// One track as the timeline applies it: its node (null when none has its name) and its keys,
// mixed as it plays when the data is not baked.
struct Timeline::TrackState {
    const std::string* name = nullptr;
    Node* node = nullptr;
    TrackKeys keys;
};

Timeline::Timeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {
    done_ = false;  // never done as an action: it stays on its node to be played again
    steps_as_timeline_ = true;
    resting_ = true;  // until it plays
    if (!data_) data_ = std::make_shared<TimelineData>();
    set_end(data_->last_frame);
    last_frame_ = data_->last_frame;
    if (data_->tracks.size() == 1) one_track_frames_ = data_->baked_at(0);
    if (one_track_frames_) one_track_setter_ = setter_for(data_->one_track_given);
}

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    auto* timeline = new (std::nothrow) Timeline(std::move(data));
    if (timeline) timeline->autorelease();
    return timeline;
}

void Timeline::play(int start_frame, bool loop) { play(start_frame, -1, loop); }

void Timeline::play(int start_frame, int end_frame, bool loop) {
    const int last = data_->last_frame;
    set_end(end_frame < 0 || end_frame > last ? last : end_frame);
    start_ = std::min(std::max(0, start_frame), end_);
    position_ = start_;
    loop_ = loop;
    set_playing(true);
    ++generation_;
    Journal::record("timeline", play_line(data_->path, start_, end_, loop));
    apply();
}

std::string Timeline::play_line(const std::string& path, int start, int end, bool loop) {
    // Every movie played is journaled: the part after the path is written backwards into a
    // buffer, and the line is made in one string sized to fit.
    char tail[48];  // " play " (6), two ints of up to 11 characters, '-' and " loop" (5)
    char* const tail_end = tail + sizeof tail;
    char* at = tail_end - 5;
    std::memcpy(at, loop ? " loop" : " once", 5);
    at = decimal_before(at, end);
    *--at = '-';
    at = decimal_before(at, start);
    at -= 6;
    std::memcpy(at, " play ", 6);
    const auto tail_size = static_cast<size_t>(tail_end - at);
    std::string line;
    line.reserve(path.size() + tail_size);
    line.append(path).append(at, tail_size);
    return line;
}

void Timeline::pause_at(int frame) {
    position_ = std::min(std::max(0, frame), data_->last_frame);
    set_playing(false);
    ++generation_;
    Journal::record("timeline", data_->path + " pause " + std::to_string(current_frame()));
    apply();
}

void Timeline::pause() {
    if (!playing_) return;
    set_playing(false);
    ++generation_;
}

void Timeline::resume() {
    if (playing_ || current_frame() >= end_) return;
    set_playing(true);
    ++generation_;
}

int Timeline::current_frame() const {
    const double at = position_ + kFrameTolerance;
    // Positions are never below 0, where a cast already rounds down.
    return at >= 0 ? static_cast<int>(at) : static_cast<int>(std::floor(at));
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    play_target_ = playing_ ? target_ : nullptr;
    // Looked up again under the new target: no node bears the stamp 0.
    track_stamp_ = 0;
    one_track_stamp_ = 0;
    apply();
}

void Timeline::stop() {
    Action::stop();
    play_target_ = nullptr;
}

// Kept out of step, which every playing timeline runs every tick: the frames between keep it
// short.
void Timeline::reach_end() {
    if (!loop_) {
        position_ = end_;
        set_playing(false);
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
    // The stamp is reset whenever the target changes (startWithTarget), so it stands for this
    // target's subtree.
    return target_->tree_stamp() == track_stamp_;
}

// Gives each track still without a node this node when it bears the track's name, then walks
// the children in insertion order: each track gets the first node of its name depth first, the
// root first. One walk serves all the tracks (a walk per track cost a movie with many tracks
// most of its start); the tracks are sorted by name, so among many a node's name is found by
// halving.
void Timeline::find_track_nodes(Node* node, size_t& missing) {
    claim_track(node, missing);
    find_below(node, missing);
}

// The children in turn, each before its own children; a leaf (most nodes of a layout) costs no
// call of its own.
void Timeline::find_below(Node* node, size_t& missing) {
    for (Node* child : node->children()) {
        if (missing == 0) return;
        claim_track(child, missing);
        if (!child->children().empty()) find_below(child, missing);
    }
}

inline void Timeline::claim_track(Node* node, size_t& missing) {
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
}

std::vector<Timeline::TrackState>& Timeline::tracks() {
    if (tracks_current()) return tracks_;
    tracks_.clear();
    tracks_.reserve(data_->tracks.size());     // one allocation for a movie's first play
    for (const auto& track : data_->tracks) {  // in name order
        TrackState state;
        state.name = &track.first;
        state.keys = TrackKeys(&track.second);
        tracks_.push_back(state);
    }
    size_t missing = tracks_.size();
    if (missing == 1) {
        // Most movies have one track: its name is sought alone, by a walk that compares only it.
        TrackState& only = tracks_.front();
        only.node =
            target_->name() == *only.name ? target_ : first_named_below(target_, *only.name);
    } else if (missing > 0) {
        find_track_nodes(target_, missing);
    }
    track_stamp_ = target_->tree_stamp();
    one_track_stamp_ = one_track_frames_ ? track_stamp_ : 0;
    one_track_node_ = tracks_.empty() ? nullptr : tracks_.front().node;
    one_track_set_ = one_track_node_ ? one_track_setter_ : set_no_frame;
    return tracks_;
}

void Timeline::apply() {
    if (!target_) return;
    if (!apply_one_track()) apply_all();
}

// Most movies that play for long (a portal's doors, every frame of a level) have one track,
// baked, its node found: one read and the setter chosen with the tracks, nothing of the general
// case (a play, a pause and each wrap of a loop come here; the step between takes its own way).
inline bool Timeline::apply_one_track() {
    const int frame = current_frame();
    if (!one_track_frames_ || frame < 0 || frame > last_frame_ || !tracks_current()) return false;
    one_track_set_(one_track_node_, one_track_frames_[frame]);  // as the step sets it
    return true;
}

void Timeline::apply_all() {
    if (data_->tracks.empty()) return;
    const int frame = current_frame();
    apply_tracks(frame, data_->baked_at(frame));
}

void Timeline::apply_tracks(int frame, const TimelineFrame* baked) {
    const size_t count = data_->tracks.size();
    for (size_t i = 0; i < count; ++i) {
        // Looked up per track: a setter below may change the subtree (and so the stamp).
        TrackState& track = tracks_current() ? tracks_[i] : tracks()[i];
        Node* node = track.node;
        if (!node) continue;
        // Worked out before any setter runs: the setters are hooks of the node classes and may
        // reach this timeline (and so its tracks). Baked frames are read in place (the data
        // never changes).
        if (baked) {
            set_frame(node, baked[i]);
        } else {
            set_frame(node, mixed_frame(track.keys, frame));
        }
        if (!target_) return;  // a setter stopped the timeline
    }
}

Timeline* Timeline::clone() const {
    Timeline* copy = create(data_);
    if (!copy) return nullptr;
    copy->start_ = start_;
    copy->set_end(end_);
    copy->position_ = position_;
    copy->set_playing(playing_);
    copy->loop_ = loop_;
    copy->set_time_speed(speed_);
    return copy;
}

}  // namespace eng
