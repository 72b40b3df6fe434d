#pragma once
// A text input of a layout: the typed string, a placeholder shown while it is empty, an optional
// length limit and password mode. A tap attaches the keyboard (recorded, nothing shows); tests
// type with insert_text and delete_backward, which report to the listener as the keyboard would.

#include "engine/Widget.h"

#include <functional>

namespace eng {

class TextField : public Widget {
public:
    enum class EventType { kAttach, kDetach, kInsertText, kDeleteBackward };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static TextField* create(const std::string& placeholder = "", const std::string& font = "",
                             float font_size = 24);
    bool init() override;

    const std::string& string() const { return text_; }
    // Sets the text as typed (cut to the length limit when there is one).
    void set_string(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void set_placeholder(const std::string& text) { placeholder_ = text; }
    const std::string& font_name() const { return font_; }
    float font_size() const { return font_size_; }
    // 0: no limit. Counted in characters (UTF-8).
    int max_length() const { return max_length_; }
    void set_max_length(int length);
    bool password() const { return password_; }
    void set_password(bool on) { password_ = on; }

    bool attached() const { return attached_; }
    void attach_with_ime();
    void detach_with_ime();
    // What the keyboard would do: adds text at the end (within the limit) / removes the last
    // character; each reports to the listener.
    void insert_text(const std::string& text);
    void delete_backward();

    void add_event_listener(EventCallback callback) { event_callback_ = std::move(callback); }

    std::string type_name() const override { return "TextField"; }
    std::string describe() const override;

protected:
    TextField() = default;
    void on_clicked() override { attach_with_ime(); }

private:
    void fire(EventType type);
    void fit();

    std::string text_;
    std::string placeholder_;
    std::string font_;
    float font_size_ = 24;
    int max_length_ = 0;
    bool password_ = false;
    bool attached_ = false;
    EventCallback event_callback_;
};

}  // namespace eng
