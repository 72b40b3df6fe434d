#include "events/TiloValentine.h"

void TiloValentine::of_load() {}
