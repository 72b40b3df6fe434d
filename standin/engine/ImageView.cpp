/*
 * A widget that holds one picture, anchored at its centre. In create the view is autoreleased only
 * after both init and the picture load succeed; a failure of either deletes it and gives null.
 */
#include "engine/ImageView.h"

#include <new>

namespace eng {

ImageView* ImageView::create(const Picture& picture) {
    auto* view = new (std::nothrow) ImageView();
    if (view && view->init() && view->load_texture(picture)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    return true;
}

bool ImageView::load_texture(const Picture& picture) {
    return load_picture(picture_, picture, true);
}

std::string ImageView::describe() const {
    std::string out = Widget::describe();
    // An empty picture adds nothing to the dump.
    if (!picture_.empty())
        out += (picture_.type == PictureType::kFrame ? " frame=\"" : " file=\"") + picture_.name +
               "\"";
    return out;
}

}  // namespace eng
