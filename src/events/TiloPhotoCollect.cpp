#include "events/TiloPhotoCollect.h"

TiloPhotoCollect::TiloPhotoCollect() : photo_candidates{"001", "002"} {}

void TiloPhotoCollect::of_load() {}
