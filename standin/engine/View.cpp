#include "engine/View.h"

#include <new>

namespace eng {

View* View::create(const std::string& title) {
    auto* view = new (std::nothrow) View();
    if (!view) return nullptr;
    view->title_ = title;
    view->autorelease();
    return view;
}

}  // namespace eng
