#include "play/ShowFramesOnce.h"

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

#include <algorithm>
#include <new>

ShowFramesOnce* ShowFramesOnce::create(float wait, const eng::Animation& animation) {
    auto* action = new (std::nothrow) ShowFramesOnce();
    if (action == nullptr) return nullptr;
    action->animation_ = animation;
    if (action->animation_.loops == 0) action->animation_.loops = 1;
    action->frames_ = frames_of(action->animation_.frames);
    // The frames take the Animate's duration; the show and the removal take no time.
    action->set_part_times({wait, 0, action->animation_.duration(), 0});
    action->autorelease();
    return action;
}

void ShowFramesOnce::stop() {
    // A stop while the frames play is the Animate's stop.
    if (current_ == kFrames && current_started_) {
        ++current_;
        leave_current();
        if (sprite_ != nullptr && animation_.restore_original_frame && target_ != nullptr)
            sprite_->set_sprite_frame_name(original_frame_);
        sprite_ = nullptr;
        frame_count_ = 0;
    }
    PartsThenRemoval::stop();
}

void ShowFramesOnce::start_part(size_t part) {
    if (part != kFrames) return;
    sprite_ = dynamic_cast<eng::Sprite*>(target_);
    if (animation_.restore_original_frame && sprite_ != nullptr)
        original_frame_ = sprite_->sprite_frame_name();
    shown_ = -1;
    // What every frame of the part reckons with, noted once: no frames to show without a sprite.
    frame_count_ = sprite_ != nullptr ? animation_.frames.size() : 0;
    last_slot_ = frame_count_ * animation_.loops - 1;
    delay_ = animation_.delay_per_frame;
}

void ShowFramesOnce::end_part(size_t part) {
    switch (part) {
        case kShow:
            target_->set_visible(true);
            break;
        case kFrames:
            update_frames(1);
            if (sprite_ != nullptr && animation_.restore_original_frame && target_ != nullptr)
                sprite_->set_sprite_frame_name(original_frame_);
            sprite_ = nullptr;
            frame_count_ = 0;
            break;
        default:
            break;
    }
}

// The Animate's update: frame k shows from k delays on (within the tolerance).
void ShowFramesOnce::update_frames(float t) {
    // Both callers have a target: the walk tests for it, and a frame is stepped without the
    // walk only while its part is under way on a target.
    if (frame_count_ == 0) return;
    const size_t n = frame_count_;
    const double at = double(t) * times_[kFrames] + kTimeTolerance;
    size_t slot = last_slot_;
    // at / delay is above 0 here, where the cast rounds down as the Animate's floor does.
    if (t < 1 && delay_ > 0) slot = std::min(last_slot_, static_cast<size_t>(at / delay_));
    const int index = static_cast<int>(slot % n);
    if (index != shown_) {
        shown_ = index;
        show_frame(slot % n);
    }
}

// What set_sprite_frame_name shows, without the look-up by name while the cache is unchanged; a
// frame the cache lacks goes by name (the sprite notes it missing).
void ShowFramesOnce::show_frame(size_t index) {
    Frames& shared = *frames_;
    const uint64_t stamp = eng::SpriteFrameCache::stamp();
    if (!shared.looked_up || shared.stamp != stamp) {
        shared.frames.clear();
        for (const std::string& name : shared.names)
            shared.frames.push_back(eng::SpriteFrameCache::get(name));
        shared.stamp = stamp;
        shared.looked_up = true;
    }
    if (const eng::SpriteFrame* frame = shared.frames[index])
        sprite_->set_sprite_frame(*frame);
    else
        sprite_->set_sprite_frame_name(animation_.frames[index]);
}

std::shared_ptr<ShowFramesOnce::Frames> ShowFramesOnce::frames_of(
    const eng::AnimationFrames& names) {
    // The lists in play lately, the latest last; an action keeps its own list's entry.
    constexpr size_t kKept = 16;
    static std::vector<std::shared_ptr<Frames>> kept;
    for (const std::shared_ptr<Frames>& f : kept)
        if (&f->names.names() == &names.names()) return f;
    auto fresh = std::make_shared<Frames>();
    fresh->names = names;
    if (kept.size() == kKept) kept.erase(kept.begin());
    kept.push_back(fresh);
    return fresh;
}
