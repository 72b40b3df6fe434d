#pragma once
// A radial or bar progress over a sprite's picture: shows a percentage (0 to 100, clamped) of
// the sprite. Nothing is drawn; the timer keeps its sprite (retained, not a child), its kind and
// its percentage. The progress action drives it.

#include "engine/Node.h"
#include "engine/ProgressTarget.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { kRadial, kBar };

    // Null for a null sprite. The timer takes the sprite's size.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    Sprite* sprite() const { return sprite_; }
    Type type() const { return type_; }
    void set_type(Type type) { type_ = type; }
    bool reverse_direction() const { return reverse_; }
    void set_reverse_direction(bool on) { reverse_ = on; }
    // Where a radial progress turns around / a bar grows from (fractions of the size).
    const Vec2& midpoint() const { return midpoint_; }
    void set_midpoint(const Vec2& p) { midpoint_ = p; }
    // Which axes a bar grows along (1: grows, 0: full).
    const Vec2& bar_change_rate() const { return bar_rate_; }
    void set_bar_change_rate(const Vec2& rate) { bar_rate_ = rate; }

    float percentage() const override { return percent_; }
    void set_percentage(float percent) override;

    std::string type_name() const override { return "ProgressTimer"; }
    std::string describe() const override;

protected:
    ProgressTimer() = default;

private:
    Sprite* sprite_ = nullptr;  // retained
    Type type_ = Type::kRadial;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 bar_rate_{1, 1};
    float percent_ = 0;
};

}  // namespace eng
