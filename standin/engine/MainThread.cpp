#include "engine/MainThread.h"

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
}

size_t MainThread::drain() {
    // The director drains every tick and the queue is nearly always empty: a deque allocates even
    // when empty, so the batch is only made when there is work.
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (g_queue.empty()) return 0;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        batch.swap(g_queue);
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
}

}  // namespace eng
