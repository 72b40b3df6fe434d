#pragma once
// Files the engine parses again and again (layouts with their timelines, particle definitions)
// are kept parsed: the effects of one turn make a movie or a particle system per cell from the
// same few files. An entry is kept by kind and name, with the file the name resolved to and that
// file's stamp (device, inode, size, modification and change times); it is used again while the
// name resolves to the same file with the same stamp. A file changed within the last seconds may
// change again without a new stamp (time stamps are coarse), so until its stamp has settled its
// bytes are read and compared at every use. Once settled, a file found under an asset root is
// not asked again while the cache lives (shipped assets do not change under a running game, and
// the question is a system call per effect); a file in a folder the game writes to (the writable
// folder, external storage) has its stamp asked at every use. Such a settled asset's name is not
// even resolved again while FileUtils' look-ups stand (FileUtils::lookup_stamp) and its answer
// was a fixed one; a change of the roots or the folders makes the next use resolve and place
// the file again. Nothing built from a parse is shared: loaders build their trees and journal as
// before. A fresh engine (a director reset) or a change of the asset roots empties the cache.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class ParsedFiles {
public:
    // The parse of the file a name stands for (FileUtils::resolved_path): the kept one while the
    // file is unchanged, else parse(its bytes), kept from now on. Null when the file is missing
    // or not readable, and when parse gives null (kept too: a malformed file is parsed once).
    template <class T, class Parse>
    static std::shared_ptr<const T> get(const char* kind, const std::string& name, Parse parse) {
        return std::static_pointer_cast<const T>(
            get_any(kind, name, [&parse](const std::string& bytes) -> std::shared_ptr<const void> {
                return parse(bytes);
            }));
    }

    static void clear();
    // Entries kept, and parses done since the program started (a test sees a file parsed once).
    static size_t size();
    static uint64_t parses();

    // A file whose modification and change times are this much older than the wall clock counts
    // as settled: a later write gives it another stamp.
    static constexpr int kSettledSeconds = 2;
    // Tests shorten the wait (-1: every file counts as settled at once); kSettledSeconds else.
    static void set_settled_seconds(int seconds);

private:
    using AnyParse = std::function<std::shared_ptr<const void>(const std::string&)>;
    static std::shared_ptr<const void> get_any(const char* kind, const std::string& name,
                                               const AnyParse& parse);
};

}  // namespace eng
