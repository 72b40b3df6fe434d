/*
 * Takes the target out of its parent when updated, whatever the time passed in, handing on the
 * clean-up choice fixed at creation.
 */
#include "engine/RemoveSelf.h"

#include "engine/Node.h"

#include <new>

namespace eng {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new (std::nothrow) RemoveSelf();
    if (!action) return nullptr;
    action->cleanup_ = cleanup;
    action->autorelease();
    return action;
}

void RemoveSelf::update(float) {
    if (target_) target_->remove_from_parent(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

// Removal has no opposite here, so the reverse removes too.
RemoveSelf* RemoveSelf::reverse() const { return clone(); }

}  // namespace eng
