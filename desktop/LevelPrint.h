#pragma once
// A text picture of the level the game manager has set up: the board cell by cell (content,
// tool, layers), moves or time, the targets and the star thresholds. The host program prints it,
// so a level designer can check a level file as the game reads it.

#include <string>

class TiloManager;
class TiloCell;
class TiloScreen;

namespace plat {

// The picture of the manager's current level; a line saying so when none is set up.
std::string print_level(const TiloManager& manager);
// The picture of the level as it stands in play: moves or time left, score and stars, every
// target's progress, and the board; a line saying so when none is set up.
std::string print_play(const TiloManager& manager);
// The board alone, top row first, with the row and column numbers.
std::string board_picture(const TiloScreen& board);
// One cell's token: content (with its hits or layers), then its tool, then its layers; "" for a
// place that holds nothing.
std::string cell_token(const TiloCell& cell);
// The legend of the tokens.
std::string level_legend();

}  // namespace plat
