#pragma once
// Frame animation: shows a list of sprite frames on a sprite, one after the other, a fixed delay
// each. On a node that is not a sprite it does nothing.

#include "engine/ActionInterval.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Sprite;

// The frame names of an animation. Copies share one list: an Animate holds a copy of its
// animation, and the game makes one for nearly every tile it clears, so copying the names each
// time cost more than the rest of the action. A change to a shared list first copies it, so it
// never reaches the copies made before (the engine runs on one thread).
class AnimationFrames {
public:
    using Names = std::vector<std::string>;

    AnimationFrames() = default;
    AnimationFrames(Names names);  // NOLINT: a list of names stands for the frames
    AnimationFrames(std::initializer_list<std::string> names) : AnimationFrames(Names(names)) {}
    AnimationFrames& operator=(Names names);

    const Names& names() const { return names_ ? *names_ : empty_names(); }
    operator const Names&() const { return names(); }  // NOLINT: read like the list it is
    size_t size() const { return names_ ? names_->size() : 0; }
    bool empty() const { return size() == 0; }
    const std::string& operator[](size_t i) const { return (*names_)[i]; }
    Names::const_iterator begin() const { return names().begin(); }
    Names::const_iterator end() const { return names().end(); }

    void push_back(std::string name);
    void clear() { names_.reset(); }

    friend bool operator==(const AnimationFrames& a, const AnimationFrames& b) {
        return a.names() == b.names();
    }
    friend bool operator!=(const AnimationFrames& a, const AnimationFrames& b) { return !(a == b); }

private:
    static const Names& empty_names();
    // The list, made this copy's own first when another copy shares it.
    Names& own();

    std::shared_ptr<Names> names_;
};

// The frames of an animation, the time per frame and how many rounds it plays.
struct Animation {
    AnimationFrames frames;
    float delay_per_frame = 0.1f;
    unsigned loops = 1;
    // Show the sprite's frame from before the animation again when it ends.
    bool restore_original_frame = false;

    float duration() const { return delay_per_frame * frames.size() * loops; }
};

class Animate : public ActionInterval {
public:
    static Animate* create(const Animation& animation);
    static Animate* create(const std::vector<std::string>& frames, float delay_per_frame,
                           unsigned loops = 1);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    std::string type_name() const override { return "Animate"; }

    const Animation& animation() const { return animation_; }
    // Index of the frame shown last (-1 before the first).
    int current_frame() const { return current_; }

private:
    Animation animation_;
    Sprite* sprite_ = nullptr;
    std::string original_frame_;
    int current_ = -1;
};

}  // namespace eng
