#pragma once
// The command interpreter of the host program: boots the game's library through the platform
// host as the phone would, runs frames of 1/60 s of virtual time and plays a script of commands
// (touches, keys, results from the platform side, background and foreground, the clock),
// printing what each is asked to show.

#include "platform/Host.h"
#include "platform/NativeLibrary.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace plat {

class Console {
public:
    Console(NativeLibrary library, std::ostream& out, std::ostream& err);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Loads the library, starts the application and runs the first frame; false when the
    // application refused to start.
    bool boot();
    // Runs one command line (blank lines and "#" comments do nothing); false after "quit".
    bool run_line(const std::string& line);
    // Runs every line of the stream until its end or "quit"; the exit status: 0, or 1 when a
    // command failed.
    int run(std::istream& in);
    size_t failures() const { return failures_; }

    // The commands, as `tilo --help` and "help" print them.
    static std::string help();

private:
    bool execute(const std::vector<std::string>& words);
    void fail(const std::string& message);
    bool set_platform(const std::string& key, const std::string& value);
    void print_journal(bool all);
    void print_sounds();

    Host host_;
    std::ostream& out_;
    std::ostream& err_;
    size_t journal_mark_ = 0;
    size_t sounds_mark_ = 0;
    size_t failures_ = 0;
    int line_ = 0;
};

}  // namespace plat
