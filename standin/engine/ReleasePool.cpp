#include "engine/ReleasePool.h"

#include "engine/Ref.h"

#include <vector>

namespace eng {
namespace {
// Every action and node made autoreleases itself once, by the thousand in a turn: the queue is
// reached through a plain pointer (set on first use, never freed, like the director), not a
// function-local static whose guard and call every autorelease would pay for.
std::vector<Ref*>* g_queue = nullptr;

std::vector<Ref*>& queue() {
    if (!g_queue) g_queue = new std::vector<Ref*>();
    return *g_queue;
}
// The batch being released, kept between drains with its storage: every tick autoreleases the
// actions and nodes it made, and a fresh vector would grow again from nothing each time. A plain
// pointer as the queue's (set on first use, never freed): a drain asks for it twice.
std::vector<Ref*>* g_spare = nullptr;

std::vector<Ref*>& spare() {
    if (!g_spare) g_spare = new std::vector<Ref*>();
    return *g_spare;
}
}  // namespace

void ReleasePool::add(Ref* object) {
    if (object) queue().push_back(object);
}

// Every action and node made autoreleases itself, by the thousand in a turn: defined here, the
// queue's push goes inline instead of through a further call.
Ref* Ref::autorelease() {
    queue().push_back(this);
    return this;
}

namespace {
// The drain's work, kept out of drain() so that a tick that made nothing to release pays only
// the test (no registers saved for the loop).
[[gnu::noinline]] size_t release_queued() {
    // The batch is taken out first: a release may hand new objects to the pool, which wait for
    // the next drain.
    std::vector<Ref*> batch;
    batch.swap(spare());  // a release below may drain again: it then finds no spare, and makes one
    batch.swap(queue());
    for (Ref* object : batch) object->release();
    const size_t released = batch.size();
    batch.clear();
    if (spare().capacity() < batch.capacity()) batch.swap(spare());
    return released;
}
}  // namespace

size_t ReleasePool::drain() {
    // Most ticks make nothing that waits here: nothing to swap.
    if (!g_queue || g_queue->empty()) return 0;
    return release_queued();
}

void ReleasePool::drain_all() {
    while (!queue().empty()) drain();
}

size_t ReleasePool::pending() { return queue().size(); }

}  // namespace eng
