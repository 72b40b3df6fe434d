#pragma once
// Small blocks of memory kept for reuse in free lists by size, one set of lists per thread.
// Engine objects and the part lists of sequences and spawns come and go by the thousand in a
// turn (every tile that lands builds a few actions); reusing their blocks spares malloc's slower
// paths. A block is given back with the size it was taken with. Under the address sanitizer
// every block goes straight back to malloc, so a use after release is still caught.

#include <cstddef>
#include <new>

namespace eng {

class SmallBlocks {
public:
    // Null when memory runs out.
    static void* take(std::size_t size) noexcept;
    static void give(void* block, std::size_t size) noexcept;
};

// A standard allocator over the small blocks, for containers made and dropped with actions.
template <class T>
struct SmallBlockAllocator {
    using value_type = T;
    SmallBlockAllocator() = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (void* block = SmallBlocks::take(n * sizeof(T))) return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* block, std::size_t n) noexcept { SmallBlocks::give(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const SmallBlockAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const SmallBlockAllocator<U>&) const noexcept {
        return false;
    }
};

}  // namespace eng
