/*
 * Keeps a text widget's content size in step with its string, font size and fixed area: each
 * setter here stores its value and then calls fit, which picks between the area and the measured
 * text.
 */
#include "engine/Text.h"

#include "engine/AssetPolicy.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"

#include <new>

namespace eng {
namespace {

bool ends_with(const std::string& s, const std::string& tail) {
    // The length test comes first because the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

Text* Text::create(const std::string& text, const std::string& font, float font_size) {
    const bool file = ends_with(font, ".ttf") || ends_with(font, ".otf");
    if (file && !FileUtils::exists(font) && !AssetPolicy::allow_missing(font)) return nullptr;
    auto* label = new (std::nothrow) Text();
    if (label && label->init()) {
        label->font_ = font;
        label->font_size_ = font_size > 0 ? font_size : 24;
        // Set after font_size_, so the fit inside measures with the size asked for.
        label->set_string(text);
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Text::init() {
    if (!Widget::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    fit();
    return true;
}

void Text::set_string(const std::string& text) {
    text_ = text;
    fit();
}

void Text::set_font_size(float size) {
    if (size > 0) font_size_ = size;
    fit();
}

void Text::set_text_area_size(const Size& size) {
    area_ = size;
    fit();
}

void Text::fit() {
    // Both sides must be positive: an area of 200 x 0 still takes the size of the text.
    if (area_.width > 0 && area_.height > 0) {
        set_content_size(area_);
        return;
    }
    set_content_size(text_size(text_, font_size_));
}

Size Text::text_size(const std::string& text, float font_size) {
    return Label::text_size(text, font_size * 0.5f, font_size);
}

std::string Text::describe() const { return Widget::describe() + " text=\"" + text_ + "\""; }

}  // namespace eng
