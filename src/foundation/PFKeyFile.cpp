// The one-file-per-key persistence: every saved value of the game is a file of its own, named by
// its key, in the engine's writable directory.

#include "foundation/PF.h"

#include "engine/FileUtils.h"

#include <cstring>

namespace {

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
    return eng::FileUtils::get_string(path);
}

// Stored as the text's C string (up to its first NUL byte), nothing added. The write goes to a
// temporary file renamed over the key, so a crash or a full disk keeps the old value.
bool save_path(const std::string& path, const std::string& text) {
    if (path.empty()) return false;
    return eng::FileUtils::write_atomic(path, std::string(text.c_str(), std::strlen(text.c_str())));
}

}  // namespace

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
