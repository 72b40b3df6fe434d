#pragma once
// A cleared tile's leaving as one action: it waits for its cell's effect, swells to a scale,
// shrinks to nothing (eased in, cubic) and leaves its parent. Frame by frame it does what the
// engine's Sequence of a DelayTime, a ScaleTo, an eased ScaleTo and a RemoveSelf does: each scale
// starts from the one the tile has when it begins, and the progress of every part is worked out
// with the same arithmetic and tolerance. A clear pass retires a tile so for nearly every plain
// tile it clears: one action in place of six, stepped every frame the tile is on its way out.

#include "engine/Node.h"
#include "play/PartsThenRemoval.h"

#include <cstddef>
#include <string>

class TileLeave : public PartsThenRemoval<TileLeave, 4> {
public:
    // Autoreleased, as the engine's actions.
    static TileLeave* create(float wait, float swell_time, float swell_scale, float shrink_time);

    TileLeave* clone() const override {
        return create(times_[kWait], times_[kSwell], swell_scale_, times_[kShrink]);
    }
    TileLeave* reverse() const override { return nullptr; }
    std::string type_name() const override { return "TileLeave"; }

private:
    friend class PartsThenRemoval<TileLeave, 4>;
    TileLeave() = default;
    enum Part : size_t { kWait, kSwell, kShrink, kRemove, kParts };
    static_assert(kParts == 4, "the walk's part count");

    // The wait does nothing; the two scales are ScaleTos.
    void start_part(size_t part) {
        if (part == kSwell || part == kShrink) start_scale();
    }
    void end_part(size_t part) {
        if (part != kWait) update_scale(part, 1);
    }
    static bool shows_under_way(size_t part) { return part != kWait; }
    void update_part(size_t part, float t) {
        if (shows_under_way(part)) update_scale(part, t);
    }
    // What a ScaleTo notes when it starts, and its update toward the part's end scale. Here in
    // the header, so that the walk's frames inline them: a call each cost about as much as the
    // work.
    void start_scale() {
        start_x_ = target_->scale_x();
        start_y_ = target_->scale_y();
    }
    void update_scale(size_t part, float t) {
        if (part == kShrink) {
            // The engine's cubic-in ease (ActionEase::ease), worked out here: it runs every
            // frame. A part's progress lies in [0, 1] (the walk's share is never below 0, nor
            // above 1 before the part's end, and its end update is 1), where the formula itself
            // gives the ease's edges, 0 (+0) and 1, and its edge tests are left out.
            const double x = t;
            t = static_cast<float>(x * x * x);
        }
        const float end = part == kSwell ? swell_scale_ : 0;
        if (t >= 1) {
            target_->setScale(end, end);
            return;
        }
        target_->setScale(start_x_ + (end - start_x_) * t, start_y_ + (end - start_y_) * t);
    }

    float swell_scale_ = 1;
    float start_x_ = 1;
    float start_y_ = 1;
};
