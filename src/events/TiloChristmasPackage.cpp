#include "events/TiloChristmasPackage.h"

TiloChristmasPackage::TiloChristmasPackage() : field_keys{"time_begin", "time_end"} {}

TiloChristmasPackage::~TiloChristmasPackage() {}

void TiloChristmasPackage::of_load() {}
