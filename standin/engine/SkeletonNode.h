#pragma once
// A skeleton animation on screen. Nothing is drawn: the node keeps its skin and, per track, the
// animation playing, how long it has played and the animations queued after it; its clock runs
// while it is on stage. A queued animation starts when the one before it has played its length
// plus the queued one's delay; queued behind the animation playing now, it starts after that
// one's round in progress (a loop) or its end, or at once when that is past (plus the delay). Names
// the data does not know are refused and recorded (unknown_names), so a test can see what the
// assets lack.
//
// The data is shared without ownership: a node made from data only points at it, and the data
// must outlive the node (the game keeps it for the whole run).

#include "engine/Node.h"

#include <deque>
#include <functional>
#include <limits>
#include <map>

namespace eng {

class SkeletonData;

class SkeletonNode : public Node {
public:
    using Listener = std::function<void(int track, const std::string& animation)>;

    // From shared data (not owned); null for null data.
    static SkeletonNode* create_with_data(const SkeletonData* data);
    // From files, through the engine's shared data (SkeletonData::shared); null in strict mode
    // when they are missing.
    static SkeletonNode* create_with_file(const std::string& json_file,
                                          const std::string& atlas_file, float scale = 1);
    bool init() override;

    const SkeletonData* data() const { return data_; }

    // False (and recorded) for a skin the data does not have; the old skin stays.
    bool set_skin(const std::string& skin);
    const std::string& skin() const { return skin_; }

    // Plays an animation on a track now, dropping what was queued there; false (and recorded)
    // for an unknown name, the track unchanged.
    bool set_animation(int track, const std::string& name, bool loop);
    // Queues an animation after the last one of the track (on an empty track it starts after
    // the delay); false (and recorded) for an unknown name.
    bool add_animation(int track, const std::string& name, bool loop, float delay = 0);
    void clear_track(int track);
    void clear_tracks();

    // The animation playing on a track ("" when none), whether it loops, the seconds it has
    // played, and the names queued after it.
    std::string current_animation(int track = 0) const;
    bool current_loop(int track = 0) const;
    double track_time(int track = 0) const;
    std::vector<std::string> queued_animations(int track = 0) const;
    // True when the track's animation has played its length at least once.
    bool complete(int track = 0) const;

    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }

    // Called when an animation starts / finishes a round (each loop round, or the single play).
    void set_start_listener(Listener listener) { start_listener_ = std::move(listener); }
    void set_complete_listener(Listener listener) { complete_listener_ = std::move(listener); }

    // Skins and animations asked for that the data does not have, in order.
    const std::vector<std::string>& unknown_names() const { return unknown_; }

    void onEnter() override;
    std::string type_name() const override { return "Skeleton"; }
    std::string describe() const override;

protected:
    SkeletonNode() = default;

private:
    struct Entry {
        std::string name;
        bool loop = false;
        float delay = 0;
        float length = 0;
        double start_after = -1;  // time on the previous one's clock; -1: its length + delay
    };
    struct Track {
        bool playing = false;  // `current` is set
        Entry current;
        double time = 0;
        int rounds = 0;  // rounds completed by `current`
        std::deque<Entry> queue;
        unsigned generation = 0;
        // While time + the tolerance stays below this, a tick only moves the time on: no round
        // completes and nothing queued starts (-inf when not playing, so a tick never takes
        // that for granted). Worked out from the settings above by quiet_below_of, again
        // whenever they change: a skeleton's tick then tests one bound, not the rules.
        double quiet_below = -std::numeric_limits<double>::infinity();
    };

    bool known(const std::string& name, bool skin);
    void tick(float dt);
    // Every track in turn (tick's general case, kept apart so the usual step stays short).
    void tick_tracks(float dt);
    void advance(int track, double dt);
    static double next_start(const Track& t, double length);
    static double quiet_below_of(const Track& t);
    static void settle(Track& t) { t.quiet_below = quiet_below_of(t); }
    void start(Track& t, const Entry& e, double time);
    void arm();
    void notify(const Listener& listener, int track, const std::string& name);

    const SkeletonData* data_ = nullptr;
    std::string skin_;
    std::map<int, Track> tracks_;
    float time_scale_ = 1;
    Listener start_listener_;
    Listener complete_listener_;
    std::vector<std::string> unknown_;
};

}  // namespace eng
