#pragma once
// The base of the layout widgets (buttons, texts, bars, panels, scroll views, image views): a node
// that can take touches. A widget with touch on listens at scene-graph priority, so the widget
// drawn on top hears first; it claims a touch that goes down on it while it is enabled and shown
// (and inside every clipping panel above it), swallows it unless told otherwise, and reports
// began / moved / ended / cancelled to its touch listeners. A touch released inside it counts as
// a click; one released outside ends as cancelled. A widget inside a scroll view hands its touch
// to the scroll view too, which takes it over (cancelling the widget's) once the finger drags.

#include "engine/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class EventListenerTouchOneByOne;
class Touch;

// A picture a widget shows: a sprite frame of a loaded atlas, or an image file.
enum class PictureType { kFrame, kFile };

struct Picture {
    std::string name;  // "" for none
    PictureType type = PictureType::kFrame;

    Picture() = default;
    Picture(std::string n, PictureType t = PictureType::kFrame) : name(std::move(n)), type(t) {}
    bool empty() const { return name.empty(); }
    bool operator==(const Picture& o) const { return name == o.name && type == o.type; }
};

class Widget : public Node {
public:
    enum class TouchEventType { kBegan = 0, kMoved = 1, kEnded = 2, kCanceled = 3 };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    // --- switches -------------------------------------------------------------------------
    bool enabled() const { return enabled_; }
    virtual void set_enabled(bool on) { enabled_ = on; }
    bool touch_enabled() const { return touch_enabled_; }
    void set_touch_enabled(bool on);
    bool swallow_touches() const { return swallow_; }
    void set_swallow_touches(bool on);
    // A dimmed widget (not bright) looks greyed out; it takes touches as before.
    bool bright() const { return bright_; }
    void set_bright(bool on) { bright_ = on; }
    // Whether a touch of this widget is also handed to the scroll view above it.
    bool propagate_touch_events() const { return propagate_; }
    void set_propagate_touch_events(bool on) { propagate_ = on; }
    // True while a touch that went down on the widget is inside it.
    bool highlighted() const { return highlighted_; }
    virtual void set_highlighted(bool on) { highlighted_ = on; }

    // --- listeners ------------------------------------------------------------------------
    // Replace the listener (one of each kind); a null function removes it.
    void add_touch_event_listener(TouchCallback callback) { touch_callback_ = std::move(callback); }
    void add_click_event_listener(ClickCallback callback) { click_callback_ = std::move(callback); }

    // --- touches --------------------------------------------------------------------------
    // True when the world point lies on the widget's content rectangle.
    virtual bool hit_test(const Vec2& world) const;
    // True when no clipping panel above the widget cuts the point away.
    bool inside_clipping_parents(const Vec2& world) const;
    // Could a player's touch reach it now: on stage, enabled, touch on and shown.
    bool can_take_touch() const;
    // Where the current or last touch went down, was last moved to, and ended (world points).
    Vec2 touch_began_position() const { return began_at_; }
    Vec2 touch_moved_position() const { return moved_at_; }
    Vec2 touch_ended_position() const { return ended_at_; }
    // Ends the widget's current touch as cancelled (a scroll view taking the touch over).
    void cancel_touch();
    // Clicks so far (touches released inside while enabled), for tests and the host.
    unsigned click_count() const { return clicks_; }

    void onEnter() override;
    std::string type_name() const override { return "Widget"; }
    std::string describe() const override;

protected:
    Widget() = default;

    // Puts a picture in one of the widget's picture slots and (when `sizes`) gives the widget the
    // picture's size. The picture is looked up as a frame in the frame cache or a file through
    // the texture cache; false, the slot unchanged, only when it is missing in strict mode. In
    // lenient mode a missing picture is noted and sizes as 0 x 0, like an empty one.
    bool load_picture(Picture& slot, const Picture& picture, bool sizes);

    // Touch hooks; an override calls the base (which reports to the listeners).
    virtual bool on_touch_began(Touch* touch);
    virtual void on_touch_moved(Touch* touch);
    virtual void on_touch_ended(Touch* touch);
    virtual void on_touch_cancelled(Touch* touch);
    // A scroll view above a widget hears the widget's touch through this hook.
    virtual void intercept_touch(TouchEventType type, Widget* sender, Touch* touch);
    // What a click does besides calling the click listener (none here).
    virtual void on_clicked() {}

    void report(TouchEventType type);
    // The nearest scroll view above (widgets hand their touches to it).
    Widget* touch_parent() const;
    // A widget that cuts its content to its rectangle (a clipping panel): touches outside it do
    // not reach the widgets inside.
    virtual bool is_clipping() const { return false; }
    // A widget that hears the touches of the widgets inside it (a scroll view).
    virtual bool takes_child_touches() const { return false; }

private:
    void listen();
    void propagate(TouchEventType type, Touch* touch);

    bool enabled_ = true;
    bool touch_enabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool claimed_ = false;   // the widget's listener holds a touch
    bool touching_ = false;  // ... and the widget itself still follows it
    unsigned clicks_ = 0;
    Vec2 began_at_;
    Vec2 moved_at_;
    Vec2 ended_at_;
    TouchCallback touch_callback_;
    ClickCallback click_callback_;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};

}  // namespace eng
