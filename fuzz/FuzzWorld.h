#pragma once
// What the fuzz targets of stored data share: one input cut into the files it stands for, and a
// world each input starts from afresh (an empty writable folder and asset root of the process's
// own, the engine clock a chosen number of days after its start, the random seam seeded, the
// fake platform side installed and a manager of its own that `g` points at). A target writes the
// pieces as the files a reader expects, runs the reader and what the game does next with what it
// read, and checks the rules the readers promise with FUZZ_CHECK.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The parts of one input: a selector byte (which reader), a day byte (how many days after the
// clock's start the run takes place) and the files, cut at their NUL bytes. The last file keeps
// the rest of the input, NUL bytes included; files the input does not reach are empty.
struct Input {
    uint8_t selector = 0;
    uint8_t day = 0;
    std::vector<std::string> files;

    // The n-th file, "" past the end.
    const std::string& file(size_t n) const;
};

Input split_input(const uint8_t* data, size_t size, size_t files);

// Before each input: an empty writable folder and asset root, the engine as a fresh start has
// it, the clock `day` days after its start, the seed fixed, the journal and the platform's call
// log emptied (they would grow over a long run), and a fresh manager in `g` (mode "001").
void fresh(int day);

// After an input: the scenes, the main-thread queue and the release pool emptied, so the nodes
// an input made are gone before the next one (and before the leak check at exit).
void settle();

// The process's writable folder ("/"-terminated) and its asset root.
const std::string& writable();
const std::string& asset_root();

// Writes a file in the writable folder or below the asset root, making its folders. A file the
// world cannot write stops the run: the target would test nothing.
void write_save(const std::string& key, const std::string& bytes);
void write_asset(const std::string& name, const std::string& bytes);

// True when the tag of every name ("[" + name + "]") occurs exactly twice in the text, around
// its own field: a stored text whose values hold no tag, so each field reads back whole.
bool tags_stand_alone(const std::string& text, const std::vector<std::string>& names);

// True when some file of the input holds a NUL byte. A key file keeps a value up to its first NUL
// byte, so a text field read from such a file is written back cut short, by design.
bool holds_nul(const Input& input);

// Moves the engine clock on by whole seconds.
void advance(double seconds);

// Reports a broken rule with its place and stops the run, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* file, int line, const char* what);

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::fuzz::fail(__FILE__, __LINE__, #condition))
