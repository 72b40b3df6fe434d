#include "engine/Ref.h"

#include "engine/ReleasePool.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() { ++count_; }

void Ref::release() {
    if (count_ == 0) return;  // already being destroyed
    if (--count_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::add(this);
    return this;
}

}  // namespace eng
