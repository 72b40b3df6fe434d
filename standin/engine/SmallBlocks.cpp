#include "engine/SmallBlocks.h"

#include "engine/Ref.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define ENG_SMALL_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_SMALL_BLOCKS 0
#endif
#endif
#ifndef ENG_SMALL_BLOCKS
#define ENG_SMALL_BLOCKS 1
#endif

namespace eng {
namespace {

// Sizes up to kLargest bytes in steps of kStep; each free block holds the link to the next. A
// thread's lists are plain pointers (no destructor), so objects released late in the program's
// exit still find them; blocks are never given back to malloc while the program runs.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kClasses = kLargest / kStep + 1;

struct FreeBlock {
    FreeBlock* next;
};

thread_local FreeBlock* t_free[kClasses];

std::size_t size_class(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* SmallBlocks::take(std::size_t size) noexcept {
    if (size == 0) size = 1;
    if (ENG_SMALL_BLOCKS && size <= kLargest) {
        const std::size_t c = size_class(size);
        if (FreeBlock* block = t_free[c]) {
            t_free[c] = block->next;
            return block;
        }
        return std::malloc(c * kStep);
    }
    return std::malloc(size);
}

void SmallBlocks::give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (ENG_SMALL_BLOCKS && size <= kLargest) {
        auto* free_block = static_cast<FreeBlock*>(block);
        const std::size_t c = size_class(size);
        free_block->next = t_free[c];
        t_free[c] = free_block;
        return;
    }
    std::free(block);
}

// Every node and action is made and freed through these, by the thousand in a turn: defined here,
// the free list's work goes inline instead of through a further call.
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

}  // namespace eng
