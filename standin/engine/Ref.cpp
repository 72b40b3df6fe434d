#include "engine/Ref.h"

#include "engine/ReleasePool.h"

#include <cstdlib>

// Under the address sanitizer every object goes back to malloc, so a use after release is caught.
#if defined(__SANITIZE_ADDRESS__)
#define ENG_REF_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_REF_POOL 0
#endif
#endif
#ifndef ENG_REF_POOL
#define ENG_REF_POOL 1
#endif

namespace eng {
namespace {

// Sizes up to kLargest bytes in steps of kStep; each free block holds the link to the next. A
// thread's lists are plain pointers (no destructor), so objects released late in the program's
// exit still find them; blocks are never given back while the program runs.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kClasses = kLargest / kStep + 1;

struct FreeBlock {
    FreeBlock* next;
};

thread_local FreeBlock* t_free[kClasses];

std::size_t size_class(std::size_t size) { return (size + kStep - 1) / kStep; }

void* take(std::size_t size) noexcept {
    if (size == 0) size = 1;
    if (ENG_REF_POOL && size <= kLargest) {
        const std::size_t c = size_class(size);
        if (FreeBlock* block = t_free[c]) {
            t_free[c] = block->next;
            return block;
        }
        return std::malloc(c * kStep);
    }
    return std::malloc(size);
}

}  // namespace

void* Ref::operator new(std::size_t size) {
    if (void* block = take(size)) return block;
    throw std::bad_alloc();
}

void* Ref::operator new(std::size_t size, const std::nothrow_t&) noexcept { return take(size); }

void Ref::operator delete(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (ENG_REF_POOL && size <= kLargest) {
        auto* free_block = static_cast<FreeBlock*>(block);
        const std::size_t c = size_class(size);
        free_block->next = t_free[c];
        t_free[c] = free_block;
        return;
    }
    std::free(block);
}

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    ReleasePool::add(this);
    return this;
}

}  // namespace eng
