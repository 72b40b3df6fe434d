#include "engine/MotionStreak.h"

#include "engine/TextureCache.h"

#include <new>

namespace eng {
namespace {
// The key of a streak's clock, made once: asked twice as a streak enters the stage (as a string
// per call, the key is too long to stay off the heap).
const std::string& clock_key() {
    static const std::string key = "motion_streak.clock";
    return key;
}
}  // namespace

MotionStreak* MotionStreak::create(float fade, float min_segment, float stroke,
                                   const Color3B& color, const std::string& texture_file) {
    if (!TextureCache::add_image(texture_file)) return nullptr;
    auto* streak = new (std::nothrow) MotionStreak();
    if (streak && streak->init()) {
        streak->fade_ = fade;
        streak->min_segment_ = min_segment;
        streak->stroke_ = stroke;
        streak->texture_ = texture_file;
        streak->set_color(color);
        streak->autorelease();
        return streak;
    }
    delete streak;
    return nullptr;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    if (!scheduled(clock_key())) schedule([this](float dt) { tick(dt); }, 0, clock_key());
}

void MotionStreak::tick(float dt) {
    clock_ += dt;
    while (!points_.empty() && clock_ - points_.front().time > fade_) points_.pop_front();
    const Vec2 at = position();
    if (points_.empty() || points_.back().at.distance(at) >= min_segment_)
        points_.push_back(Point{at, clock_});
}

std::vector<Vec2> MotionStreak::points() const {
    std::vector<Vec2> out;
    for (const Point& p : points_) out.push_back(p.at);
    return out;
}

std::string MotionStreak::describe() const {
    return " texture=\"" + texture_ + "\"" + (additive_ ? " additive" : "");
}

}  // namespace eng
