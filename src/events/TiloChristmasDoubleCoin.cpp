#include "events/TiloChristmasDoubleCoin.h"

TiloChristmasDoubleCoin::TiloChristmasDoubleCoin()
    : field_keys{"time_begin", "time_end", "participate_max_count"} {}

TiloChristmasDoubleCoin::~TiloChristmasDoubleCoin() {}

void TiloChristmasDoubleCoin::of_load() {}

void TiloChristmasDoubleCoin::of_add_participate_count() { ++packs_bought; }

bool TiloChristmasDoubleCoin::of_is_reach_count() const { return packs_bought > 0; }
