#include "engine/MainThread.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace eng {
namespace {
std::mutex g_lock;
std::deque<std::function<void()>> g_queue;
}  // namespace

void MainThread::run(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> hold(g_lock);
    g_queue.push_back(std::move(work));
    queued_.store(g_queue.size(), std::memory_order_release);
}

// The drain's work, kept out of drain() so that a tick with nothing queued pays only the test. A
// deque allocates even when empty, so the batch is only made when there is work.
size_t MainThread::drain_queued() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        batch.swap(g_queue);
        queued_.store(0, std::memory_order_release);
    }
    for (auto& work : batch) work();
    return batch.size();
}

size_t MainThread::pending() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_queue.size();
}

void MainThread::clear() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_queue.clear();
    queued_.store(0, std::memory_order_release);
}

}  // namespace eng
