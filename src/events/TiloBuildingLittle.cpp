#include "events/TiloBuildingLittle.h"

#include "engine/Clock.h"

TiloBuildingLittle::TiloBuildingLittle()
    : thresholds{2, 6, 12},
      rewards{"life_unlimited,1", "life_unlimited,1;beforesame,1",
              "life_unlimited,2;beforelineline,1;beforesame,1;hammer,1"} {}

void TiloBuildingLittle::of_load_data() {}

bool TiloBuildingLittle::of_is_in_task() const {
    const int64_t now = eng::Clock::epoch_seconds();
    return time_begin <= now && now <= time_end && level_passed < 12;
}
