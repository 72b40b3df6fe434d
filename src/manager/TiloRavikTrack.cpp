#include "manager/TiloRavikTrack.h"

void TiloRavikTrack::of_load_track_info() {}
