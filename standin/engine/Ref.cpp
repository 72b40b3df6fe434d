#include "engine/Ref.h"

namespace eng {

// Ref's operator new and delete are defined beside the small blocks' lists (SmallBlocks.cpp).

Ref::~Ref() = default;

// Ref::autorelease is defined beside the pool's queue (ReleasePool.cpp).

}  // namespace eng
