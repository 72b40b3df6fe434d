#include "engine/Label.h"

#include "engine/AssetPolicy.h"
#include "engine/FileUtils.h"

#include <algorithm>
#include <new>

namespace eng {
namespace {

size_t utf8_length(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

size_t longest_line(const std::string& text) {
    size_t best = 0, start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        best = std::max(best, utf8_length(text.substr(start, end - start)));
        start = end + 1;
    }
    return best;
}

}  // namespace

Label* Label::make(Kind kind, const std::string& font, const std::string& text, float size,
                   bool font_is_file) {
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
    if (dimensions_.width > 0 && dimensions_.height > 0) {
        set_content_size(dimensions_);
        return;
    }
    const size_t lines = static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1;
    const size_t longest = longest_line(text_);
    const bool cells = kind_ == Kind::kCharMap;
    const float cell_width = cells ? static_cast<float>(item_width_) : font_size_ * 0.5f;
    const float line_height = cells ? static_cast<float>(item_height_) : font_size_;
    const float gaps = longest > 1 ? (longest - 1) * kerning_ : 0;
    set_content_size(Size(std::max(0.0f, longest * cell_width + gaps), lines * line_height));
}

std::string Label::describe() const {
    static const char* kKinds[] = {"bmfont", "ttf", "system", "charmap"};
    return std::string(" ") + kKinds[static_cast<int>(kind_)] + " text=\"" + text_ + "\"";
}

}  // namespace eng
