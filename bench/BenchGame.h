#pragma once
// What the level-scene benchmarks start from: the bundled assets, a writable folder of the
// benchmark's own under the temporary directory (a level start saves the player's files), the
// process's game manager with the application data loaded, and a bundled level opened in its
// scene as the running scene.

#include <string>

class LayerGame;
class TiloManager;

namespace bench {

// The game, set up once per folder name, the folder emptied first; later calls only switch to
// that folder.
TiloManager& game(const std::string& folder);
// Bundled main level `index` (from 0) set up and opened in a new level scene, run or put in
// place of the running scene; one frame runs. Null when the level or its scene cannot be made.
LayerGame* open_level(int index);
// Takes an opened level through its start as a player would: play on the pre-level dialog when
// one shows, then frames until input is on (the target panel's 3 s); false when it never comes.
bool start_play(LayerGame* layer);

}  // namespace bench
