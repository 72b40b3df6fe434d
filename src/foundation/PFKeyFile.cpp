// The one-file-per-key persistence: every saved value of the game is a file of its own, named by
// its key, in the engine's writable directory.

#include "foundation/PF.h"

#include "engine/FileUtils.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// The saves staged by the open batch, in the order of their first save; a later save of the same
// file replaces the text. Main thread only, as every save is.
std::vector<std::pair<std::string, std::string>> g_staged;
int g_batch_depth = 0;

std::pair<std::string, std::string>* staged(const std::string& path) {
    for (auto& entry : g_staged)
        if (entry.first == path) return &entry;
    return nullptr;
}

// Keys come partly from outside text (a store product id, a mode word), so a key that would
// leave the directory or name it is refused before any path is built.
std::string path_in(const std::string& directory, const std::string& name) {
    if (directory.empty() || !PF::is_plain_key(name)) return "";
    std::string path = directory;
    if (path.back() != '/') path += '/';
    path += name;
    return eng::FileUtils::map_external(path);
}

std::string read_path(const std::string& path) {
    if (path.empty()) return "";
    if (const auto* entry = staged(path)) return entry->second;
    return eng::FileUtils::get_string(path);
}

// Stored as the text's C string (up to its first NUL byte), nothing added. The write goes to a
// temporary file renamed over the key, so a crash or a full disk keeps the old value. A key that
// holds the text already is not written again: nothing would change but the time of a sync.
bool save_path(const std::string& path, const std::string& text) {
    if (path.empty()) return false;
    std::string stored(text.c_str(), std::strlen(text.c_str()));
    if (g_batch_depth > 0) {
        if (auto* entry = staged(path)) {
            entry->second = std::move(stored);
        } else {
            g_staged.emplace_back(path, std::move(stored));
        }
        return true;
    }
    if (eng::FileUtils::holds(path, stored)) return true;
    return eng::FileUtils::write_atomic(path, stored);
}

}  // namespace

PF::SaveBatch::SaveBatch() { ++g_batch_depth; }

PF::SaveBatch::~SaveBatch() {
    --g_batch_depth;
    if (g_batch_depth == 0) commit_staged();
}

bool PF::SaveBatch::commit_staged() {
    std::vector<std::pair<std::string, std::string>> changed;
    for (auto& entry : g_staged)
        if (!eng::FileUtils::holds(entry.first, entry.second)) changed.push_back(std::move(entry));
    g_staged.clear();
    // Handed to the engine's background writer when the host runs one, so the frame does not
    // wait on the syncs; reads of these keys see the new text at once either way.
    return eng::FileUtils::write_behind(std::move(changed));
}

bool PF::is_plain_key(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string PF::read_string(const std::string& key) {
    if (!is_plain_key(key)) return "";
    return read_path(eng::FileUtils::writable_path() + key);
}

bool PF::save_string(const std::string& key, const std::string& text) {
    if (!is_plain_key(key)) return false;
    return save_path(eng::FileUtils::writable_path() + key, text);
}

std::string PF::read_string(const std::string& directory, const std::string& name) {
    return read_path(path_in(directory, name));
}

bool PF::save_string(const std::string& directory, const std::string& name,
                     const std::string& text) {
    return save_path(path_in(directory, name), text);
}
