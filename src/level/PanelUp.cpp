#include "level/PanelUp.h"

PanelUp::PanelUp(LayerGame* game) : layer_game(game) {}

PanelUp::~PanelUp() = default;

void PanelUp::of_play_girl_fail() {}

void PanelUp::of_play_girl_help() {}

void PanelUp::of_play_fail_bug_up(const std::vector<CellPoint>&) {}
