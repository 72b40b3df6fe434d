#pragma once
// What a player reads on the level scene's top panel, as text: level, score, the bar's percent,
// stars, moves or time, each target's shown count or check mark, the bottle, the character's
// animation and the coin counter. The host prints it after each turn of a scripted play.

#include <string>

class LayerGame;

namespace plat {

// The running level scene's layer, or null when the running scene is no level scene.
LayerGame* running_level_scene();
// The panel of a level scene; a line saying so when there is none.
std::string print_panel(const LayerGame* layer);

}  // namespace plat
