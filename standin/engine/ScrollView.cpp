/*
 * Scrolls by moving one inner container, whose position is the whole scroll state. Drags pass
 * through scroll_by, which limits them to the direction and the bounds; jumps and timed scrolls
 * work out a target position, and a timed one is stepped by a scheduled callback. All of these end
 * in move_to, which places the container and tells the listener. The container exists only once
 * init has succeeded, and most methods use it unchecked.
 */
#include "engine/ScrollView.h"

#include "engine/FiniteTimeAction.h"
#include "engine/Touch.h"

#include <algorithm>
#include <new>

namespace eng {
namespace {
const char* const kAutoKey = "scroll_view.auto";
// An automatic scroll is scheduled as a callback with an end (not endless), so "run until idle"
// waits for it; it unschedules itself on arrival long before this count.
constexpr unsigned kAutoRuns = 1000000;
}  // namespace

ScrollView* ScrollView::create() {
    auto* view = new (std::nothrow) ScrollView();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ScrollView::init() {
    if (!Panel::init()) return false;
    container_ = Panel::create();
    if (!container_) return false;
    // Goes into the view's own child list; add_child would send it to child_holder, which is by
    // now the container itself.
    add_own_child(container_, 1);
    set_clipping_enabled(true);
    set_touch_enabled(true);
    return true;
}

Size ScrollView::inner_container_size() const { return container_->content_size(); }

void ScrollView::set_inner_container_size(const Size& size) {
    const Size view = content_size();
    const Size old = container_->content_size();
    const Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    const Vec2 p = container_->position();
    // Set before the clamp, which reads the new size through lowest(). In a view 100 high, content
    // growing from 300 to 500 at y = -200 moves to -200 + 300 - 500 = -400, so the top still
    // shows.
    container_->set_content_size(fitted);
    // Keep the content's top edge where it was in the view.
    move_to(clamp(Vec2(p.x, p.y + old.height - fitted.height)));
}

Vec2 ScrollView::inner_container_position() const { return container_->position(); }

void ScrollView::set_inner_container_position(const Vec2& position) { move_to(position); }

void ScrollView::set_content_size(const Size& size) {
    Panel::set_content_size(size);
    // Refits the container to the new view size. It grows when the view outgrows it but does not
    // shrink again with the view.
    if (container_) set_inner_container_size(container_->content_size());
}

// A view 200 high over content 500 high gives -300; content no larger than the view gives 0, which
// leaves that axis no room to move.
Vec2 ScrollView::lowest() const {
    const Size view = content_size();
    const Size inner = container_->content_size();
    return Vec2(std::min(0.0f, view.width - inner.width),
                std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clamp(const Vec2& p) const {
    const Vec2 low = lowest();
    return Vec2(std::min(0.0f, std::max(low.x, p.x)), std::min(0.0f, std::max(low.y, p.y)));
}

// Applies to drags and scroll_by only: jumps and timed scrolls do not pass through here, so they
// move the container whatever the direction is.
Vec2 ScrollView::along_direction(const Vec2& delta) const {
    switch (direction_) {
        case Direction::kVertical:
            return Vec2(0, delta.y);
        case Direction::kHorizontal:
            return Vec2(delta.x, 0);
        case Direction::kBoth:
            return delta;
        case Direction::kNone:
            break;
    }
    return Vec2();
}

void ScrollView::fire(EventType type) {
    if (!event_callback_) return;
    const EventCallback call = event_callback_;  // the listener may replace itself
    call(this, type);
}

void ScrollView::move_to(const Vec2& p) {
    const Vec2 old = container_->position();
    // Staying in place reports nothing, so an edge event comes on arrival and not again while the
    // container rests there.
    if (p == old) return;
    container_->set_position(p);
    fire(EventType::kContainerMoved);
    // Read after the listener has run, as it may have resized the content. The exact comparisons
    // below work because clamp returns these very bounds.
    const Vec2 low = lowest();
    if (p.y != old.y) {
        if (p.y == low.y) fire(EventType::kScrollToTop);
        if (p.y == 0) fire(EventType::kScrollToBottom);
    }
    if (p.x != old.x) {
        if (p.x == 0) fire(EventType::kScrollToLeft);
        if (p.x == low.x) fire(EventType::kScrollToRight);
    }
}

void ScrollView::scroll_by(const Vec2& delta) {
    // A listener may drop the last hold on the view, which is still needed for the move.
    // kScrolling is sent even when the clamp then leaves the container in place.
    Retained<ScrollView> keep(this);
    fire(EventType::kScrolling);
    move_to(clamp(container_->position() + along_direction(delta)));
}

// --- automatic moves -----------------------------------------------------------------------

Vec2 ScrollView::percent_position(float vertical, float horizontal, bool use_v, bool use_h) const {
    // The axes run opposite ways, since the top is at low.y but the left is at 0. With both lows
    // at -300, 25 percent gives y = -225 and x = -75. An axis not asked for keeps its current
    // position.
    const Vec2 low = lowest();
    Vec2 p = container_->position();
    const auto frac = [](float percent) { return std::min(100.0f, std::max(0.0f, percent)) / 100; };
    if (use_v) p.y = low.y * (1 - frac(vertical));
    if (use_h) p.x = low.x * frac(horizontal);
    return p;
}

void ScrollView::jump_to_top() { jump_to_percent_vertical(0); }
void ScrollView::jump_to_bottom() { jump_to_percent_vertical(100); }
void ScrollView::jump_to_left() { jump_to_percent_horizontal(0); }
void ScrollView::jump_to_right() { jump_to_percent_horizontal(100); }

void ScrollView::jump_to_percent_vertical(float percent) {
    // Otherwise the next step of a running scroll would overwrite the jump. The scroll stopped
    // here sends no kAutoScrollEnded.
    stop_auto_scroll();
    move_to(percent_position(percent, 0, true, false));
}

void ScrollView::jump_to_percent_horizontal(float percent) {
    stop_auto_scroll();
    move_to(percent_position(0, percent, false, true));
}

void ScrollView::scroll_to_top(float seconds) { scroll_to_percent_vertical(0, seconds); }
void ScrollView::scroll_to_bottom(float seconds) { scroll_to_percent_vertical(100, seconds); }

void ScrollView::scroll_to_percent_vertical(float percent, float seconds) {
    scroll_to_position(percent_position(percent, 0, true, false), seconds);
}

void ScrollView::scroll_to_percent_horizontal(float percent, float seconds) {
    scroll_to_position(percent_position(0, percent, false, true), seconds);
}

void ScrollView::scroll_to_position(const Vec2& position, float seconds) {
    stop_auto_scroll();
    auto_from_ = container_->position();
    auto_to_ = clamp(position);
    auto_time_ = std::max(0.0f, seconds);
    auto_elapsed_ = 0;
    auto_scrolling_ = true;
    if (auto_time_ <= 0) {
        // Arrives within this call: the elapsed time already meets a duration of 0, so auto_step
        // takes its done branch and never divides by it.
        auto_step(0);
        return;
    }
    schedule([this](float dt) { auto_step(dt); }, 0, kAutoRuns, 0, kAutoKey);
}

void ScrollView::auto_step(float dt) {
    Retained<ScrollView> keep(this);
    auto_elapsed_ += dt;
    const bool done = auto_elapsed_ + FiniteTimeAction::kTimeTolerance >= auto_time_;
    const double t = done ? 1 : auto_elapsed_ / auto_time_;
    fire(EventType::kScrolling);
    // Each step is computed from the fixed start, so rounding does not build up: 0 to -300 over 2
    // seconds is at -75 after 0.5. Arrival uses the exact target, which lets the edge events
    // match.
    move_to(done ? auto_to_
                 : Vec2(static_cast<float>(auto_from_.x + (auto_to_.x - auto_from_.x) * t),
                        static_cast<float>(auto_from_.y + (auto_to_.y - auto_from_.y) * t)));
    if (!done || !auto_scrolling_) return;
    // Comes before the event, so that a listener can start another scroll from kAutoScrollEnded
    // without having it stopped here.
    stop_auto_scroll();
    fire(EventType::kAutoScrollEnded);
}

void ScrollView::stop_auto_scroll() {
    auto_scrolling_ = false;
    unschedule(kAutoKey);
}

// --- touches -------------------------------------------------------------------------------

bool ScrollView::on_touch_began(Touch* touch) {
    stop_auto_scroll();
    return Panel::on_touch_began(touch);
}

void ScrollView::on_touch_moved(Touch* touch) {
    // A touch on the view itself scrolls from its first move, with no threshold to pass.
    scroll_by(touch->delta());
    Panel::on_touch_moved(touch);
}

void ScrollView::on_touch_ended(Touch* touch) { Panel::on_touch_ended(touch); }

void ScrollView::on_touch_cancelled(Touch* touch) { Panel::on_touch_cancelled(touch); }

void ScrollView::intercept_touch(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::kBegan:
            stop_auto_scroll();
            dragging_ = false;
            drag_start_ = touch->location();
            break;
        case TouchEventType::kMoved:
            if (!dragging_) {
                // Measured from where the touch went down, so slow drags add up, and only along
                // the direction: in a vertical view a move of (20, 5) counts as 5 and stays with
                // the widget, while (20, 8) is taken over. With kNone the length is 0, so the
                // widget keeps its touch.
                if (along_direction(touch->location() - drag_start_).length() <= kDragThreshold)
                    break;
                dragging_ = true;
                if (sender) sender->cancel_touch();
                // The content catches up with the finger from where the touch went down.
                scroll_by(touch->location() - drag_start_);
                // This move is already part of the distance from drag_start_; falling through to
                // the delta below would count it twice.
                break;
            }
            scroll_by(touch->delta());
            break;
        case TouchEventType::kEnded:
        case TouchEventType::kCanceled:
            dragging_ = false;
            break;
    }
}

// --- children ------------------------------------------------------------------------------

Node* ScrollView::child_by_name(const std::string& name) const {
    return container_->child_by_name(name);
}

std::string ScrollView::describe() const {
    // Indexed by the enum's value, so the order must match Direction.
    static const char* kDirections[] = {"none", "vertical", "horizontal", "both"};
    std::string out = Widget::describe();
    out += std::string(" ") + kDirections[static_cast<int>(direction_)];
    out +=
        " inner=" + to_text(container_->content_size()) + " at " + to_text(container_->position());
    if (!scroll_bar_) out += " no-bar";
    return out;
}

}  // namespace eng
