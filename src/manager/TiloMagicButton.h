#pragma once
// Draws a booster's button: the parts of the button node that shows one wallet booster in the
// pre-level dialog or the level's bottom panel. Kept apart from the booster record so the wallet
// itself never touches nodes. Every part is found by name below the button at every call.

class TiloMagicOneCsb;

class TiloMagicButton {
public:
    // Shows the booster's own picture among the button's pictures. Nothing without a button.
    static void of_init_gaming(const TiloMagicOneCsb& booster);
    // Shows the parts that match the booster's counts and flags. Nothing without a button.
    static void of_set_gaming_state(const TiloMagicOneCsb& booster);
};
