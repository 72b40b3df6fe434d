#include "engine/Ref.h"

#include "engine/ReleasePool.h"

namespace eng {

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    ReleasePool::add(this);
    return this;
}

}  // namespace eng
