#pragma once
// A push button of a layout: three pictures (normal, pressed while the finger is on it, and
// disabled), an optional title, and a click listener that runs when a touch that went down on
// the button is released inside it. It takes touches from the start and swallows them; a
// disabled button takes none (the touch goes to whatever lies below) and shows its disabled
// picture.

#include "engine/Color.h"
#include "engine/Widget.h"

namespace eng {

class Button : public Widget {
public:
    static Button* create();
    // Null when a picture is missing in strict mode. Empty names leave a state without a picture
    // of its own (the normal one stands in).
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", PictureType type = PictureType::kFrame);
    bool init() override;

    // Each false when the picture is missing in strict mode (the old one stays). The normal
    // picture gives the button its size.
    bool load_textures(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, PictureType type = PictureType::kFrame);
    bool load_texture_normal(const Picture& picture);
    bool load_texture_pressed(const Picture& picture);
    bool load_texture_disabled(const Picture& picture);
    const Picture& normal_picture() const { return normal_; }
    const Picture& pressed_picture() const { return pressed_; }
    const Picture& disabled_picture() const { return disabled_; }
    // The picture the button shows now.
    const Picture& shown_picture() const;

    const std::string& title_text() const { return title_; }
    void set_title_text(const std::string& text) { title_ = text; }
    const std::string& title_font() const { return title_font_; }
    void set_title_font(const std::string& font) { title_font_ = font; }
    float title_font_size() const { return title_size_; }
    void set_title_font_size(float size) { title_size_ = size; }
    const Color3B& title_color() const { return title_color_; }
    void set_title_color(const Color3B& color) { title_color_ = color; }

    // The small zoom of a pressed button (kept, not animated).
    bool pressed_action_enabled() const { return pressed_action_; }
    void set_pressed_action_enabled(bool on) { pressed_action_ = on; }
    float zoom_scale() const { return zoom_scale_; }
    void set_zoom_scale(float scale) { zoom_scale_ = scale; }

    std::string type_name() const override { return "Button"; }
    std::string describe() const override;

protected:
    Button() = default;

private:
    Picture normal_;
    Picture pressed_;
    Picture disabled_;
    std::string title_;
    std::string title_font_;
    float title_size_ = 0;
    Color3B title_color_;
    bool pressed_action_ = false;
    float zoom_scale_ = 0.1f;
};

}  // namespace eng
