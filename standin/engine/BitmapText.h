#pragma once
// A bitmap-font text widget of a layout (numbers, scores): a string and the font file it is
// drawn with. Nothing is drawn; the rough size is that of a 24-point text.

#include "engine/Widget.h"

namespace eng {

class BitmapText : public Widget {
public:
    // Null in strict mode when the font file is missing; an empty font name is allowed.
    static BitmapText* create(const std::string& text = "", const std::string& font_file = "");
    bool init() override;

    const std::string& string() const { return text_; }
    void set_string(const std::string& text);
    const std::string& font_file() const { return font_; }
    // False (the old font stays) when the file is missing in strict mode.
    bool set_font_file(const std::string& font_file);

    std::string type_name() const override { return "BitmapText"; }
    std::string describe() const override;

    static constexpr float kFontSize = 24;

protected:
    BitmapText() = default;

private:
    std::string text_;
    std::string font_;
};

}  // namespace eng
