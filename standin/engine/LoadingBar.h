#pragma once
// A loading bar of a layout: a picture filled from one side up to a percentage, 0 to 100
// (values outside are clamped). The progress action can drive it.

#include "engine/ProgressTarget.h"
#include "engine/Widget.h"

namespace eng {

class LoadingBar : public Widget, public ProgressTarget {
public:
    enum class Direction { kLeft, kRight };  // the side the fill starts from

    // Null when the picture is missing in strict mode; an empty picture is allowed.
    static LoadingBar* create(const Picture& picture = Picture(), float percent = 0);
    bool init() override;

    float percent() const { return percent_; }
    void set_percent(float percent);
    Direction direction() const { return direction_; }
    void set_direction(Direction d) { direction_ = d; }
    const Picture& picture() const { return picture_; }
    // False (the old picture stays) when it is missing in strict mode; the picture sizes the bar.
    bool load_texture(const Picture& picture);

    float percentage() const override { return percent_; }
    void set_percentage(float percent) override { set_percent(percent); }

    std::string type_name() const override { return "LoadingBar"; }
    std::string describe() const override;

protected:
    LoadingBar() = default;

private:
    float percent_ = 0;
    Direction direction_ = Direction::kLeft;
    Picture picture_;
};

}  // namespace eng
