#pragma once
// What the level-scene benchmarks start from: the bundled assets, a writable folder of the
// benchmark's own under the temporary directory (a level start saves the player's files), the
// process's game manager with the application data loaded, and a bundled level opened in its
// scene as the running scene.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "board/CellPoint.h"
#include "engine/Geometry.h"

class LayerGame;
class PanelGame;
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

// Turns are timed in the thread's CPU time, so that the shared machine's other work does not
// count. A read is a system call of about 1 us: read it per turn, not per frame.
struct CpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<CpuClock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

// True when the board waits for the player: input open, no fall pending, no tile in motion.
bool board_at_rest(const PanelGame& board);
// True once the level has been won or lost.
bool level_ended(const PanelGame& board);
// The world position of a cell's centre, where a finger touches it.
eng::Vec2 cell_world(const PanelGame& board, const CellPoint& p);


}  // namespace bench
