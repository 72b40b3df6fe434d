#pragma once
// A text on screen: bitmap-font, TTF, system-font or character-map text. Nothing is drawn; the
// label keeps its string, font and settings, and a rough content size (half the font size per
// character wide, the font size high; a character map's cell per character) so layouts and hit
// tests have something to work with. Extra kerning widens each gap between two characters.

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
    // Characters cut from one picture in cells of item_width x item_height, the first cell
    // showing start_char (number pictures: digits from "0"). Null in strict mode when the
    // picture is missing; otherwise noted as missing. The text starts empty.
    static Label* create_with_char_map(const std::string& picture, int item_width, int item_height,
                                       int start_char);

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
    // Points added between two neighbouring characters (may be negative).
    float additional_kerning() const { return kerning_; }
    void set_additional_kerning(float kerning);
    // A character map's cell and first character (0 for other kinds).
    int item_width() const { return item_width_; }
    int item_height() const { return item_height_; }
    int start_char() const { return start_char_; }

    std::string type_name() const override { return "Label"; }
    std::string describe() const override;

    // The rough size every text of the stand-in gets: `char_width` per character (UTF-8) of the
    // longest line and `kerning` per gap between two of them wide, `line_height` per line high.
    static Size text_size(const std::string& text, float char_width, float line_height,
                          float kerning = 0);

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
    float kerning_ = 0;
    int item_width_ = 0;
    int item_height_ = 0;
    int start_char_ = 0;
};

}  // namespace eng
