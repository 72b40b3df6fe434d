#pragma once
// The release pool: objects handed to it by autorelease() get one release when the director
// drains it, at the end of each tick. Something created and not kept by then is freed.

#include <cstddef>

namespace eng {

class Ref;

class ReleasePool {
public:
    static void add(Ref* object);
    // Releases what was queued before the call; objects queued by those releases wait for the
    // next drain. Returns how many releases it made.
    static size_t drain();
    // Drains until nothing is left (director reset).
    static void drain_all();
    static size_t pending();
};

}  // namespace eng
