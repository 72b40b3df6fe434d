/*
 * Simulates sound by keeping a little program-wide state and writing journal entries where a
 * player would hear a change. Effects have just a running id and a flag for stopping, while music
 * is a small state machine of stopped, playing and paused whose calls do nothing from the wrong
 * state. Paths pass through one helper that also notes absent files.
 */
#include "engine/Audio.h"

#include "engine/AssetPolicy.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"

#include <string_view>

namespace eng {
namespace {

int g_last_effect_id = 0;
bool g_effects_since_stop = false;
Audio::MusicState g_music_state = Audio::MusicState::Stopped;
std::string g_music_path;
bool g_music_loop = false;
// The journal's text: the verb, the path (noting a file that is not there) and the tail. Made
// in one string sized to fit, from pieces whose sizes are known here (no length to count): every
// effect's play is journaled.
std::string journal_text(std::string_view verb, const std::string& path,
                         std::string_view tail = {}) {
    constexpr std::string_view kMissing = " (missing)";
    const bool there = FileUtils::exists(path);
    // This runs while the caller's entry is still being built, so a file's first \"missing\" entry
    // comes before its \"play\" or \"preload\" entry.
    if (!there) AssetPolicy::note_missing(path);
    std::string text;
    text.reserve(verb.size() + path.size() + (there ? 0 : kMissing.size()) + tail.size());
    text.append(verb).append(path);
    if (!there) text.append(kMissing);
    text.append(tail);
    return text;
}

}  // namespace

void Audio::preload_effect(const std::string& path) {
    Journal::record("sound", journal_text("preload ", path));
}

int Audio::play_effect(const std::string& path) {
    Journal::record("sound", journal_text("play ", path));
    g_effects_since_stop = true;
    return ++g_last_effect_id;
}

void Audio::stop_all_effects() {
    // Just a play sets the flag, not a preload, so a second stop in a row adds no entry.
    if (!g_effects_since_stop) return;
    g_effects_since_stop = false;
    Journal::record("sound", "stop all");
}

void Audio::play_music(const std::string& path, bool loop) {
    // Path and loop flag outlive stop_music and the track's end; reset clears them.
    g_music_path = path;
    g_music_loop = loop;
    g_music_state = MusicState::Playing;
    Journal::record(
        "music",
        journal_text("play ", path, loop ? std::string_view(" loop") : std::string_view(" once")));
}

void Audio::stop_music() {
    if (g_music_state == MusicState::Stopped) return;
    g_music_state = MusicState::Stopped;
    Journal::record("music", "stop");
}

void Audio::pause_music() {
    if (g_music_state != MusicState::Playing) return;
    g_music_state = MusicState::Paused;
    Journal::record("music", "pause");
}

void Audio::resume_music() {
    if (g_music_state != MusicState::Paused) return;
    g_music_state = MusicState::Playing;
    Journal::record("music", "resume");
}

Audio::MusicState Audio::music_state() { return g_music_state; }

std::string Audio::music_path() { return g_music_path; }

bool Audio::music_looped() { return g_music_loop; }

void Audio::finish_music() {
    // A paused track cannot reach its end, so it stays paused.
    if (g_music_state != MusicState::Playing) return;
    if (g_music_loop) {
        Journal::record("music", "loop");
        // The state stays Playing, so a looped track can be finished again and again.
        return;
    }
    g_music_state = MusicState::Stopped;
    Journal::record("music", "end");
}

void Audio::reset() {
    g_last_effect_id = 0;
    g_effects_since_stop = false;
    g_music_state = MusicState::Stopped;
    g_music_path.clear();
    g_music_loop = false;
}

}  // namespace eng
