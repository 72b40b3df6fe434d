/*
 * Creates autoreleased views, or null when memory runs out, and records each keyboard request in
 * the view's list and the journal.
 */
#include "engine/View.h"

#include "engine/Journal.h"

#include <new>

namespace eng {

View* View::create(const std::string& title) {
    auto* view = new (std::nothrow) View();
    if (!view) return nullptr;
    view->title_ = title;
    view->autorelease();
    return view;
}

void View::set_ime_keyboard_state(bool open) {
    keyboard_open_ = open;
    keyboard_requests_.push_back(open);
    Journal::record("keyboard", open ? "show" : "hide");
}

}  // namespace eng
