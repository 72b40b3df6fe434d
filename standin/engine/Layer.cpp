/*
 * Makes an autoreleased layer that takes the director's visible size once, during init.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

#include <new>

namespace eng {

Layer* Layer::create() {
    auto* layer = new (std::nothrow) Layer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // Also reached with null when the allocation fails; deleting null does nothing.
    delete layer;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    set_ignore_anchor_point_for_position(true);
    set_content_size(Director::instance()->visible_size());
    return true;
}

}  // namespace eng
