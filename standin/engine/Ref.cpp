#include "engine/Ref.h"

#include "engine/SmallBlocks.h"

namespace eng {

void* Ref::operator new(std::size_t size) {
    if (void* block = SmallBlocks::take(size)) return block;
    throw std::bad_alloc();
}

void* Ref::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return SmallBlocks::take(size);
}

void Ref::operator delete(void* block, std::size_t size) noexcept {
    SmallBlocks::give(block, size);
}

Ref::~Ref() = default;

// Ref::autorelease is defined beside the pool's queue (ReleasePool.cpp).

}  // namespace eng
