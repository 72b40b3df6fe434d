#include "engine/ParsedFiles.h"

#include "engine/FileUtils.h"

#include <sys/stat.h>

#include <ctime>
#include <deque>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {

struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

struct Entry {
    std::string path;  // the file the name resolved to
    // The name resolves to `path` for as long as FileUtils' look-ups stay as they were at
    // `lookup_stamp` (FileUtils::resolved_path's `fixed`).
    bool path_fixed = false;
    uint64_t lookup_stamp = 0;
    Stamp stamp;
    bool settled = false;  // the stamp alone tells a change
    bool parsed_once = false;
    bool in_asset_roots = false;  // found under an asset root, outside the writable folders
    std::string bytes;
    std::shared_ptr<const void> parsed;
};

// Entries by kind, then by name. The kinds are the few loaders' own; an effect asks for its
// layout or particle file per cleared cell, so a look-up finds the name as given, without a key
// put together from kind and name each time.
struct Kind {
    std::string kind;
    std::unordered_map<std::string, Entry> entries;
};
std::deque<Kind> g_entries;        // a new kind leaves the others' entries in place
std::vector<std::string> g_roots;  // the asset roots the entries were resolved under
uint64_t g_roots_stamp = 0;        // FileUtils::lookup_stamp() when g_roots was last compared
uint64_t g_parses = 0;
int g_settled_seconds = ParsedFiles::kSettledSeconds;

// Another set of roots may resolve a name to another file; the entries go with the old set.
void follow_roots() {
    if (g_roots_stamp == FileUtils::lookup_stamp()) return;
    g_roots_stamp = FileUtils::lookup_stamp();
    if (g_roots == FileUtils::asset_roots()) return;
    g_entries.clear();
    g_roots = FileUtils::asset_roots();
}

bool stamp_of(const std::string& path, Stamp& out) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    out.device = info.st_dev;
    out.inode = info.st_ino;
    out.size = info.st_size;
    out.modified = info.st_mtim;
    out.changed = info.st_ctim;
    return true;
}

// The stand-in's own look at the wall clock (file times are wall-clock times); it only decides
// when a stamp can be trusted, never what a caller gets.
bool settled(const Stamp& stamp) {
    const std::time_t now = std::time(nullptr);
    return stamp.modified.tv_sec + g_settled_seconds < now &&
           stamp.changed.tv_sec + g_settled_seconds < now;
}

bool starts_with(const std::string& text, const std::string& head) {
    return !head.empty() && text.compare(0, head.size(), head) == 0;
}

// Whether a path lies below one of the asset roots and not in a folder the game writes to (the
// writable folder, external storage), which may sit below a root too.
bool in_asset_roots(const std::string& path) {
    if (starts_with(path, FileUtils::writable_path()) ||
        starts_with(path, FileUtils::external_root()))
        return false;
    for (const std::string& root : FileUtils::asset_roots())
        if (starts_with(path, root)) return true;
    return false;
}

std::unordered_map<std::string, Entry>& entries_of(const char* kind) {
    for (Kind& k : g_entries)
        if (k.kind == kind) return k.entries;
    g_entries.push_back(Kind{kind, {}});
    return g_entries.back().entries;
}

Entry* kept_entry(const char* kind, const std::string& name) {
    std::unordered_map<std::string, Entry>& entries = entries_of(kind);
    const auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

Entry& entry_of(const char* kind, const std::string& name) {
    std::unordered_map<std::string, Entry>& entries = entries_of(kind);
    auto it = entries.find(name);
    if (it == entries.end()) it = entries.emplace(name, Entry()).first;
    return it->second;
}

}  // namespace

std::shared_ptr<const void> ParsedFiles::get_any(const char* kind, const std::string& name,
                                                 const AnyParse& parse) {
    follow_roots();
    // A settled asset is not asked again: a system call per effect is a large part of a busy
    // frame, and the asset roots, like FileUtils' own look-ups in them, are taken as fixed while
    // the cache lives. Files the game itself writes are always asked. Nor is its name resolved
    // again while FileUtils tells its answer stands: the look-up costs as much as the rest.
    if (const Entry* kept = kept_entry(kind, name)) {
        if (kept->parsed_once && kept->settled && kept->in_asset_roots && kept->path_fixed &&
            kept->lookup_stamp == FileUtils::lookup_stamp())
            return kept->parsed;
    }
    bool fixed = false;
    const uint64_t lookup_stamp = FileUtils::lookup_stamp();
    const std::string path = FileUtils::resolved_path(name, &fixed);
    if (path.empty()) return nullptr;
    Entry& entry = entry_of(kind, name);
    const bool same_file = entry.parsed_once && entry.path == path;
    // The writable and external folders may have moved over the file since it was last seen.
    if (same_file && entry.lookup_stamp != lookup_stamp)
        entry.in_asset_roots = in_asset_roots(path);
    // Until the entry holds this path again, its look-up is not taken as standing.
    entry.path_fixed = same_file && fixed;
    entry.lookup_stamp = lookup_stamp;
    if (same_file && entry.settled && entry.in_asset_roots) return entry.parsed;
    Stamp stamp;
    if (!stamp_of(path, stamp)) return nullptr;
    if (same_file && entry.settled && entry.stamp == stamp) return entry.parsed;
    std::string bytes = FileUtils::get_string(path);
    if (!same_file || bytes != entry.bytes) {
        ++g_parses;
        entry.parsed = parse(bytes);
        entry.bytes = std::move(bytes);
        entry.path = path;
        entry.parsed_once = true;
    }
    // The stamp was taken before the read: a write in between gives a later stamp next time.
    entry.stamp = stamp;
    entry.settled = settled(stamp);
    entry.in_asset_roots = in_asset_roots(path);
    entry.path_fixed = fixed;
    return entry.parsed;
}

void ParsedFiles::clear() {
    g_entries.clear();
    g_roots = FileUtils::asset_roots();
}

size_t ParsedFiles::size() {
    size_t n = 0;
    for (const Kind& k : g_entries) n += k.entries.size();
    return n;
}

uint64_t ParsedFiles::parses() { return g_parses; }

void ParsedFiles::set_settled_seconds(int seconds) { g_settled_seconds = seconds; }

}  // namespace eng
