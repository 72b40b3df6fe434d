#pragma once
// A hidden sprite's one-off frame animation as one action: it waits, shows the sprite, plays the
// frames once and takes the sprite away. Frame by frame it does what the engine's Sequence of a
// DelayTime, a Show, an Animate and a RemoveSelf does (the same progress arithmetic and
// tolerance, so every change comes in the same frame). A clear pass plays one for nearly every
// tile it empties, each stepped for some twenty-five frames: one action in place of five.

#include "engine/Animate.h"
#include "play/PartsThenRemoval.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Sprite;
struct SpriteFrame;
}  // namespace eng

class ShowFramesOnce : public PartsThenRemoval<ShowFramesOnce, 4> {
public:
    // Autoreleased, as the engine's actions.
    static ShowFramesOnce* create(float wait, const eng::Animation& animation);

    void stop() override;
    ShowFramesOnce* clone() const override { return create(times_[kWait], animation_); }
    ShowFramesOnce* reverse() const override { return nullptr; }
    std::string type_name() const override { return "ShowFramesOnce"; }

private:
    friend class PartsThenRemoval<ShowFramesOnce, 4>;
    ShowFramesOnce() = default;
    // The Sequence's parts in their order; the show and the removal take no time.
    enum Part : size_t { kWait, kShow, kFrames, kRemove, kParts };
    static_assert(kParts == 4, "the walk's part count");

    void start_part(size_t part);
    void end_part(size_t part);
    // Only the frames show anything while under way.
    static bool shows_under_way(size_t part) { return part == kFrames; }
    void update_part(size_t part, float t) {
        if (shows_under_way(part)) update_frames(t);
    }
    void update_frames(float t);
    void show_frame(size_t index);

    // The frames of one list of names as the frame cache held them at its stamp, shared by the
    // actions that play that list: a clear pass plays the same few lists on most tiles it
    // empties, and each frame change looked its frame up by name. Looked up again once the
    // cache's stamp moves on (a frame added, replaced or removed).
    struct Frames {
        eng::AnimationFrames names;  // keeps the list, so no other list takes its place
        std::vector<const eng::SpriteFrame*> frames;
        uint64_t stamp = 0;
        bool looked_up = false;
    };
    static std::shared_ptr<Frames> frames_of(const eng::AnimationFrames& names);

    eng::Animation animation_;
    std::shared_ptr<Frames> frames_;
    // The Animate's state while its part runs.
    eng::Sprite* sprite_ = nullptr;
    std::string original_frame_;
    int shown_ = -1;
    size_t frame_count_ = 0;  // the frames of one loop; none without a sprite
    size_t last_slot_ = 0;    // the last frame's slot over all the loops
    double delay_ = 0;        // the delay per frame
};
