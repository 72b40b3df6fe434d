#pragma once
// Reference counting for engine objects (nodes, actions). An object starts with one reference,
// held by its creator; autorelease() hands that reference to the release pool, which gives it
// back at the end of the tick. Whoever keeps an object past the tick retains it (a parent retains
// its children, the action manager its actions).

#include <cstddef>
#include <new>
#include <utility>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: every action step and every frame's walk over the actions retains and releases.
    void retain() { ++count_; }
    // Drops one reference; the object deletes itself when none is left.
    void release() {
        if (count_ == 0) return;  // already being destroyed
        if (--count_ == 0) delete this;
    }
    // Drops a reference that its holder took, so one is surely left to drop: no test for an
    // object already being destroyed. Holds (Retained) use it: the action walk takes two per
    // action stepped, every frame.
    void release_held() {
        if (--count_ == 0) delete this;
    }
    // Queues one release for the end of the tick; returns the object.
    Ref* autorelease();
    unsigned reference_count() const { return count_; }

    // Engine objects come and go by the thousand in a turn (every tile that lands builds a few
    // actions): their memory comes from the small blocks (SmallBlocks.h). The deleting
    // destructor passes the object's own size.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, std::size_t size) noexcept;

protected:
    Ref() = default;

private:
    unsigned count_ = 1;
};

// Holds a reference for as long as it lives (null allowed).
template <class T>
class Retained {
public:
    explicit Retained(T* object = nullptr) : object_(object) {
        if (object_) object_->retain();
    }
    Retained(const Retained& o) : Retained(o.object_) {}
    Retained& operator=(const Retained& o) {
        Retained copy(o);
        std::swap(object_, copy.object_);
        return *this;
    }
    ~Retained() {
        if (object_) object_->release_held();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_;
};

}  // namespace eng
