#include "level/PanelDown.h"

PanelDown::PanelDown(LayerGame* game) : layer_game(game) {}

PanelDown::~PanelDown() = default;
