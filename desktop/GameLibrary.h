#pragma once
// The native library the host program boots: the game's library-load hook and its two native
// entry points. Until the game's start hook exists, a placeholder stands in for it: its
// application object runs an empty scene, and results reported to it are only journaled.

#include "platform/NativeLibrary.h"

namespace plat {

NativeLibrary game_library();

}  // namespace plat
