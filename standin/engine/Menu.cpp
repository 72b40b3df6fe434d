/*
 * Follows a touch across the menu's items and turns it into selection and activation. The listener
 * set up in init feeds the touch handlers, which share selected_: a press stores an item there,
 * moves swap it, and the end or a cancellation clears it. Whoever fills selected_ retains the
 * item, and whoever empties it releases it.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"

#include <new>

namespace eng {

Menu* Menu::create() { return create(std::vector<MenuItem*>{}); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* menu = new (std::nothrow) Menu();
    if (!menu || !menu->init()) {
        delete menu;
        return nullptr;
    }
    // Later items are drawn above earlier ones. A null entry uses up no z: for {a, null, b}, a
    // gets 0 and b gets 1.
    int z = 0;
    for (MenuItem* item : items)
        if (item) menu->add_item(item, z++);
    menu->autorelease();
    return menu;
}

Menu::~Menu() {
    // A menu destroyed in mid-touch still holds its reference to the pressed item.
    if (selected_) selected_->release();
    if (!listener_) return;
    if (listener_->registered())
        Director::instance()->event_dispatcher()->remove_listener(listener_);
    listener_->release();
}

bool Menu::init() {
    if (!Layer::init()) return false;
    const Size screen = Director::instance()->visible_size();
    // The origin sits in the middle of the screen (the position places the lower-left corner).
    set_position(screen.width / 2, screen.height / 2);
    listener_ = EventListenerTouchOneByOne::create();
    if (!listener_) return false;
    listener_->retain();  // kept across a clean-up, so the menu can listen again when re-added
    listener_->set_swallow_touches(true);
    listener_->on_touch_began = [this](Touch* t, Event*) { return on_began(t->location()); };
    listener_->on_touch_moved = [this](Touch* t, Event*) { on_moved(t->location()); };
    listener_->on_touch_ended = [this](Touch* t, Event*) { on_ended(t->location()); };
    listener_->on_touch_cancelled = [this](Touch*, Event*) { on_cancelled(); };
    Director::instance()->event_dispatcher()->add_listener_with_scene_graph_priority(listener_,
                                                                                     this);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // init has already added the listener, so this only acts after a clean-up has dropped it.
    if (listener_ && !listener_->registered()) {
        Director::instance()->event_dispatcher()->add_listener_with_scene_graph_priority(listener_,
                                                                                         this);
    }
}

void Menu::add_item(MenuItem* item, int z) { add_child(item, z); }

MenuItem* Menu::item_at(const Vec2& world) const {
    const std::vector<Node*> order = children_in_draw_order();
    // Walks the draw order backwards, so where items overlap the one drawn last wins.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->enabled() && item->visible_on_screen() && item->hit(world)) return item;
    }
    return nullptr;
}

bool Menu::on_began(const Vec2& at) {
    if (!enabled_ || !visible_on_screen() || selected_) return false;
    MenuItem* item = item_at(at);
    if (!item) return false;
    item->retain();
    selected_ = item;
    item->selected();
    return true;
}

void Menu::on_moved(const Vec2& at) {
    MenuItem* item = item_at(at);
    // Also covers no item before and after; an item is not told again while the finger stays on
    // it.
    if (item == selected_) return;
    if (selected_) {
        selected_->unselected();
        selected_->release();
    }
    selected_ = item;
    if (selected_) {
        selected_->retain();
        selected_->selected();
    }
}

void Menu::on_ended(const Vec2& at) {
    // The touch may end at a point no move reported, so the selection is settled there first; off
    // all items it becomes null.
    on_moved(at);
    MenuItem* item = selected_;
    // Cleared before the callback runs, since that may destroy this menu: the local pointer now
    // owns the reference, and no member is used afterwards.
    selected_ = nullptr;
    if (!item) return;
    item->unselected();
    item->activate();
    item->release();
}

void Menu::on_cancelled() {
    if (!selected_) return;
    selected_->unselected();
    selected_->release();
    selected_ = nullptr;
}

}  // namespace eng
