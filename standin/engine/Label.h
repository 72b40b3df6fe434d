#pragma once
// A text on screen: bitmap-font, TTF or system-font text. Nothing is drawn; the label keeps its
// string, font and settings, and a rough content size (half the font size per character wide,
// the font size high) so layouts and hit tests have something to work with.

#include "engine/Node.h"

namespace eng {

class Label : public Node {
public:
    enum class Kind { kBitmapFont, kTTF, kSystemFont, kCharMap };
    enum class Align { kLeft, kCenter, kRight };

    // Null in strict mode when the font file is missing; otherwise noted as missing.
    static Label* create_with_bmfont(const std::string& font_file, const std::string& text);
    static Label* create_with_ttf(const std::string& text, const std::string& font_file,
                                  float font_size);
    static Label* create_with_system_font(const std::string& text, const std::string& font,
                                          float font_size);
    // Digits and the like cut from a picture in cells of a fixed size, the first cell showing
    // `start_char`. Each character is one cell wide; null in strict mode when the picture is
    // missing.
    static Label* create_with_char_map(const std::string& picture, int cell_width,
                                       int cell_height, char start_char);

    // Of a character-map label: its cell size and first character.
    Size char_map_cell() const { return cell_; }
    char char_map_start() const { return start_char_; }
    // Extra space between characters (any kind; character maps size by it).
    float additional_kerning() const { return kerning_; }
    void set_additional_kerning(float kerning);

    const std::string& string() const { return text_; }
    virtual void set_string(const std::string& text);
    Kind kind() const { return kind_; }
    const std::string& font() const { return font_; }
    float font_size() const { return font_size_; }
    void set_font_size(float size);

    const Color4B& text_color() const { return text_color_; }
    void set_text_color(const Color4B& color) { text_color_ = color; }
    Align alignment() const { return align_; }
    void set_alignment(Align align) { align_ = align; }
    // A fixed box for the text (0 x 0: as wide and high as the text).
    const Size& dimensions() const { return dimensions_; }
    void set_dimensions(const Size& box);
    void enable_outline(const Color4B& color, int size) {
        outline_color_ = color;
        outline_size_ = size;
    }
    int outline_size() const { return outline_size_; }

    std::string type_name() const override { return "Label"; }
    std::string describe() const override;

protected:
    Label() = default;
    bool init_label(Kind kind, const std::string& font, const std::string& text, float size);

private:
    static Label* make(Kind kind, const std::string& font, const std::string& text, float size,
                       bool font_is_file);
    void fit_size();

    Kind kind_ = Kind::kSystemFont;
    std::string font_;
    std::string text_;
    float font_size_ = 24;
    Color4B text_color_;
    Align align_ = Align::kCenter;
    Size dimensions_;
    Color4B outline_color_;
    int outline_size_ = 0;
    Size cell_;
    char start_char_ = '0';
    float kerning_ = 0;
};

}  // namespace eng
