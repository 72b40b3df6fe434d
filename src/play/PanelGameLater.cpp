// The effects of the strongest blasts (the 2x2 group's and an exploded timer bomb's), which come
// with their own screens: until then they show nothing, and the turn goes on.
#include "play/PanelGame.h"

void PanelGame::of_play_pie_bomb_effects(int, int, const eng::Vec2&) {}

void PanelGame::of_play_bomb_timer_exp(int, int) {}
