#pragma once
// The timeline of a layout: an action run on the layout's node that plays its frames at 60 per
// second, from a start frame to an end frame, once or looped, and sets the key-framed settings
// of the named nodes under it as it goes (linear between keys; visibility steps). A callback at
// the last frame runs once when a play-once reaches its end frame and at every wrap of a loop.
// A finished or paused timeline stays on its node, on its frame, and can be played again.
//
// Load it with LayoutLoader::create_timeline(path) and run it on the node of the same layout:
//     node->run_action(timeline); timeline->play(0, false);

#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// One key frame of a named node: the settings it has at that frame (only those given).
struct TimelineKey {
    int frame = 0;
    bool has_position = false;
    Vec2 position;
    bool has_scale = false;
    Vec2 scale{1, 1};
    bool has_rotation = false;
    float rotation = 0;
    bool has_opacity = false;
    float opacity = 255;
    bool has_visible = false;
    bool visible = true;
};

// The settings one track gives its node at one frame.
struct TimelineFrame {
    Vec2 position;
    Vec2 scale{1, 1};
    float rotation = 0;
    uint8_t opacity = 255;
    bool visible = true;
    // Bit per setting given, in the order they are applied: position, scale, rotation, opacity,
    // visibility (a setting before its first key is not given).
    uint8_t given = 0;
};

// What a layout file says of its timeline.
struct TimelineData {
    std::string path;
    int last_frame = 0;  // frames run 0..last_frame
    // Key frames by node name, each list sorted by frame.
    std::map<std::string, std::vector<TimelineKey>> tracks;

    // Every track's settings at every frame 0..last_frame, frame after frame and within a frame
    // in the tracks' order, as bake() works them out from the keys; empty when not baked. A
    // looping movie applies its tracks every tick for as long as it plays: reading its frames
    // ready made spares it the mixing, once for all the movies of the layout.
    std::vector<TimelineFrame> baked;
    // The settings (TimelineFrame::given) every baked frame gives, when the data has one track
    // and all its frames give the same ones; kVariedSettings otherwise. A playing movie of one
    // track then goes straight to the setters of those settings, with no test per frame.
    static constexpr int kVariedSettings = -1;
    int one_track_given = kVariedSettings;
    // Layouts with more frames times tracks than this are mixed as they play.
    static constexpr size_t kMostBakedFrames = size_t(1) << 15;
    // Bakes the frames from the tracks (call it once the tracks are complete; the data is not
    // changed afterwards). Too long a layout is left unbaked.
    void bake();
    // The tracks' settings at a frame, or null when not baked.
    const TimelineFrame* baked_at(int frame) const {
        if (baked.empty() || frame < 0 || frame > last_frame) return nullptr;
        return baked.data() + size_t(frame) * tracks.size();
    }
};

class Timeline : public Action {
public:
    static constexpr double kFramesPerSecond = 60;

    // Autoreleased; null data counts as an empty timeline (last frame 0).
    static Timeline* create(std::shared_ptr<const TimelineData> data);

    // Plays from a frame to the last frame / from a frame to an end frame (-1 or past the last
    // frame: the last frame), once or looped. A start past the end starts at the end.
    void play(int start_frame, bool loop);
    void play(int start_frame, int end_frame, bool loop);
    // The journal's line for a play: "<path> play <start>-<end> loop" (or "once").
    static std::string play_line(const std::string& path, int start, int end, bool loop);
    // Stops on a frame (its settings applied).
    void pause_at(int frame);
    // Stops / goes on where it is.
    void pause();
    void resume();

    // Runs at the last frame: once for a play-once, at every wrap of a loop. Null removes it.
    void set_last_frame_callback(std::function<void()> callback) {
        last_frame_callback_ = std::move(callback);
    }
    void clear_last_frame_callback() { last_frame_callback_ = nullptr; }

    int current_frame() const;
    int start_frame() const { return start_; }
    int end_frame() const { return end_; }
    // The layout's last frame (its length).
    int last_frame() const { return data_->last_frame; }
    bool playing() const { return playing_; }
    bool looping() const { return loop_; }
    const std::string& path() const { return data_->path; }
    // Frames per tick multiplier (1: 60 frames per second).
    float time_speed() const { return speed_; }
    void set_time_speed(float speed) {
        speed_ = speed < 0 ? 0 : speed;
        frames_per_unit_ = kFramesPerSecond * speed_;
    }

    // --- action hooks ---------------------------------------------------------------------
    void startWithTarget(Node* target) override;
    void stop() override;
    // Final, and inline: looping movies (a level's door pulses, its glows) play by the dozen
    // every tick of a waiting board, and the action walk reaches this step without a virtual
    // call (Action::steps_as_timeline).
    void step(float dt) final { advance(dt > 0 ? double(dt) : 0.0); }
    // The step with a frame time already clamped at 0 (max(0, dt), no less than +0, also for a
    // NaN: the walk clamps it once a tick).
    inline void advance(double dt);
    // The usual step of a playing movie of one baked track: between its ends, its tracks
    // current. The frame's setter is the last thing it calls, and nothing of the timeline or
    // its target is read after it, so the walk takes it without holding either (the setters
    // are the appearance hooks of the track's node, which set values and remove nothing). True
    // when it stepped so (or a timeline not playing, whose step does nothing); false, with
    // nothing changed, when the step takes the other ways: then advance makes it, held.
    inline bool advance_between_ends(double dt);
    void update(float) override {}
    // Nothing to wait for while it is paused, finished or looping.
    bool is_endless() const override { return loop_ || !playing_; }
    // A copy of the data and the play state (not the callback).
    Timeline* clone() const override;
    Timeline* reverse() const override { return nullptr; }
    std::string type_name() const override { return "Timeline"; }

private:
    // A frame position this close below a whole frame counts as that frame (ticks of 1/60 s in
    // floats add up to a hair less or more than whole frames).
    static constexpr double kFrameTolerance = 1e-3;

    explicit Timeline(std::shared_ptr<const TimelineData> data);
    void apply();
    // Every change of playing_ goes here: a timeline that does not play steps for nothing,
    // so it rests (the manager passes it by).
    void set_end(int frame) {
        end_ = frame;
        end_at_ = frame;
    }
    void set_playing(bool on) {
        playing_ = on;
        resting_ = !on;
        play_target_ = on ? target_ : nullptr;
    }
    // apply's usual case, a baked single track (false when it does not hold), and the rest.
    bool apply_one_track();
    void apply_all();
    // The tracks in turn (apply's general case).
    void apply_tracks(int frame, const TimelineFrame* baked);
    // At or past the end frame: stops there, or wraps a loop; then the last-frame callbacks.
    void reach_end();
    void fire_last_frame();
    struct TrackState;
    // Each track's node (null when none has its name) and keys, in the tracks' order.
    std::vector<TrackState>& tracks();
    static constexpr size_t kTracksSearchedInTurn = 8;
    void find_track_nodes(Node* node, size_t& missing);
    void find_below(Node* node, size_t& missing);
    // Gives the node to the track of its name when that track has none yet.
    void claim_track(Node* node, size_t& missing);
    // The tracks' nodes still stand for the target's subtree (asked before every track).
    bool tracks_current() const;

    std::shared_ptr<const TimelineData> data_;
    int start_ = 0;
    int end_ = 0;
    double end_at_ = 0;    // end_ as a double, for the test of every tick (set with end_)
    double position_ = 0;  // in frames
    bool playing_ = false;
    // The target while playing, else null, so that the step of every playing timeline asks
    // both with one test: kept with them (set_playing, startWithTarget, stop).
    Node* play_target_ = nullptr;
    bool loop_ = false;
    float speed_ = 1;
    // Frames a second of tick adds: kFramesPerSecond * speed_, kept with the speed. A float
    // times 60 is exact in a double, and 60 times a float too, so a tick's dt * this rounds
    // once, to what dt * 60 * speed gives: the same positions, one multiply a tick.
    double frames_per_unit_ = kFramesPerSecond;
    unsigned generation_ = 0;  // counts play / pause calls, so a callback that replays stops a wrap
    std::function<void()> last_frame_callback_;
    // A playing timeline applies every tick: its tracks' nodes are looked up by name once and
    // kept while the target's subtree keeps its stamp (no node added, removed or renamed).
    // Stamps count from 1: 0 stands for none looked up under the target yet.
    std::vector<TrackState> tracks_;
    uint64_t track_stamp_ = 0;
    // The same stamp when the data has one baked track (one_track_frames_), else 0: the step
    // of such a timeline asks both with one comparison.
    uint64_t one_track_stamp_ = 0;
    // The baked frames of the data's one track (null for more tracks or none baked): the data
    // never changes, so this is fixed with it.
    const TimelineFrame* one_track_frames_ = nullptr;
    // That one track's node, as tracks() last found it (null when none has its name): read
    // only while the tracks are current, when it is tracks_.front().node.
    Node* one_track_node_ = nullptr;
    // Gives a node the settings of a baked frame of the one track.
    using FrameSetter = void (*)(Node*, const TimelineFrame&);
    // The setter of the data's frames, fixed with the data: straight to the setters of the
    // settings all its frames give, or one that tests each frame's.
    FrameSetter one_track_setter_ = nullptr;
    // What the step calls while the tracks are current: that setter, or one that sets nothing
    // when the track has no node (so the step tests neither).
    FrameSetter one_track_set_ = nullptr;
    int last_frame_ = 0;  // the data's, read without reaching the data every tick
};

inline bool Timeline::advance_between_ends(double dt) {
    Node* const target = play_target_;  // null unless playing on a target
    if (!target) return true;
    // advance's own sums, kept aside until the step surely goes this way.
    const double position = position_ + dt * frames_per_unit_;
    const double at = position + kFrameTolerance;
    if (!(at < end_at_) || target->tree_stamp() != one_track_stamp_) return false;
    position_ = position;
    one_track_set_(one_track_node_, one_track_frames_[static_cast<long>(at)]);
    return true;
}

inline void Timeline::advance(double dt) {
    // Not playing, it rests (resting_), and the manager does not even call.
    Node* const target = play_target_;  // null unless playing on a target
    if (!target) return;
    position_ += dt * frames_per_unit_;
    const double at = position_ + kFrameTolerance;
    if (!(at < end_at_)) {
        reach_end();
        return;
    }
    // As current_frame(): positions are never below 0 (they start at 0 or above and a tick
    // adds no less than 0), where a cast rounds down. A frame below the end frame, itself at
    // most the last frame, lies within the baked frames. (Cast to a pointer's width at once:
    // the index then needs no widening.)
    const long frame = static_cast<long>(at);
    if (target->tree_stamp() == one_track_stamp_) {  // one baked track, tracks current
        // Its node's setter (or one that sets nothing, with no node), chosen with the tracks.
        one_track_set_(one_track_node_, one_track_frames_[frame]);
        return;
    }
    apply_all();  // apply, target known
}

}  // namespace eng
