/*
 * Keeps a typed UTF-8 string within an optional character limit and sizes the widget to it. Each
 * change to the text ends in fit(), which measures the placeholder while the text is empty.
 * Typing, erasing, attaching and detaching call fire() last, so the listener sees the new state;
 * set_string changes the text without an event.
 */
#include "engine/TextField.h"

#include "engine/Text.h"

#include <algorithm>
#include <new>

namespace eng {
namespace {

bool starts_char(unsigned char c) { return (c & 0xC0) != 0x80; }

size_t char_count(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (starts_char(c)) ++n;
    return n;
}

// The first `count` characters of s.
std::string cut(const std::string& s, size_t count) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (starts_char(static_cast<unsigned char>(s[i]))) {
            // Stops at the first byte of the character after the last one kept, so none is split:
            // "éa" (3 bytes) with a count of 1 is cut at byte 2.
            if (n == count) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

}  // namespace

TextField* TextField::create(const std::string& placeholder, const std::string& font,
                             float font_size) {
    auto* field = new (std::nothrow) TextField();
    if (field && field->init()) {
        field->placeholder_ = placeholder;
        field->font_ = font;
        field->font_size_ = font_size > 0 ? font_size : 24;
        // init() measured before these values were set, so the size is worked out again.
        field->fit();
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

bool TextField::init() {
    if (!Widget::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    set_touch_enabled(true);
    fit();
    return true;
}

void TextField::set_string(const std::string& text) {
    text_ = max_length_ > 0 ? cut(text, static_cast<size_t>(max_length_)) : text;
    fit();
}

void TextField::set_max_length(int length) {
    max_length_ = std::max(0, length);
    set_string(text_);
}

void TextField::attach_with_ime() {
    if (attached_) return;
    attached_ = true;
    fire(EventType::kAttach);
}

void TextField::detach_with_ime() {
    if (!attached_) return;
    attached_ = false;
    fire(EventType::kDetach);
}

void TextField::insert_text(const std::string& text) {
    std::string added = text;
    if (max_length_ > 0) {
        const size_t have = char_count(text_);
        // The subtraction is unsigned and would wrap if the text were over the limit. With a limit
        // of 5 and 3 characters held, 2 more fit.
        const size_t room = have >= static_cast<size_t>(max_length_) ? 0 : max_length_ - have;
        added = cut(added, room);
    }
    if (added.empty()) return;
    text_ += added;
    fit();
    fire(EventType::kInsertText);
}

void TextField::delete_backward() {
    if (text_.empty()) return;
    size_t i = text_.size() - 1;
    while (i > 0 && !starts_char(static_cast<unsigned char>(text_[i]))) --i;
    // i is now the last character's first byte, so all its bytes go together.
    text_.erase(i);
    fit();
    fire(EventType::kDeleteBackward);
}

void TextField::fire(EventType type) {
    if (!event_callback_) return;
    // A copy is called, so a listener that replaces the callback does not destroy the function
    // still running.
    const EventCallback call = event_callback_;
    call(this, type);
}

void TextField::fit() {
    set_content_size(Text::text_size(text_.empty() ? placeholder_ : text_, font_size_));
}

std::string TextField::describe() const {
    std::string out = Widget::describe() + " text=\"" +
                      (password_ ? std::string(char_count(text_), '*') : text_) + "\"";
    if (text_.empty() && !placeholder_.empty()) out += " placeholder=\"" + placeholder_ + "\"";
    return out;
}

}  // namespace eng
