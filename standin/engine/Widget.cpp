/*
 * Turns the touches of one finger into highlighting, touch reports and clicks on a node. A
 * listener registered with the event dispatcher claims a touch that goes down on the widget and
 * passes its later events to the on_touch_ methods, which report to the widget's callback and
 * propagate to the nearest ancestor that takes child touches. Two flags carry the state: claimed_
 * says the finger belongs to this widget until it lifts or is cancelled, touching_ that the widget
 * still acts on it. After cancel_touch() only claimed_ is left, and the events go to the ancestor
 * alone.
 */
#include "engine/Widget.h"

#include "engine/AssetPolicy.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"

#include <new>

namespace eng {
namespace {
EventDispatcher& events() { return *Director::instance()->event_dispatcher(); }

// The picture's size; false only when it is missing in strict mode.
bool find_picture(const Picture& picture, Size& size) {
    // Zeroed first, so an empty picture, or a missing frame that the policy allows, succeeds with
    // a size of 0 x 0.
    size = Size();
    if (picture.empty()) return true;
    if (picture.type == PictureType::kFrame) {
        const SpriteFrame* frame = SpriteFrameCache::get(picture.name);
        if (!frame) return AssetPolicy::allow_missing(picture.name);
        size = frame->original_size;
        return true;
    }
    // The texture cache decides on a missing file itself (a placeholder of 0 x 0 when lenient).
    const Texture* texture = TextureCache::add_image(picture.name);
    if (!texture) return false;
    size = texture->pixel_size();
    return true;
}

}  // namespace

Widget* Widget::create() {
    auto* widget = new (std::nothrow) Widget();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

Widget::~Widget() {
    // The listener's functions hold a bare pointer to this widget, so it has to leave the
    // dispatcher before the widget is gone. The release matches the retain in listen().
    if (!listener_) return;
    if (listener_->registered()) events().remove_listener(listener_);
    listener_->release();
}

bool Widget::init() { return Node::init(); }

void Widget::set_touch_enabled(bool on) {
    if (on == touch_enabled_) return;
    touch_enabled_ = on;
    if (on) {
        listen();
    } else if (listener_ && listener_->registered()) {
        events().remove_listener(listener_);
        // Switching off in the middle of a touch ends it silently: neither the callback nor the
        // ancestor hears of a cancel, and claimed_ must be cleared here because no further event
        // will do it.
        claimed_ = touching_ = false;
        highlighted_ = false;
    }
}

void Widget::set_swallow_touches(bool on) {
    swallow_ = on;
    if (listener_) listener_->set_swallow_touches(on);
}

// May be called repeatedly: the listener is made once, and registered only when it is not
// registered already.
void Widget::listen() {
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        if (!listener_) return;
        listener_->retain();
        listener_->on_touch_began = [this](Touch* t, Event*) {
            const Vec2 at = t->location();
            // While claimed_ is set a second finger is refused, so the fields of one touch are
            // enough.
            if (!can_take_touch() || claimed_ || !hit_test(at) || !inside_clipping_parents(at))
                return false;
            // A callback may remove the widget from its parent; this reference keeps it alive
            // until the handler has returned.
            Retained<Widget> keep(this);
            claimed_ = on_touch_began(t);
            return claimed_;
        };
        // A touch the widget gave up (cancel_touch) still goes to the scroll view above it.
        listener_->on_touch_moved = [this](Touch* t, Event*) {
            if (!claimed_) return;
            Retained<Widget> keep(this);
            if (touching_) {
                on_touch_moved(t);
            } else {
                propagate(TouchEventType::kMoved, t);
            }
        };
        listener_->on_touch_ended = [this](Touch* t, Event*) {
            if (!claimed_) return;
            // Cleared before the handler runs, so the widget can claim a new touch whatever the
            // callbacks do.
            claimed_ = false;
            Retained<Widget> keep(this);
            if (touching_) {
                on_touch_ended(t);
            } else {
                propagate(TouchEventType::kEnded, t);
            }
        };
        listener_->on_touch_cancelled = [this](Touch* t, Event*) {
            if (!claimed_) return;
            claimed_ = false;
            Retained<Widget> keep(this);
            if (touching_) {
                on_touch_cancelled(t);
            } else {
                propagate(TouchEventType::kCanceled, t);
            }
        };
    }
    listener_->set_swallow_touches(swallow_);
    if (!listener_->registered()) events().add_listener_with_scene_graph_priority(listener_, this);
}

void Widget::onEnter() {
    Node::onEnter();
    // A clean-up (removal from a parent) drops the listener; a widget added again listens again.
    if (touch_enabled_) listen();
}

bool Widget::hit_test(const Vec2& world) const {
    return Rect(Vec2(), content_size()).contains(convert_to_node_space(world));
}

// A row scrolled out of its list still has its own area, but a touch there lies outside the
// clipping ancestor and must not reach it. Ancestors that are not widgets, or do not clip, are
// passed over.
bool Widget::inside_clipping_parents(const Vec2& world) const {
    for (const Node* up = parent(); up; up = up->parent()) {
        const auto* w = dynamic_cast<const Widget*>(up);
        if (w && w->is_clipping() && !w->hit_test(world)) return false;
    }
    return true;
}

// Asked only when a finger goes down; a widget disabled later still gets the rest of that touch,
// and on_touch_ended() checks enabled_ again before it clicks.
bool Widget::can_take_touch() const {
    return running() && enabled_ && touch_enabled_ && visible_on_screen();
}

Widget* Widget::touch_parent() const {
    for (Node* up = parent(); up; up = up->parent()) {
        auto* w = dynamic_cast<Widget*>(up);
        if (w && w->takes_child_touches()) return w;
    }
    return nullptr;
}

void Widget::report(TouchEventType type) {
    if (!touch_callback_) return;
    const TouchCallback call = touch_callback_;  // the callback may replace itself
    call(this, type);
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (!propagate_) return;
    if (Widget* up = touch_parent()) {
        // Keeps the ancestor alive while it handles the touch, since what it does may take it out
        // of the scene.
        Retained<Widget> keep(up);
        up->intercept_touch(type, this, touch);
    }
}

bool Widget::on_touch_began(Touch* touch) {
    touching_ = true;
    began_at_ = moved_at_ = touch->location();
    set_highlighted(true);
    report(TouchEventType::kBegan);
    propagate(TouchEventType::kBegan, touch);
    return true;
}

void Widget::on_touch_moved(Touch* touch) {
    moved_at_ = touch->location();
    // The highlight follows the finger and later decides the click: sliding off the widget and
    // back on before lifting still clicks.
    set_highlighted(hit_test(moved_at_) && inside_clipping_parents(moved_at_));
    // The scroll view above hears first: it may take the touch over, and then this move is not
    // the widget's any more.
    propagate(TouchEventType::kMoved, touch);
    if (touching_) report(TouchEventType::kMoved);
}

void Widget::on_touch_ended(Touch* touch) {
    ended_at_ = touch->location();
    // Cleared before anyone is told, so a cancel_touch() from the ancestor or a callback returns
    // at once and the touch is not reported as cancelled on top of its end.
    touching_ = false;
    // Read before the highlight is dropped. It reflects the last move, or the touch going down
    // when there was none, not the point where the finger lifted.
    const bool inside = highlighted_;
    set_highlighted(false);
    propagate(TouchEventType::kEnded, touch);
    if (inside) {
        report(TouchEventType::kEnded);
        // A widget switched off while the finger was down (a dialog closing) does not click.
        if (enabled_) {
            // Counted before the callbacks, so they already see this click in the count.
            ++clicks_;
            on_clicked();
            if (click_callback_) {
                const ClickCallback call = click_callback_;
                call(this);
            }
        }
    } else {
        report(TouchEventType::kCanceled);
    }
}

void Widget::on_touch_cancelled(Touch* touch) {
    ended_at_ = touch->location();
    touching_ = false;
    set_highlighted(false);
    propagate(TouchEventType::kCanceled, touch);
    report(TouchEventType::kCanceled);
}

void Widget::intercept_touch(TouchEventType, Widget*, Touch*) {}

// Lets go of a touch in progress, for instance when a scroll view takes it over. claimed_ stays
// set, so later moves still reach the ancestor through the listener and no other finger is
// accepted until this one lifts. The ancestor is not told of the cancel itself.
void Widget::cancel_touch() {
    if (!touching_) return;
    Retained<Widget> keep(this);
    touching_ = false;
    set_highlighted(false);
    report(TouchEventType::kCanceled);
}

std::string Widget::describe() const {
    // Each word brings its own leading space, so the result can be appended to other text and is
    // empty for a widget in its normal state.
    return std::string(enabled_ ? "" : " disabled") + (bright_ ? "" : " dimmed");
}

bool Widget::load_picture(Picture& slot, const Picture& picture, bool sizes) {
    Size size;
    // On failure the slot keeps its old picture and the size stays as it was.
    if (!find_picture(picture, size)) return false;
    slot = picture;
    // An empty picture clears the slot but leaves the size alone, where its 0 x 0 would make the
    // widget impossible to hit.
    if (sizes && !picture.empty()) set_content_size(size);
    return true;
}

}  // namespace eng
