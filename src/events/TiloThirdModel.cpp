#include "events/TiloThirdModel.h"

TiloThirdModel::TiloThirdModel()
    : field_keys{"last_open_time", "current_level_index", "level_filename_set", "pass_count",
                 "max_level_so_far"} {}

TiloThirdModel::~TiloThirdModel() { listener = nullptr; }

void TiloThirdModel::of_load() {}
