#include "engine/ReleasePool.h"

#include "engine/Ref.h"

#include <vector>

namespace eng {
namespace {
std::vector<Ref*>& queue() {
    static std::vector<Ref*> q;
    return q;
}
}  // namespace

void ReleasePool::add(Ref* object) {
    if (object) queue().push_back(object);
}

size_t ReleasePool::drain() {
    std::vector<Ref*> batch;
    batch.swap(queue());
    for (Ref* object : batch) object->release();
    return batch.size();
}

void ReleasePool::drain_all() {
    while (!queue().empty()) drain();
}

size_t ReleasePool::pending() { return queue().size(); }

}  // namespace eng
