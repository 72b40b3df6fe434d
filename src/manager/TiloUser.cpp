#include "manager/TiloUser.h"

TiloUser::TiloUser() {}

void TiloUser::of_load() {}

void TiloUser::of_save() {}
