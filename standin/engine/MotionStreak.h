#pragma once
// A trail behind a moving node: a strip of a texture that fades over a time. Nothing is drawn;
// the streak keeps its settings and, while on stage, the points it would draw (its position at
// each frame where it moved at least the minimum segment, those older than the fade time
// dropped).

#include "engine/Color.h"
#include "engine/Node.h"

#include <deque>

namespace eng {

class MotionStreak : public Node {
public:
    // Null in strict mode when the texture picture is missing (noted otherwise).
    static MotionStreak* create(float fade, float min_segment, float stroke, const Color3B& color,
                                const std::string& texture_file);

    float fade() const { return fade_; }
    float min_segment() const { return min_segment_; }
    float stroke() const { return stroke_; }
    const std::string& texture_file() const { return texture_; }
    bool blend_additive() const { return additive_; }
    void set_blend_additive(bool on) { additive_ = on; }
    bool fast_mode() const { return fast_; }
    void set_fast_mode(bool on) { fast_ = on; }
    // Drops the points so far.
    void reset() { points_.clear(); }
    // The points of the strip, oldest first (in the parent's space).
    std::vector<Vec2> points() const;

    void onEnter() override;
    std::string type_name() const override { return "MotionStreak"; }
    std::string describe() const override;

protected:
    MotionStreak() = default;

private:
    struct Point {
        Vec2 at;
        double time;
    };
    void tick(float dt);

    float fade_ = 0;
    float min_segment_ = 0;
    float stroke_ = 0;
    std::string texture_;
    bool additive_ = false;
    bool fast_ = false;
    double clock_ = 0;
    std::deque<Point> points_;
};

}  // namespace eng
