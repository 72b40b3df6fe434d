#include "events/TiloTreasure.h"

#include "engine/Clock.h"

void TiloTreasure::of_load() {}

bool TiloTreasure::of_is_doing() const {
    const int64_t now = eng::Clock::epoch_seconds();
    return time_begin <= now && now <= time_end;
}
