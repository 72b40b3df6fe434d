#pragma once
// A scroll view: a clipping panel that shows part of a larger inner container and moves it when
// the finger drags (along its direction) or when asked to. There is no inertia and no bounce:
// the container follows the finger and stops at its edges (it never leaves the view's
// rectangle uncovered). A touch that goes down on a widget inside the container is the widget's
// until the finger has moved more than kDragThreshold points; then the scroll view takes it over
// and the widget's touch ends as cancelled.
//
// Children added to a scroll view go into its inner container. Positions inside the container
// are from its lower-left corner; the container's position is its lower-left corner in the
// view: y = 0 shows the bottom of the content, y = view height - content height shows its top.

#include "engine/Panel.h"

#include <functional>

namespace eng {

class ScrollView : public Panel {
public:
    enum class Direction { kNone, kVertical, kHorizontal, kBoth };
    // What its listener hears. kScrolling (4) comes with every drag step and every step of an
    // automatic scroll, kContainerMoved whenever the container's position changed,
    // kAutoScrollEnded when an automatic scroll arrives; the edge events when a drag or scroll
    // brings an edge of the content into view.
    enum class EventType {
        kScrollToTop = 0,
        kScrollToBottom = 1,
        kScrollToLeft = 2,
        kScrollToRight = 3,
        kScrolling = 4,
        kContainerMoved = 5,
        kAutoScrollEnded = 6,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kDragThreshold = 7;

    static ScrollView* create();
    bool init() override;

    Direction direction() const { return direction_; }
    void set_direction(Direction d) { direction_ = d; }

    // The inner container (a panel of the view).
    Panel* inner_container() const { return container_; }
    Size inner_container_size() const;
    // At least the view's own size on each axis; the top edge of the content stays where it was
    // in the view, then the container is kept inside its bounds.
    void set_inner_container_size(const Size& size);
    Vec2 inner_container_position() const;
    // Places the container as given (no bounds), reporting kContainerMoved when it moved.
    void set_inner_container_position(const Vec2& position);

    // Instant moves and automatic scrolls over `seconds` (linear; 0 or less moves at once and
    // still reports the end). Percentages: vertical 0 shows the top, 100 the bottom; horizontal 0
    // the left, 100 the right.
    void jump_to_top();
    void jump_to_bottom();
    void jump_to_left();
    void jump_to_right();
    void jump_to_percent_vertical(float percent);
    void jump_to_percent_horizontal(float percent);
    void scroll_to_top(float seconds);
    void scroll_to_bottom(float seconds);
    void scroll_to_percent_vertical(float percent, float seconds);
    void scroll_to_percent_horizontal(float percent, float seconds);
    void scroll_to_position(const Vec2& position, float seconds);
    bool auto_scrolling() const { return auto_scrolling_; }
    void stop_auto_scroll();

    // Moves the container by a delta along the direction, kept inside its bounds, with the
    // events a drag step gives.
    void scroll_by(const Vec2& delta);

    void add_event_listener(EventCallback callback) { event_callback_ = std::move(callback); }

    bool scroll_bar_enabled() const { return scroll_bar_; }
    void set_scroll_bar_enabled(bool on) { scroll_bar_ = on; }
    bool bounce_enabled() const { return bounce_; }
    void set_bounce_enabled(bool on) { bounce_ = on; }
    bool inertia_scroll_enabled() const { return inertia_; }
    void set_inertia_scroll_enabled(bool on) { inertia_ = on; }

    // A direct child of the inner container by name (the view's own child list holds only the
    // container; add_child and remove_all_children go to the container).
    Node* child_by_name(const std::string& name) const;

    void set_content_size(const Size& size) override;
    std::string type_name() const override { return "ScrollView"; }
    std::string describe() const override;

protected:
    ScrollView() = default;
    bool on_touch_began(Touch* touch) override;
    void on_touch_moved(Touch* touch) override;
    void on_touch_ended(Touch* touch) override;
    void on_touch_cancelled(Touch* touch) override;
    void intercept_touch(TouchEventType type, Widget* sender, Touch* touch) override;
    bool takes_child_touches() const override { return true; }
    Node* child_holder() override { return container_ ? container_ : this; }

private:
    Vec2 lowest() const;  // the container's smallest position on each axis (0 at most)
    Vec2 clamp(const Vec2& p) const;
    Vec2 along_direction(const Vec2& delta) const;
    Vec2 percent_position(float vertical, float horizontal, bool use_v, bool use_h) const;
    // Moves to p; reports kContainerMoved (and edges reached) when it moved.
    void move_to(const Vec2& p);
    void fire(EventType type);
    void auto_step(float dt);

    Panel* container_ = nullptr;  // a child of the view
    Direction direction_ = Direction::kVertical;
    EventCallback event_callback_;
    bool scroll_bar_ = true;
    bool bounce_ = false;
    bool inertia_ = false;

    bool dragging_ = false;  // a child's touch went past the threshold
    Vec2 drag_start_;
    bool auto_scrolling_ = false;
    Vec2 auto_from_;
    Vec2 auto_to_;
    double auto_time_ = 0;
    double auto_elapsed_ = 0;
};

}  // namespace eng
