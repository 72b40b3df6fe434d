#include "level/PanelUp.h"

PanelUp::PanelUp(LayerGame* game) : layer_game(game) {}

PanelUp::~PanelUp() = default;

void PanelUp::of_play_girl_combo() {}
void PanelUp::of_play_girl_succ() {}
void PanelUp::of_play_girl_tool() {}
void PanelUp::of_play_girl_xingfen() {}
void PanelUp::of_play_girl_magic() {}
void PanelUp::of_play_moves_left_alert() {}
void PanelUp::of_refresh_base() {}
void PanelUp::of_refresh_target(bool, const std::string&) {}
void PanelUp::of_play_target_add(const std::vector<std::string>&, int, int, const TiloCell&) {}
void PanelUp::of_play_coin_add(int, int, int) {}

void PanelUp::of_play_girl_fail() {}

void PanelUp::of_play_girl_help() {}

void PanelUp::of_play_fail_bug_up(const std::vector<CellPoint>&) {}
