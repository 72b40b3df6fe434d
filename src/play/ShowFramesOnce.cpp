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
    // The parts' durations as their own intervals keep them, summed as the Sequence sums them.
    action->wait_ = std::max(0.0f, wait);
    action->frames_time_ = std::max(0.0f, action->animation_.duration());
    const double frames_start = action->wait_;
    action->starts_[kWait] = 0;
    action->starts_[kShow] = frames_start;
    action->starts_[kFrames] = frames_start;
    action->starts_[kRemove] = frames_start + action->frames_time_;
    action->durations_[kWait] = action->wait_;
    action->durations_[kFrames] = action->frames_time_;
    action->initWithDuration(static_cast<float>(action->starts_[kRemove]));
    action->autorelease();
    return action;
}

void ShowFramesOnce::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    current_started_ = false;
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
    const double at = double(t) * frames_time_ + kTimeTolerance;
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

// The Sequence's walk: a part that ends in this frame gets its last update and its stop, and the
// next one starts at the same moment.
void ShowFramesOnce::update(float t) {
    if (target_ == nullptr) return;
    const double now = double(t) * duration();
    while (current_ < kParts) {
        if (target_ == nullptr) return;  // stopped by one of its parts
        const size_t part = current_;
        if (!current_started_) {
            current_started_ = true;
            start_part(part);
        }
        const double d = durations_[part];
        if (t >= 1 || now + kTimeTolerance >= starts_[part] + d) {
            current_ = part + 1;
            current_started_ = false;
            if (part == kRemove) {
                // The last part: the removal stops this action and may drop it.
                eng::Retained<ShowFramesOnce> keep(this);
                target_->remove_from_parent(true);
                return;
            }
            end_part(part);
            continue;
        }
        // Only the wait and the frames take time; the wait shows nothing.
        if (part == kFrames)
            update_frames(static_cast<float>(std::max(0.0, (now - starts_[part]) / d)));
        return;
    }
}
