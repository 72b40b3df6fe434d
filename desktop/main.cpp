// The host program: runs the game headless on the bundled assets with the fake platform side,
// frames of 1/60 s of virtual time, commands from a script file or standard input.

#include "Console.h"
#include "GameLibrary.h"
#include "engine/AssetPolicy.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* kUsage =
    "usage: tilo [--assets DIR]... [--writable DIR] [--size WxH] [SCRIPT | -]\n"
    "\n"
    "Runs the game headless: boots its library as the phone would, then plays the commands of\n"
    "SCRIPT (or of standard input, also with \"-\") one a line, frames of 1/60 s of virtual time.\n"
    "\n"
    "  --assets DIR    an asset root, searched in the order given (default: the bundled assets)\n"
    "  --writable DIR  the player's writable folder (default: a fresh temporary folder, removed\n"
    "                  at exit)\n"
    "  --size WxH      the visible size in points (default 480x800)\n"
    "  --help          print this text\n"
    "\n";

// Whether files can be made in the folder: a trial file is made there and removed again. Every
// save goes there, so a folder that takes none would drop them all without a word.
bool can_write_in(const std::string& folder) {
    std::string trial = (std::filesystem::path(folder) / ".tilo_write_check_XXXXXX").string();
    const int fd = ::mkstemp(trial.data());
    if (fd < 0) return false;
    ::close(fd);
    std::remove(trial.c_str());
    return true;
}

struct TempFolder {
    std::string path;
    ~TempFolder() {
        if (path.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The game's saves are written behind the frames, as a phone's store writes them: whichever
// way the program ends, they are all on disk before it does (and before the temporary folder
// goes).
struct SavesWrittenBehind {
    SavesWrittenBehind() { eng::FileUtils::set_write_behind(true); }
    ~SavesWrittenBehind() { eng::FileUtils::wait_for_writes(); }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> roots;
    std::string writable, script, size;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::cerr << "tilo: " << arg << " needs a value\n" << kUsage;
                std::exit(2);
            }
            into = argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << plat::Console::help();
            return 0;
        } else if (arg == "--assets") {
            std::string dir;
            value(dir);
            roots.push_back(dir);
        } else if (arg == "--writable") {
            value(writable);
        } else if (arg == "--size") {
            value(size);
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            std::cerr << "tilo: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else if (script.empty()) {
            script = arg;
        } else {
            std::cerr << "tilo: one script at a time\n" << kUsage;
            return 2;
        }
    }

    if (roots.empty()) roots.push_back(TILO_ASSET_ROOT);
    eng::FileUtils::set_asset_roots(roots);
    TempFolder temp;
    if (writable.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tilo_run_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::cerr << "tilo: cannot make a writable folder\n";
            return 1;
        }
        temp.path = writable = pattern;
    } else {
        std::error_code ignored;
        std::filesystem::create_directories(writable, ignored);
    }
    if (!can_write_in(writable)) {
        std::cerr << "tilo: cannot write in the writable folder " << writable
                  << ": the game could save nothing\n";
        return 1;
    }
    eng::FileUtils::set_writable_path(writable);
    SavesWrittenBehind saves;
    eng::AssetPolicy::set_strict(false);
    if (!size.empty()) {
        float w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(size.c_str(), "%fx%f%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0) {
            std::cerr << "tilo: --size wants WxH, such as 480x800\n";
            return 2;
        }
        eng::Director::instance()->set_visible_size(eng::Size(w, h));
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    if (!script.empty() && script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "tilo: cannot read " << script << "\n";
            return 1;
        }
        in = &file;
    }

    plat::Console console(plat::game_library(), std::cout, std::cerr);
    if (!console.boot()) return 1;
    const int status = console.run(*in);
    eng::Director::instance()->reset();
    return status;
}
