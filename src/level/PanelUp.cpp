#include "level/PanelUp.h"

PanelUp::PanelUp(LayerGame* game) : layer_game(game) {}

PanelUp::~PanelUp() = default;
