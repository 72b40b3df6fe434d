/*
 * Plays a list of frame names on a sprite by turning the action's progress into a frame index.
 * Creation fixes the duration from frames, delay and loops; starting remembers the sprite and its
 * current frame, updates switch frames, and stopping can put the remembered frame back. The name
 * list is shared between copies until one of them changes it.
 */
#include "engine/Animate.h"

#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace eng {

AnimationFrames::AnimationFrames(Names names)
    : names_(names.empty() ? nullptr : std::make_shared<Names>(std::move(names))) {}

AnimationFrames& AnimationFrames::operator=(Names names) {
    *this = AnimationFrames(std::move(names));
    return *this;
}

const AnimationFrames::Names& AnimationFrames::empty_names() {
    static const Names kEmpty;
    return kEmpty;
}

AnimationFrames::Names& AnimationFrames::own() {
    if (!names_)
        names_ = std::make_shared<Names>();
    else if (names_.use_count() > 1)
        names_ = std::make_shared<Names>(*names_);
    return *names_;
}

void AnimationFrames::push_back(std::string name) { own().push_back(std::move(name)); }

Animate* Animate::create(const Animation& animation) {
    auto* action = new (std::nothrow) Animate();
    if (!action) return nullptr;
    action->animation_ = animation;
    // With zero loops the slot count in update would be 0, and total - 1 would wrap around to a
    // huge index.
    if (action->animation_.loops == 0) action->animation_.loops = 1;
    action->initWithDuration(action->animation_.duration());
    action->autorelease();
    return action;
}

Animate* Animate::create(const std::vector<std::string>& frames, float delay_per_frame,
                         unsigned loops) {
    Animation animation;
    animation.frames = frames;
    animation.delay_per_frame = delay_per_frame;
    animation.loops = loops;
    return create(animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    original_frame_ = sprite_ ? sprite_->sprite_frame_name() : "";
    // No real index equals -1, so the first update sets a frame even when that is frame 0.
    current_ = -1;
}

void Animate::stop() {
    if (sprite_ && animation_.restore_original_frame && target_)
        sprite_->set_sprite_frame_name(original_frame_);
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!target_ || !sprite_ || animation_.frames.empty()) return;
    const size_t n = animation_.frames.size();
    const size_t total = n * animation_.loops;
    // Frame k shows from k delays on (within the engine's time tolerance).
    const double at = double(t) * duration() + kTimeTolerance;
    const double delay = animation_.delay_per_frame;
    // The last slot is the default, so t = 1 or a zero delay shows the final frame. With 3 frames,
    // 2 loops and 0.1 s each, t = 0.6 is 0.36 s, slot 3, which is frame 0 of the second round.
    size_t slot = total - 1;
    if (t < 1 && delay > 0) slot = std::min(total - 1, static_cast<size_t>(std::floor(at / delay)));
    const int index = static_cast<int>(slot % n);
    if (index != current_) {
        current_ = index;
        sprite_->set_sprite_frame_name(animation_.frames[slot % n]);
    }
}

Animate* Animate::clone() const { return create(animation_); }

Animate* Animate::reverse() const {
    Animation r = animation_;
    r.frames = AnimationFrames::Names(animation_.frames.names().rbegin(),
                                      animation_.frames.names().rend());
    return create(r);
}

}  // namespace eng
