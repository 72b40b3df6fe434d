#include "events/TiloCoinCarnival.h"

TiloCoinCarnival::TiloCoinCarnival()
    : keys{"tilo_coin_carnival_bought", "tilo_coin_carnival_count", "tilo_coin_carnival_date"} {}

TiloCoinCarnival::~TiloCoinCarnival() {}

void TiloCoinCarnival::of_load() {}
