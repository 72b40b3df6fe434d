// The tool movies of the clear pass that the board's obstacles play: they show nothing here, the
// clear pass's tool effects define them.
#include "play/EffectGame.h"

void EffectGame::of_play_movie_line(int, int, int, int) {}

void EffectGame::of_play_movie_bomb(int, int, int) {}

void EffectGame::of_play_movie_juneng_create(int, int) {}

void EffectGame::of_play_phisical_effect(int, int, ToolDoingType) {}
