#include "play/ShowFramesOnce.h"

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <new>

ShowFramesOnce* ShowFramesOnce::create(float wait, const eng::Animation& animation) {
    auto* action = new (std::nothrow) ShowFramesOnce();
    if (action == nullptr) return nullptr;
    action->animation_ = animation;
    if (action->animation_.loops == 0) action->animation_.loops = 1;
    // The frames take the Animate's duration; the show and the removal take no time.
    action->set_part_times({wait, 0, action->animation_.duration(), 0});
    action->autorelease();
    return action;
}

void ShowFramesOnce::stop() {
    // A stop while the frames play is the Animate's stop.
    if (current_ == kFrames && current_started_) {
        ++current_;
        current_started_ = false;
        if (sprite_ != nullptr && animation_.restore_original_frame && target_ != nullptr)
            sprite_->set_sprite_frame_name(original_frame_);
        sprite_ = nullptr;
    }
    ActionInterval::stop();
}

void ShowFramesOnce::start_part(size_t part) {
    if (part != kFrames) return;
    sprite_ = dynamic_cast<eng::Sprite*>(target_);
    if (animation_.restore_original_frame && sprite_ != nullptr)
        original_frame_ = sprite_->sprite_frame_name();
    shown_ = -1;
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
            break;
        default:
            break;
    }
}

// The Animate's update: frame k shows from k delays on (within the tolerance).
void ShowFramesOnce::update_frames(float t) {
    if (target_ == nullptr || sprite_ == nullptr || animation_.frames.empty()) return;
    const size_t n = animation_.frames.size();
    const size_t total = n * animation_.loops;
    const double at = double(t) * times_[kFrames] + kTimeTolerance;
    const double delay = animation_.delay_per_frame;
    size_t slot = total - 1;
    // at / delay is above 0 here, where the cast rounds down as the Animate's floor does.
    if (t < 1 && delay > 0) slot = std::min(total - 1, static_cast<size_t>(at / delay));
    const int index = static_cast<int>(slot % n);
    if (index != shown_) {
        shown_ = index;
        sprite_->set_sprite_frame_name(animation_.frames[slot % n]);
    }
}
