/*
 * Keeps a stencil node in step with the clipping node's own life. Because the stencil is not a
 * child, enter, exit and cleanup are passed on to it here by hand. The running checks keep it from
 * entering or leaving twice.
 */
#include "engine/ClippingNode.h"

#include <new>

namespace eng {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new (std::nothrow) ClippingNode();
    if (node && node->init()) {
        node->set_stencil(stencil);
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

void ClippingNode::set_stencil(Node* stencil) {
    if (stencil == stencil_) return;
    // Retained before the old stencil is released, since the old one may hold the last reference
    // to the new one, for instance as its parent.
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->running()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    // A stencil set while the node is off stage waits for onEnter.
    if (stencil_ && running() && !stencil_->running()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->running()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->running()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

std::string ClippingNode::describe() const {
    std::string out;
    if (stencil_) out += " stencil=" + stencil_->type_name();
    if (alpha_threshold_ < 1) out += " alpha=" + number_text(alpha_threshold_);
    if (inverted_) out += " inverted";
    return out;
}

}  // namespace eng
