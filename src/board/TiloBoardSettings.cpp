/*
 * Resets the shared record in place, so references to it survive.
 */
#include "board/TiloBoardSettings.h"

void TiloBoardSettings::reset() { shared() = TiloBoardSettings(); }

bool TiloBoardSettings::of_has_sprite_frame(const std::string& name) const {
    return has_sprite_frame ? has_sprite_frame(name) : false;
}
