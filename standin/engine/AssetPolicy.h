#pragma once
// What the engine does with an asset it cannot find or read (a picture, a sprite frame, a font, a
// layout, an atlas, a particle definition, skeleton data, a shader). Strict mode (the stand-in's
// own tests): the creating call fails and returns null. Lenient mode (the default; the host and the
// game's tests): the call gives an empty node or a placeholder and the asset is noted as missing
// (once, and journaled as "missing"), so a test can assert that nothing it needed was missing.

#include <string>
#include <vector>

namespace eng {

class AssetPolicy {
public:
    static bool strict();
    static void set_strict(bool on);
    // Notes a missing asset (each name once, in order) and journals it.
    static void note_missing(const std::string& name);
    static const std::vector<std::string>& missing();
    // True when the name was noted as missing.
    static bool is_missing(const std::string& name);
    // The one decision of every loader that did not find an asset: false in strict mode (the
    // caller fails and returns null); in lenient mode the name is noted and the caller goes on
    // with a placeholder (true).
    static bool allow_missing(const std::string& name);
    static void clear_missing();
    // Lenient, nothing missing.
    static void reset();
};

}  // namespace eng
