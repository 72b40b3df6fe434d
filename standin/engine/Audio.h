#pragma once
// The engine's audio: sound effects played once, and one background music track. Nothing is
// heard; every change a player would hear is journaled ("sound" and "music" entries) and the
// music's state can be asked. A file that is not among the assets is still "played", in strict
// mode too (the game cannot tell), but its journal entry says "(missing)" and it is noted as
// missing with every other asset (AssetPolicy::missing).

#include <string>

namespace eng {

class Audio {
public:
    enum class MusicState { Stopped, Playing, Paused };

    // Journals "preload <path>".
    static void preload_effect(const std::string& path);
    // Journals "play <path>" and returns the play's id (1, 2, ... in the order of plays).
    static int play_effect(const std::string& path);
    // Journals "stop all" when an effect has been played since the last stop.
    static void stop_all_effects();

    // Starts a track, replacing the one playing: journals "play <path> loop" or "play <path> once".
    static void play_music(const std::string& path, bool loop = true);
    // Each journals its name ("stop", "pause", "resume") only when it changes the state: stop
    // from playing or paused, pause from playing, resume from paused.
    static void stop_music();
    static void pause_music();
    static void resume_music();

    static MusicState music_state();
    static bool is_music_playing() { return music_state() == MusicState::Playing; }
    // The track last started ("" before any).
    static std::string music_path();
    static bool music_looped();

    // Test hook: the playing track reaches its end. A looped track starts over (journals "loop"),
    // a track played once stops (journals "end").
    static void finish_music();

    // Silence and a fresh id count (fresh test start).
    static void reset();
};

}  // namespace eng
