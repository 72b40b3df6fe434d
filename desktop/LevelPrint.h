#pragma once
// A text picture of the level the game manager has set up: the board cell by cell (content,
// tool, layers), moves or time, the targets and the star thresholds. The host program prints it,
// so a level designer can check a level file as the game reads it.

#include <string>

class TiloManager;
class TiloCell;

namespace plat {

// The picture of the manager's current level; a line saying so when none is set up.
std::string print_level(const TiloManager& manager);
// One cell's token: content (with its hits or layers), then its tool, then its layers; "" for a
// place that holds nothing.
std::string cell_token(const TiloCell& cell);
// The legend of the tokens.
std::string level_legend();

}  // namespace plat
