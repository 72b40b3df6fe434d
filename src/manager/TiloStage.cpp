#include "manager/TiloStage.h"
