/*
 * Gives each fuzz input a clean process state and the helpers to work in it. One World, made on
 * first use, owns the folders, the platform fake and the manager, while the engine's state is
 * process-wide and has to be reset piece by piece. A target splits its input, calls fresh, writes
 * its files, runs the reader and ends with settle. The files must be written after fresh, which
 * empties both folders. A broken rule ends in an abort, which is how the fuzzer notices it.
 */
#include "FuzzWorld.h"

#include "engine/AssetPolicy.h"
#include "engine/Audio.h"
#include "engine/Bridge.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "engine/MainThread.h"
#include "engine/ReleasePool.h"
#include "engine/SkeletonData.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "foundation/PRandom.h"
#include "manager/TiloManager.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// The folders live on a memory file system when there is one: every save syncs its file, and
// a run makes hundreds of thousands of them.
std::string make_folder() {
    std::string base = fs::temp_directory_path().string();
    std::error_code error;
    if (fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    // mkdtemp replaces the X's in place, so afterwards the pattern holds the real folder name.
    std::string pattern = base + "/tilo_fuzz_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "fuzz: cannot create a folder in %s\n", base.c_str());
        std::abort();
    }
    return pattern + "/";
}

struct World {
    // Members are initialised in the order declared, so root must stay ahead of the two paths
    // built from it.
    std::string root = make_folder();
    std::string writable = root + "writable/";
    std::string assets = root + "assets/";
    plat::FakeOrvelPub platform;
    std::unique_ptr<TiloManager> manager;

    World() {
        // The handler captures nothing, as atexit takes a plain function pointer, and so reaches
        // the folder through world().
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(world().root, ignored);
        });
        // Misuse of the bridge aborts like a broken rule, so it counts as a finding instead of
        // passing unnoticed.
        eng::Bridge::set_misuse_handler([](const std::string& message) {
            std::fprintf(stderr, "fuzz: bridge misuse: %s\n", message.c_str());
            std::abort();
        });
        platform.install();
    }

    static World& world() {
        static World* the = new World();  // lives to the end, past the clean-up at exit
        return *the;
    }
};

void empty_folder(const std::string& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    if (!fs::is_directory(folder)) fail(__FILE__, __LINE__, "the world's folders can be made");
}

void write_file(const std::string& path, const std::string& bytes) {
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) fail(__FILE__, __LINE__, "the world writes its input files");
}

}  // namespace

const std::string& Input::file(size_t n) const {
    // Static, so that the reference returned for an index past the end stays valid.
    static const std::string none;
    return n < files.size() ? files[n] : none;
}

// With three files, the bytes 5, 2, "ab", NUL, "cd" give selector 5, day 2 and the files "ab",
// "cd" and "". The first cut is at 2, so the next file starts at 3; no NUL follows, so the second
// file takes the rest and the third is empty. An input shorter than two bytes leaves the missing
// header fields at 0.
Input split_input(const uint8_t* data, size_t size, size_t files) {
    Input input;
    size_t at = 0;
    if (at < size) input.selector = data[at++];
    if (at < size) input.day = data[at++];
    const std::string rest(reinterpret_cast<const char*>(data) + at, size - at);
    size_t from = 0;
    for (size_t n = 0; n < files; ++n) {
        if (n + 1 == files) {
            input.files.push_back(from <= rest.size() ? rest.substr(from) : std::string());
            break;
        }
        const size_t cut = from <= rest.size() ? rest.find('\0', from) : std::string::npos;
        if (cut == std::string::npos) {
            input.files.push_back(from <= rest.size() ? rest.substr(from) : std::string());
            // One past the end marks the text as used up; the `from <= rest.size()` tests then
            // yield empty files, where substr would throw.
            from = rest.size() + 1;
        } else {
            input.files.push_back(rest.substr(from, cut - from));
            from = cut + 1;
        }
    }
    return input;
}

void fresh(int day) {
    World& w = World::world();
    // The scenes and the previous manager go first, while the folders they may write to exist.
    settle();
    w.manager.reset();
    // Cleared at once, so nothing run before the new manager is in place can reach the destroyed
    // one through `g`.
    g = nullptr;

    empty_folder(w.writable);
    empty_folder(w.assets);
    eng::FileUtils::set_writable_path(w.writable);
    eng::FileUtils::set_external_root("");
    eng::FileUtils::set_asset_roots({w.assets});
    eng::FileUtils::fail_next_writes(0);
    // The asset root has the same path for each input, so an entry cached from the last one could
    // stand in for a file that has since changed.
    eng::SpriteFrameCache::clear();
    eng::TextureCache::clear();
    eng::SkeletonData::clear_shared();
    eng::AssetPolicy::reset();
    eng::Clock::reset();
    // Advanced from the reset clock, so the date depends on this input's day alone: day 3 is
    // 259200 seconds after the start.
    eng::Clock::advance(86400.0 * day);
    eng::Device::reset();
    eng::Journal::clear();
    eng::Journal::set_frame(0);
    eng::UserDefault::reset();
    eng::Audio::reset();
    plat::Registry::clear_calls();
    // Only the state is replaced; the platform object itself stays the one installed when the
    // world was made.
    w.platform.state = plat::FakeOrvelPub::State();
    PRandom::seed(12345);

    // Built last, on the reset engine and empty folders; `g` is still null while the constructor
    // runs.
    w.manager = std::make_unique<TiloManager>();
    g = w.manager.get();
    g->mode_id = "001";
}

void settle() {
    eng::Director::instance()->reset();
    eng::MainThread::clear();
    // Drained last, so that anything the two steps above leave in the pool goes too.
    eng::ReleasePool::drain_all();
}

const std::string& writable() { return World::world().writable; }

const std::string& asset_root() { return World::world().assets; }

void write_save(const std::string& key, const std::string& bytes) {
    write_file(writable() + key, bytes);
}

void write_asset(const std::string& name, const std::string& bytes) {
    write_file(asset_root() + name, bytes);
}

// For the name "a", "[a]1[a]" passes with a count of 2, while "[a]1[a]2[a]" counts 3 and fails, as
// does a text without the tag. An empty list of names passes.
bool tags_stand_alone(const std::string& text, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::string tag = "[" + name + "]";
        size_t count = 0;
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
            ++count;
        }
        if (count != 2) return false;
    }
    return true;
}

bool holds_nul(const Input& input) {
    for (const std::string& file : input.files) {
        if (file.find('\0') != std::string::npos) return true;
    }
    return false;
}

void advance(double seconds) { eng::Clock::advance(seconds); }

void fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "fuzz: %s:%d: broken rule: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzz
