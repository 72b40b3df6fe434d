/*
 * Keeps a text with its font and settings and estimates its content size by counting characters.
 * The creators share make, which checks a font file and builds the label. Setters that affect the
 * size store their value and then call fit_size, which takes the fixed box or asks text_size; a
 * new setting that changes the size has to do the same.
 */
#include "engine/Label.h"

#include "engine/AssetPolicy.h"
#include "engine/FileUtils.h"

#include <algorithm>
#include <new>

namespace eng {
namespace {

// Characters (UTF-8 lead bytes) in text[from, to).
size_t utf8_length(const std::string& text, size_t from, size_t to) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    size_t n = 0;
    for (size_t i = from; i < to; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

Label* Label::make(Kind kind, const std::string& font, const std::string& text, float size,
                   bool font_is_file) {
    // A system font's name is not looked up as a file, and the policy is asked only once the file
    // is found missing.
    if (font_is_file && !FileUtils::exists(font) && !AssetPolicy::allow_missing(font))
        return nullptr;
    auto* label = new (std::nothrow) Label();
    if (label && label->init_label(kind, font, text, size)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::create_with_bmfont(const std::string& font_file, const std::string& text) {
    // No size is passed for a bitmap font, so 24 serves the estimate: 12 wide per character, 24
    // high.
    return make(Kind::kBitmapFont, font_file, text, 24, true);
}

Label* Label::create_with_ttf(const std::string& text, const std::string& font_file,
                              float font_size) {
    return make(Kind::kTTF, font_file, text, font_size, true);
}

Label* Label::create_with_system_font(const std::string& text, const std::string& font,
                                      float font_size) {
    return make(Kind::kSystemFont, font, text, font_size, false);
}

Label* Label::create_with_char_map(const std::string& picture, int item_width, int item_height,
                                   int start_char) {
    Label* label = make(Kind::kCharMap, picture, "", 24, true);
    if (label) {
        // make has already fitted the label with a 0 x 0 cell, so it must be fitted again once the
        // cell is known. Negative cell sizes become 0.
        label->item_width_ = std::max(0, item_width);
        label->item_height_ = std::max(0, item_height);
        label->start_char_ = start_char;
        label->fit_size();
    }
    return label;
}

bool Label::init_label(Kind kind, const std::string& font, const std::string& text, float size) {
    if (!Node::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    kind_ = kind;
    font_ = font;
    text_ = text;
    // A size of zero or less falls back to 24 here, whereas set_font_size keeps the former size.
    font_size_ = size > 0 ? size : 24;
    fit_size();
    return true;
}

void Label::set_string(const std::string& text) {
    text_ = text;
    fit_size();
}

void Label::set_font_size(float size) {
    if (size > 0) font_size_ = size;
    fit_size();
}

void Label::set_dimensions(const Size& box) {
    dimensions_ = box;
    fit_size();
}

void Label::set_additional_kerning(float kerning) {
    kerning_ = kerning;
    fit_size();
}

void Label::fit_size() {
    // Both sides must be positive: a box with only a width set is ignored and the text is measured
    // instead.
    if (dimensions_.width > 0 && dimensions_.height > 0) {
        set_content_size(dimensions_);
        return;
    }
    if (kind_ == Kind::kCharMap) {
        set_content_size(text_size(text_, static_cast<float>(item_width_),
                                   static_cast<float>(item_height_), kerning_));
    } else {
        set_content_size(text_size(text_, font_size_ * 0.5f, font_size_, kerning_));
    }
}

Size Label::text_size(const std::string& text, float char_width, float line_height, float kerning) {
    size_t longest = 0, lines = 0, start = 0;
    while (true) {
        // Each pass measures one line. Empty text still counts as one line, and a final line break
        // adds an empty one: "ab\n" is 2 lines high.
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        longest = std::max(longest, utf8_length(text, start, end));
        ++lines;
        if (end == text.size()) break;
        start = end + 1;
    }
    // The test also keeps the unsigned longest - 1 from wrapping when there are no characters.
    // Four characters 12 wide with kerning -2 give 48 - 6 = 42; a strongly negative kerning stops
    // at width 0.
    const float gaps = longest > 1 ? (longest - 1) * kerning : 0;
    return Size(std::max(0.0f, longest * char_width + gaps), lines * line_height);
}

std::string Label::describe() const {
    // Indexed by the value of Kind, so the order must match the enum.
    static const char* kKinds[] = {"bmfont", "ttf", "system", "charmap"};
    return std::string(" ") + kKinds[static_cast<int>(kind_)] + " text=\"" + text_ + "\"";
}

}  // namespace eng
