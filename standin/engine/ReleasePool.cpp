#include "engine/ReleasePool.h"

#include "engine/Ref.h"

#include <vector>

namespace eng {
namespace {
std::vector<Ref*>& queue() {
    static std::vector<Ref*> q;
    return q;
}

// The buffer of the batch drained last, kept empty for the next frame's queue: a frame hands
// hundreds of objects to the pool, and a queue started from nothing grew by reallocation.
std::vector<Ref*>& spare() {
    static std::vector<Ref*> s;
    return s;
}
}  // namespace

void ReleasePool::add(Ref* object) {
    if (object) queue().push_back(object);
}

size_t ReleasePool::drain() {
    // The batch is taken out first: a release may hand new objects to the pool, which wait for
    // the next drain.
    std::vector<Ref*> batch;
    batch.swap(spare());
    batch.swap(queue());
    for (Ref* object : batch) object->release();
    const size_t count = batch.size();
    batch.clear();
    if (batch.capacity() > spare().capacity()) spare().swap(batch);
    return count;
}

void ReleasePool::drain_all() {
    while (!queue().empty()) drain();
}

size_t ReleasePool::pending() { return queue().size(); }

}  // namespace eng
