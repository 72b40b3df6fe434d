/*
 * A text widget that stores its string and font name and takes its size from a fixed font size,
 * whatever the font file.
 */
#include "engine/BitmapText.h"

#include "engine/AssetPolicy.h"
#include "engine/FileUtils.h"
#include "engine/Text.h"

#include <new>

namespace eng {

BitmapText* BitmapText::create(const std::string& text, const std::string& font_file) {
    auto* label = new (std::nothrow) BitmapText();
    if (label && label->init() && label->set_font_file(font_file)) {
        label->set_string(text);
        label->autorelease();
        return label;
    }
    // Reached when allocation, init or the font fails; deleting null does nothing.
    delete label;
    return nullptr;
}

bool BitmapText::init() {
    if (!Widget::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    set_string("");
    return true;
}

void BitmapText::set_string(const std::string& text) {
    text_ = text;
    set_content_size(Text::text_size(text, kFontSize));
}

bool BitmapText::set_font_file(const std::string& font_file) {
    // The order matters: allow_missing notes the name, so it must run just for a named file that
    // does not exist.
    if (!font_file.empty() && !FileUtils::exists(font_file) &&
        !AssetPolicy::allow_missing(font_file))
        return false;
    font_ = font_file;
    return true;
}

std::string BitmapText::describe() const { return Widget::describe() + " text=\"" + text_ + "\""; }

}  // namespace eng
