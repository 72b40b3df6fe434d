#include "manager/TiloMagicButton.h"

#include "manager/TiloMagicOneCsb.h"

void TiloMagicButton::of_init_gaming(const TiloMagicOneCsb& booster) {
    if (booster.button == nullptr) return;
}

void TiloMagicButton::of_set_gaming_state(const TiloMagicOneCsb& booster) {
    if (booster.button == nullptr) return;
}
