#include "engine/MainThread.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace eng {
namespace {
std::mutex g_lock;
std::deque<std::function<void()>> g_queue;
// The queue's length, written under the lock and read without it: the director drains every
// tick and the queue is nearly always empty, which this tells without taking the lock. Work
// queued while a drain looks runs at that drain or the next, as with the lock.
std::atomic<size_t> g_queued{0};
}  // namespace

void MainThread::run(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> hold(g_lock);
    g_queue.push_back(std::move(work));
    g_queued.store(g_queue.size(), std::memory_order_release);
}

namespace {
// The drain's work, kept out of drain() so that a tick with nothing queued pays only the test.
[[gnu::noinline]] size_t drain_queued() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        batch.swap(g_queue);
        g_queued.store(0, std::memory_order_release);
    }
    for (auto& work : batch) work();
    return batch.size();
}
}  // namespace

size_t MainThread::drain() {
    // The director drains every tick and the queue is nearly always empty: a deque allocates even
    // when empty, so the batch is only made when there is work.
    if (g_queued.load(std::memory_order_acquire) == 0) return 0;
    return drain_queued();
}

size_t MainThread::pending() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_queue.size();
}

void MainThread::clear() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_queue.clear();
    g_queued.store(0, std::memory_order_release);
}

}  // namespace eng
