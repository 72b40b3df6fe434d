#include "events/TiloWatchVideoGetAward.h"

void TiloWatchVideoGetAward::of_load() {}
