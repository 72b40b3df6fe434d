#include "engine/Audio.h"

#include "engine/AssetPolicy.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"

#include <cstddef>
#include <cstdint>

namespace eng {
namespace {

int g_last_effect_id = 0;
bool g_effects_since_stop = false;
Audio::MusicState g_music_state = Audio::MusicState::Stopped;
std::string g_music_path;
bool g_music_loop = false;
// Names whose file is known to be there until FileUtils::lookup_stamp() moves: every landing
// plays a sound, and asking FileUtils costs several hundred instructions a play, most of the
// play's cost. Only an asset FileUtils itself keeps (found in the first, absolute root) is
// held: its answer cannot change whatever happens to the files. A path taken as it stands, a
// mapped external path, a name found in a later root or nowhere is asked at every play, since
// a file may appear, go, or be put in front of it. A turn plays a few dozen names: up to 64 are
// held, replaced in turn.
constexpr size_t kHeldNames = 64;
std::string g_held_names[kHeldNames];
size_t g_held_count = 0;
size_t g_held_next = 0;  // the slot the next name takes once all are used
uint64_t g_held_stamp = 0;

bool held_there(const std::string& path) {
    if (g_held_stamp != FileUtils::lookup_stamp()) {
        g_held_stamp = FileUtils::lookup_stamp();
        g_held_count = 0;
        g_held_next = 0;
    }
    for (size_t i = 0; i < g_held_count; ++i)
        if (g_held_names[i] == path) return true;
    return false;
}

// FileUtils answers a kept asset from its roots: a fixed answer that differs from the name and
// is no mapping onto external storage (a path as it stands comes back as it is).
bool stays_there(const std::string& path) {
    bool fixed = false;
    const std::string resolved = FileUtils::resolved_path(path, &fixed);
    return fixed && !resolved.empty() && resolved != path && FileUtils::map_external(path) == path;
}

void hold_there(const std::string& path) {
    if (g_held_count < kHeldNames) {
        g_held_names[g_held_count++] = path;
        return;
    }
    g_held_names[g_held_next] = path;
    g_held_next = (g_held_next + 1) % kHeldNames;
}

bool is_there(const std::string& path) {
    if (held_there(path)) return true;
    const bool there = FileUtils::exists(path);
    if (there && stays_there(path)) hold_there(path);
    return there;
}

// The journal's text: the verb, the path (noting a file that is not there) and the tail. Made
// in one string, since every effect's play is journaled.
std::string journal_text(const char* verb, const std::string& path, const char* tail = "") {
    const bool there = is_there(path);
    if (!there) AssetPolicy::note_missing(path);
    std::string text;
    text.reserve(16 + path.size());
    text += verb;
    text += path;
    if (!there) text += " (missing)";
    text += tail;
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
    if (!g_effects_since_stop) return;
    g_effects_since_stop = false;
    Journal::record("sound", "stop all");
}

void Audio::play_music(const std::string& path, bool loop) {
    g_music_path = path;
    g_music_loop = loop;
    g_music_state = MusicState::Playing;
    Journal::record("music", journal_text("play ", path, loop ? " loop" : " once"));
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
    if (g_music_state != MusicState::Playing) return;
    if (g_music_loop) {
        Journal::record("music", "loop");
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
    g_held_count = 0;
    g_held_next = 0;
}

}  // namespace eng
