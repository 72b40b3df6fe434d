#pragma once
// Runs work on the engine's main thread: any thread may queue a function; the director drains the
// queue at the start of the next tick, in arrival order. Besides this queue's mutex, only the
// background writer of batched saves (FileUtils) holds locks; it reports failures through here.

#include <cstddef>
#include <functional>

namespace eng {

class MainThread {
public:
    // Safe from any thread.
    static void run(std::function<void()> work);
    // Runs everything queued so far, in arrival order (main thread only). Work queued while
    // draining waits for the next drain. Returns how many ran.
    static size_t drain();
    static size_t pending();
    // Drops everything queued (fresh test start).
    static void clear();
};

}  // namespace eng
