#pragma once
// The native library the host program boots: the game's start hook (run once the library is
// loaded) and its two native entry points.

#include "platform/NativeLibrary.h"

namespace plat {

NativeLibrary game_library();

}  // namespace plat
