#pragma once
// A text widget of a layout: a string in a TTF or system font. Nothing is drawn; the text keeps
// its string, font and settings, and a rough size (half the font size per character wide, the
// font size per line high) unless it has a fixed text area.

#include "engine/Color.h"
#include "engine/Widget.h"

namespace eng {

class Text : public Widget {
public:
    enum class Align { kLeft, kCenter, kRight };

    // A font ending in ".ttf" or ".otf" is a file (null in strict mode when it is missing);
    // any other font name is a system font.
    static Text* create(const std::string& text = "", const std::string& font = "",
                        float font_size = 24);
    bool init() override;

    const std::string& string() const { return text_; }
    void set_string(const std::string& text);
    const std::string& font_name() const { return font_; }
    void set_font_name(const std::string& font) { font_ = font; }
    float font_size() const { return font_size_; }
    void set_font_size(float size);
    const Color4B& text_color() const { return color_; }
    void set_text_color(const Color4B& color) { color_ = color; }
    Align horizontal_alignment() const { return align_; }
    void set_horizontal_alignment(Align align) { align_ = align; }
    // A fixed box for the text (0 x 0: as wide and high as the text).
    const Size& text_area_size() const { return area_; }
    void set_text_area_size(const Size& size);
    int outline_size() const { return outline_; }
    void enable_outline(const Color4B& color, int size) {
        outline_color_ = color;
        outline_ = size;
    }

    std::string type_name() const override { return "Text"; }
    std::string describe() const override;

    // Rough size of a text (Label::text_size): half the font size per character of the longest
    // line wide, the font size per line high.
    static Size text_size(const std::string& text, float font_size);

protected:
    Text() = default;

private:
    void fit();

    std::string text_;
    std::string font_;
    float font_size_ = 24;
    Color4B color_;
    Align align_ = Align::kCenter;
    Size area_;
    Color4B outline_color_;
    int outline_ = 0;
};

}  // namespace eng
