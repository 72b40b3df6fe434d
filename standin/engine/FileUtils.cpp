#include "engine/FileUtils.h"

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/PropertyList.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace eng {
namespace {

std::vector<std::string> g_asset_roots;
std::string g_writable = "./";
std::string g_external;  // empty: "external/" inside the writable directory
int g_failing_writes = 0;
// Bumped at every change that may make a name resolve otherwise (FileUtils::lookup_stamp).
uint64_t g_lookup_stamp = 0;
// Where asset names were found in the first root. A sound, a font or a layout is looked up each
// time it is used, many times a frame in play, and each look-up asked the file system again. The
// roots hold the shipped, read-only assets, and nothing can stand in front of the first root, so
// a name found there stays where it was found until the roots change (which empties this). Only
// an absolute root's files are kept: a relative one's depend on the working directory. A
// name found in a later root is asked again each time, since a file written into an earlier
// root would take its place; a name found nowhere is asked again too, so a file added later is
// seen.
// Built on first use: benchmarks and tests read assets while the program's statics are built.
std::unordered_map<std::string, std::string>& found_assets() {
    static std::unordered_map<std::string, std::string> found;
    return found;
}

std::string with_slash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// A folder opens as a stream too, so the type is asked of the file system.
bool is_regular_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A ".." part would lead an asset name out of the roots. Every effect resolves its files by
// name, so the test looks only where two dots stand: they make a part of their own when a '/'
// or an end of the name lies on both sides.
bool has_parent_part(const std::string& name) {
    for (size_t at = name.find(".."); at != std::string::npos; at = name.find("..", at + 1)) {
        const bool opens = at == 0 || name[at - 1] == '/';
        const bool closes = at + 2 == name.size() || name[at + 2] == '/';
        if (opens && closes) return true;
    }
    return false;
}

// The whole of a regular file, read through one descriptor (a folder or a missing file: false).
// Level starts and saves read several small files each, so this skips the stream machinery. The
// open does not wait: a pipe in a file's place is refused, not waited on.
bool read_regular_file(const std::string& path, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok && info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            break;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

// Both tests below run at every sound played and every name resolved: compared in place.
bool starts_with(const std::string& text, const std::string& head) {
    return !head.empty() && text.size() >= head.size() &&
           std::memcmp(text.data(), head.data(), head.size()) == 0;
}

// The names map_external may change: "/sdcard" and "sdcard", alone or with a path below.
bool is_external(const std::string& path) {
    const size_t skip = path[0] == '/' ? 1 : 0;
    if (path.size() < skip + 6 || std::memcmp(path.data() + skip, "sdcard", 6) != 0) return false;
    return path.size() == skip + 6 || path[skip + 6] == '/';
}

// Resolves an asset name through the roots, or a path (an absolute one, one in the writable
// directory or on external storage) as it stands. A relative name that no root holds resolves
// to nothing: the working directory is no asset root, so nothing there may stand in for an
// asset the game lacks. `through_roots` tells that the name was looked up in the roots, which
// give only regular files.
std::string find_asset(const std::string& name, bool* kept);

std::string resolve(const std::string& name_or_path, bool* through_roots = nullptr,
                    bool* fixed = nullptr) {
    if (fixed != nullptr) *fixed = true;
    if (name_or_path.empty()) return "";
    // Sounds and layouts are resolved many times a frame: the mapping and the writable folder
    // are looked at in place, and only a name under "sdcard" is mapped (a copy).
    if (is_external(name_or_path)) {
        std::string mapped = FileUtils::map_external(name_or_path);
        if (mapped != name_or_path) return mapped;
    }
    if (name_or_path[0] == '/') return name_or_path;
    if (starts_with(name_or_path, g_writable)) return name_or_path;
    if (through_roots != nullptr) *through_roots = true;
    bool kept = false;
    std::string path = find_asset(name_or_path, &kept);
    if (fixed != nullptr) *fixed = kept;
    return path;
}

// Temporaries are named by their target: the target's file name, ".tmp-" and six characters
// mkstemp picks. A target whose name leaves no room for that within the file-name limit gets a
// shortened stem: the start of its name, "~" and a hash of the whole name.
constexpr char kTempMark[] = ".tmp-";
constexpr size_t kTempMarkLength = sizeof kTempMark - 1;
constexpr size_t kTempRandom = 6;
constexpr size_t kNameLimit = NAME_MAX;
constexpr size_t kHashDigits = 16;

std::string hash_hex(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string hex(kHashDigits, '0');
    for (size_t i = kHashDigits; i-- > 0; hash >>= 4) hex[i] = kDigits[hash & 15];
    return hex;
}

std::string temp_stem(const std::string& name) {
    const size_t room = kNameLimit - kTempMarkLength - kTempRandom;
    if (name.size() <= room) return name + kTempMark;
    return name.substr(0, room - 1 - kHashDigits) + "~" + hash_hex(name) + kTempMark;
}

// A temporary of this stem: the stem and exactly the six characters mkstemp puts after it.
bool is_temp_of(const char* entry, const std::string& stem) {
    const size_t length = std::strlen(entry);
    if (length != stem.size() + kTempRandom || stem.compare(0, stem.size(), entry, stem.size()))
        return false;
    for (size_t i = stem.size(); i < length; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

// A write killed before its rename leaves its temporary behind: those of the target go at its
// next write, so they never pile up. Only a killed program leaves one (a write that fails removes
// its own), so the folder is searched at a target's first write in this run, not at every one.
// The background writer and the main thread both write, so the table is guarded.
struct SweptTargets {
    std::mutex lock;
    std::unordered_set<std::string> names;
};

SweptTargets& swept_targets() {
    static SweptTargets swept;
    return swept;
}

void remove_stale_temps(const std::string& folder, const std::string& stem) {
    SweptTargets& swept = swept_targets();
    {
        std::lock_guard<std::mutex> hold(swept.lock);
        if (!swept.names.insert(folder + stem).second) return;
    }
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!is_temp_of(entry->d_name, stem)) continue;
        const std::string stale = folder + entry->d_name;
        if (is_regular_file(stale)) std::remove(stale.c_str());
    }
    ::closedir(dir);
}

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// One file of a batch. A refused one (a target that names no file, or one the test hook fails)
// is not written at all and counts as failed.
struct FileWrite {
    std::string target;
    std::string bytes;
    bool refused = false;
    bool written = false;
};

// The files as the writer takes them, the test hook's failures taken here, on the caller's thread.
std::vector<FileWrite> to_writes(std::vector<std::pair<std::string, std::string>> files) {
    std::vector<FileWrite> writes(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        FileWrite& w = writes[i];
        w.target = std::move(files[i].first);
        w.bytes = std::move(files[i].second);
        w.refused = w.target.empty() || w.target.back() == '/';
        if (!w.refused && g_failing_writes > 0) {
            --g_failing_writes;
            w.refused = true;
        }
    }
    return writes;
}

// Writes the files; each one's `written` tells whether its target now holds its bytes. Touches
// nothing but the file system and the stale-temporary table, so the background writer runs it.
void write_files(std::vector<FileWrite>& files) {
    // Each file: a fresh, uniquely named temporary beside the target (it can never be another
    // key's file), written whole; then every temporary is synced, and only then renamed over its
    // target, so each target holds its old bytes or its new ones, never a part.
    struct Pending {
        std::string temp;
        int fd = -1;
        bool ok = false;
    };
    std::vector<Pending> pending(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const FileWrite& file = files[i];
        if (file.refused) continue;
        Pending& p = pending[i];
        const size_t slash = file.target.rfind('/');
        const std::string folder =
            slash == std::string::npos ? "" : file.target.substr(0, slash + 1);
        const std::string stem = temp_stem(file.target.substr(folder.size()));
        remove_stale_temps(folder, stem);
        p.temp = folder + stem + std::string(kTempRandom, 'X');
        p.fd = ::mkstemp(p.temp.data());
        if (p.fd >= 0) {
            ::fchmod(p.fd, 0644);
            p.ok = write_all(p.fd, file.bytes);
        }
    }
    // The syncs go one after the other once every temporary is written, each temporary's
    // write-out started first: the file system can then carry them all in the journal commit the
    // first sync makes, and the later syncs find little left to do.
#ifdef __linux__
    if (pending.size() > 1) {
        for (const Pending& p : pending)
            if (p.ok) ::sync_file_range(p.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
#endif
    for (Pending& p : pending) {
        if (p.fd < 0) continue;
        p.ok = p.ok && ::fsync(p.fd) == 0;
        p.ok = ::close(p.fd) == 0 && p.ok;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        Pending& p = pending[i];
        files[i].written = p.ok && std::rename(p.temp.c_str(), files[i].target.c_str()) == 0;
        if (!files[i].written && p.fd >= 0) std::remove(p.temp.c_str());
    }
}

bool all_written(const std::vector<FileWrite>& files) {
    for (const FileWrite& file : files)
        if (!file.written) return false;
    return true;
}

// Files handed to the background writer and not yet settled (written or failed). Every read
// looks at it first, so that reads cost nothing more while nothing is pending: an atomic,
// constant-initialised, so it outlives the writer whatever the order statics go in.
std::atomic<size_t> g_unsettled{0};
enum class WriterState { None, Running, Gone };
std::atomic<WriterState> g_writer_state{WriterState::None};
bool g_write_behind = false;

void report_failures();

// The one background writer: batches in a queue, written in the order handed over. It keeps,
// for each path with a write queued or in flight, the bytes the last of them will leave, so
// the main thread's reads see the batch at once without waiting for its syncs.
class BackgroundWriter {
public:
    BackgroundWriter() {
        // Built first, so destroyed after this: the writer's last writes still use it.
        swept_targets();
        thread_ = std::thread([this] { run(); });
        g_writer_state = WriterState::Running;
    }
    // At the process's exit: the queue is written out and the thread joined before the
    // statics it uses go; later batches are written synchronously.
    ~BackgroundWriter() {
        g_writer_state = WriterState::Gone;
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void hand_over(std::vector<FileWrite> batch) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            for (const FileWrite& file : batch)
                if (!file.refused) supersede(file);
            queue_.push_back(std::move(batch));
        }
        wake_.notify_one();
    }

    // The bytes a pending write of the path will leave; false when none is pending.
    bool pending_bytes(const std::string& path, std::string* bytes) {
        std::lock_guard<std::mutex> hold(lock_);
        const auto found = pending_.find(path);
        if (found == pending_.end()) return false;
        if (bytes != nullptr) *bytes = found->second.bytes;
        return true;
    }

    void wait_for(const std::vector<FileWrite>& files) {
        std::unique_lock<std::mutex> hold(lock_);
        release_held();
        settled_.wait(hold, [&] {
            for (const FileWrite& file : files)
                if (pending_.count(file.target) != 0) return false;
            return true;
        });
    }

    void wait_for_all() {
        std::unique_lock<std::mutex> hold(lock_);
        release_held();
        settled_.wait(hold, [&] { return queue_.empty() && !busy_; });
    }

    void set_held(bool held) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            held_ = held;
        }
        wake_.notify_all();
    }

    std::vector<std::string> take_failures() {
        std::lock_guard<std::mutex> hold(lock_);
        return std::move(failed_);
    }

private:
    struct Pending {
        std::string bytes;  // what the last pending write of the path leaves
        int writes = 0;     // writes of the path queued or in flight
    };

    // A path already queued in a batch not yet started is written with this later one instead:
    // the queue then holds each path at most once beside the batch in flight, however fast
    // the frames hand batches over. Order still holds: the later bytes are the ones that stay.
    void supersede(const FileWrite& file) {
        for (auto& queued : queue_) {
            for (auto it = queued.begin(); it != queued.end(); ++it) {
                if (it->refused || it->target != file.target) continue;
                queued.erase(it);
                --pending_[file.target].writes;
                g_unsettled.fetch_sub(1, std::memory_order_relaxed);
                break;
            }
        }
        Pending& pending = pending_[file.target];
        pending.bytes = file.bytes;
        ++pending.writes;
        g_unsettled.fetch_add(1, std::memory_order_relaxed);
    }

    // A wait must not wait on held writes (lock held).
    void release_held() {
        if (!held_) return;
        held_ = false;
        wake_.notify_all();
    }

    void run() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [&] { return stopping_ || (!queue_.empty() && !held_); });
            if (queue_.empty()) return;
            std::vector<FileWrite> batch = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            hold.unlock();
            write_files(batch);
            hold.lock();
            settle(batch);
            busy_ = false;
            settled_.notify_all();
        }
    }

    void settle(const std::vector<FileWrite>& batch) {
        bool failed = false;
        for (const FileWrite& file : batch) {
            if (!file.written) {
                failed_.push_back(file.target);
                failed = true;
            }
            if (file.refused) continue;
            const auto found = pending_.find(file.target);
            if (found != pending_.end() && --found->second.writes == 0) pending_.erase(found);
            g_unsettled.fetch_sub(1, std::memory_order_release);
        }
        // The log is the main thread's: it gets the failures at its next frame, or sooner
        // when it waits for the writes.
        if (failed && !stopping_) MainThread::run(report_failures);
    }

    std::mutex lock_;
    std::condition_variable wake_;     // a batch queued, or the end
    std::condition_variable settled_;  // a batch written
    std::deque<std::vector<FileWrite>> queue_;
    std::unordered_map<std::string, Pending> pending_;
    std::vector<std::string> failed_;
    bool busy_ = false;
    bool stopping_ = false;
    bool held_ = false;  // test hook: no batch starts until something waits
    std::thread thread_;
};

// Built at the first batch handed over, in the running program, so destroyed before the
// statics built ahead of main (the main-thread queue) and after those it built first.
BackgroundWriter& writer() {
    static BackgroundWriter one;
    return one;
}

bool writer_running() {
    return g_writer_state.load(std::memory_order_acquire) == WriterState::Running;
}

bool anything_pending() { return g_unsettled.load(std::memory_order_acquire) != 0; }

// The bytes a pending background write leaves at the path (a path as handed over).
bool pending_bytes(const std::string& path, std::string* bytes = nullptr) {
    return anything_pending() && writer_running() && writer().pending_bytes(path, bytes);
}

// A regular file now, or once its pending write is done.
bool file_is_there(const std::string& path) { return pending_bytes(path) || is_regular_file(path); }

void wait_for_all_writes() {
    if (writer_running()) writer().wait_for_all();
}

void report_failures() {
    if (!writer_running()) return;
    for (const std::string& path : writer().take_failures())
        Log::write(Log::Priority::Error, "FileUtils", "could not write " + path);
}

}  // namespace

void FileUtils::set_asset_roots(const std::vector<std::string>& roots) {
    wait_for_all_writes();
    ++g_lookup_stamp;
    g_asset_roots.clear();
    found_assets().clear();
    for (const auto& r : roots) g_asset_roots.push_back(with_slash(r));
}

const std::vector<std::string>& FileUtils::asset_roots() { return g_asset_roots; }

namespace {

// full_path, telling in `kept` whether the answer is one found_assets keeps (fixed until the
// roots change).
std::string find_asset(const std::string& name, bool* kept) {
    *kept = false;
    if (name.empty()) return "";
    if (name[0] == '/') return file_is_there(name) ? name : "";
    // A kept name has passed the test for a ".." part: it is looked up first.
    const auto found = found_assets().find(name);
    if (found != found_assets().end()) {
        *kept = true;
        return found->second;
    }
    if (has_parent_part(name)) return "";
    for (size_t i = 0; i < g_asset_roots.size(); ++i) {
        const std::string& root = g_asset_roots[i];
        std::string path;
        // A path this call gave before (under a relative root) is already resolved.
        if (starts_with(name, root) && file_is_there(name)) {
            path = name;
        } else {
            path = root + name;
            if (!file_is_there(path)) continue;
        }
        if (i == 0 && path[0] == '/') {
            found_assets().emplace(name, path);
            *kept = true;
        }
        return path;
    }
    return "";
}

}  // namespace

std::string FileUtils::full_path(const std::string& name) {
    bool kept = false;
    return find_asset(name, &kept);
}

std::string FileUtils::resolved_path(const std::string& name_or_path) {
    return resolve(name_or_path);
}

std::string FileUtils::resolved_path(const std::string& name_or_path, bool* fixed) {
    return resolve(name_or_path, nullptr, fixed);
}

uint64_t FileUtils::lookup_stamp() { return g_lookup_stamp; }

void FileUtils::set_writable_path(const std::string& dir) {
    wait_for_all_writes();
    ++g_lookup_stamp;
    g_writable = with_slash(dir);
}

std::string FileUtils::writable_path() { return g_writable; }

void FileUtils::set_external_root(const std::string& dir) {
    wait_for_all_writes();
    ++g_lookup_stamp;
    g_external = dir.empty() ? std::string() : with_slash(dir);
}

std::string FileUtils::external_root() {
    return g_external.empty() ? g_writable + "external/" : g_external;
}

std::string FileUtils::map_external(const std::string& path) {
    static const std::string kAbsolute = "/sdcard/";
    static const std::string kRelative = "sdcard/";
    if (path.compare(0, kAbsolute.size(), kAbsolute) == 0)
        return external_root() + path.substr(kAbsolute.size());
    if (path.compare(0, kRelative.size(), kRelative) == 0)
        return external_root() + path.substr(kRelative.size());
    if (path == "/sdcard" || path == "sdcard") return external_root();
    return path;
}

std::string FileUtils::get_string(const std::string& name_or_path) {
    const std::string path = resolve(name_or_path);
    std::string text;
    if (!path.empty() && !pending_bytes(path, &text)) read_regular_file(path, text);
    return text;
}

std::vector<unsigned char> FileUtils::get_bytes(const std::string& name_or_path) {
    const std::string text = get_string(name_or_path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

bool FileUtils::exists(const std::string& name_or_path) {
    // Sounds ask at every play: a name found in the first root is answered without a copy of
    // its path, as full_path would answer it. A kept name never starts with '/' nor has a ".."
    // part (find_asset refuses those before it keeps any), so those tests are not made here.
    if (!name_or_path.empty() && !is_external(name_or_path) &&
        !starts_with(name_or_path, g_writable) && found_assets().count(name_or_path) != 0)
        return true;
    bool is_asset_name = false;
    const std::string path = resolve(name_or_path, &is_asset_name);
    if (path.empty()) return false;
    // An asset name resolves only to a regular file in a root: asked once is enough.
    return is_asset_name || file_is_there(path);
}

bool FileUtils::holds(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    std::string pending;
    if (pending_bytes(path, &pending)) return pending == bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<uint64_t>(info.st_size) == bytes.size();
    // One byte more than expected is read, so a file that grew since the size check differs.
    std::string held(bytes.size() + 1, '\0');
    size_t done = 0;
    while (same && done < held.size()) {
        const ssize_t n = ::read(fd, &held[done], held.size() - done);
        if (n <= 0) {
            same = n == 0;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return same && done == bytes.size() && held.compare(0, done, bytes) == 0;
}

bool FileUtils::write_atomic(const std::string& path, const std::string& bytes) {
    return write_atomic_all({{path, bytes}});
}

bool FileUtils::write_atomic_all(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<FileWrite> writes = to_writes(files);
    // A path with a pending background write is written after it, so the later bytes stay.
    if (anything_pending() && writer_running()) writer().wait_for(writes);
    write_files(writes);
    return all_written(writes);
}

void FileUtils::set_write_behind(bool on) {
    if (!on) wait_for_writes();
    g_write_behind = on;
}

bool FileUtils::write_behind_on() { return g_write_behind; }

bool FileUtils::write_behind(std::vector<std::pair<std::string, std::string>> files) {
    if (files.empty()) return true;
    if (!g_write_behind || g_writer_state.load() == WriterState::Gone)
        return write_atomic_all(files);
    report_failures();
    writer().hand_over(to_writes(std::move(files)));
    return true;
}

void FileUtils::wait_for_writes() {
    wait_for_all_writes();
    report_failures();
}

std::vector<std::string> FileUtils::list_folder(const std::string& folder) {
    wait_for_all_writes();
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool FileUtils::remove_file(const std::string& path) {
    wait_for_all_writes();
    return !path.empty() && is_regular_file(path) && std::remove(path.c_str()) == 0;
}

ValueMap FileUtils::read_value_map(const std::string& name_or_path) {
    return PropertyList::read_map(name_or_path);
}

bool FileUtils::write_value_map(const ValueMap& map, const std::string& path) {
    return PropertyList::write_map(map, path);
}

void FileUtils::fail_next_writes(int count) { g_failing_writes = count; }

void FileUtils::hold_background_writes(bool held) { writer().set_held(held); }

}  // namespace eng
