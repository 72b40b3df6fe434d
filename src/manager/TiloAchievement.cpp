#include "manager/TiloAchievement.h"
