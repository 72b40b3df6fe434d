// The clear effects of a cell and the coins a hatched luck tool shows. Not built yet: a cleared
// cell shows no effect of its own beyond its redraw, and no coin flies.
#include "play/EffectGame.h"

void EffectGame::of_play_tool_area_light(int, int) {}

void EffectGame::of_play_effect_clearing(CellPoint, const TiloCell&, const TiloCell&,
                                         const TiloCellClear&) {}

void EffectGame::of_play_add_coin(int, int, int, int) {}
