#pragma once
// Runs work on the engine's main thread: any thread may queue a function; the director drains the
// queue at the start of the next tick, in arrival order. Besides this queue's mutex, only the
// background writer of batched saves (FileUtils) holds locks; it reports failures through here.

#include <atomic>
#include <cstddef>
#include <functional>

namespace eng {

class MainThread {
public:
    // Safe from any thread.
    static void run(std::function<void()> work);
    // Runs everything queued so far, in arrival order (main thread only). Work queued while
    // draining waits for the next drain. Returns how many ran. Inline: the director drains every
    // tick and the queue is nearly always empty, which the count tells without the lock.
    static size_t drain() {
        return queued_.load(std::memory_order_acquire) == 0 ? 0 : drain_queued();
    }
    static size_t pending();
    // Drops everything queued (fresh test start).
    static void clear();

private:
    static size_t drain_queued();
    // The queue's length, written under the lock and read without it. Work queued while a drain
    // looks runs at that drain or the next, as with the lock.
    static inline std::atomic<size_t> queued_{0};
};

}  // namespace eng
