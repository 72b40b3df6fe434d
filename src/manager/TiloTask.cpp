#include "manager/TiloTask.h"

TiloTaskStarGiftOne::TiloTaskStarGiftOne(int64_t star_count, int64_t count_1, int64_t count_2,
                                         int64_t count_3, int64_t count_4, int64_t count_5,
                                         int64_t count_6)
    : star_count(star_count),
      count_1(count_1),
      count_2(count_2),
      count_3(count_3),
      count_4(count_4),
      count_5(count_5),
      count_6(count_6) {}

TiloTask::TiloTask() {}

void TiloTask::of_load() {}
