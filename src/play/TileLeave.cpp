/*
 * Sets up the leaving action, whose scaling steps are inline in the header.
 */
#include "play/TileLeave.h"

#include "engine/Node.h"
#include "engine/Ref.h"

#include <algorithm>
#include <new>

// Gives null if allocation fails; the times are listed in Part's order, by which clone reads them
// back.
TileLeave* TileLeave::create(float wait, float swell_time, float swell_scale, float shrink_time) {
    auto* action = new (std::nothrow) TileLeave();
    if (action == nullptr) return nullptr;
    action->set_part_times({wait, swell_time, shrink_time, 0});  // the removal takes no time
    action->swell_scale_ = swell_scale;
    action->autorelease();
    return action;
}
