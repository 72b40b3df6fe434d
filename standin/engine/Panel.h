#pragma once
// A panel of a layout: a rectangle that groups widgets, with an optional background (a colour
// or a picture), optional clipping of what lies inside it, and touches off unless switched on.
// A panel with touch on claims and swallows the touches that go down on it and reports them as
// widget touch events; a modal panel claims every touch, wherever it goes down, so nothing below
// it hears any (a dialog's backdrop).

#include "engine/Color.h"
#include "engine/Widget.h"

namespace eng {

class Panel : public Widget {
public:
    enum class BackgroundColorType { kNone, kSolid, kGradient };

    static Panel* create();
    bool init() override;

    BackgroundColorType background_color_type() const { return background_type_; }
    void set_background_color_type(BackgroundColorType type) { background_type_ = type; }
    const Color3B& background_color() const { return background_color_; }
    void set_background_color(const Color3B& color) { background_color_ = color; }
    uint8_t background_color_opacity() const { return background_opacity_; }
    void set_background_color_opacity(uint8_t opacity) { background_opacity_ = opacity; }
    const Picture& background_image() const { return background_image_; }
    // False when the picture is missing in strict mode (nothing changes then).
    bool set_background_image(const Picture& picture);

    bool clipping_enabled() const { return clipping_; }
    void set_clipping_enabled(bool on) { clipping_ = on; }
    bool modal() const { return modal_; }
    // A modal panel takes every touch (touch switches on with it).
    void set_modal(bool on);

    bool hit_test(const Vec2& world) const override;
    std::string type_name() const override { return "Panel"; }
    std::string describe() const override;

protected:
    Panel() = default;
    bool is_clipping() const override { return clipping_; }

private:
    BackgroundColorType background_type_ = BackgroundColorType::kNone;
    Color3B background_color_;
    uint8_t background_opacity_ = 255;
    Picture background_image_;
    bool clipping_ = false;
    bool modal_ = false;
};

}  // namespace eng
