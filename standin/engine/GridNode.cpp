/*
 * Creates grid nodes, by default covering the director's visible size, and manages the reference
 * held on the target: set_target takes it, the destructor gives it back.
 */
#include "engine/GridNode.h"

#include "engine/Director.h"

#include <new>

namespace eng {

GridNode* GridNode::create() {
    const Size screen = Director::instance()->visible_size();
    return create(Rect(Vec2(), screen));
}

GridNode* GridNode::create(const Rect& grid_rect) {
    auto* node = new (std::nothrow) GridNode();
    if (node && node->init()) {
        node->rect_ = grid_rect;
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

GridNode::~GridNode() {
    if (target_) target_->release();
}

void GridNode::set_target(Node* target) {
    if (target == target_) return;
    // Retained before the old one is released, as that release may drop the last other reference
    // to it.
    if (target) target->retain();
    if (target_) target_->release();
    target_ = target;
}

}  // namespace eng
