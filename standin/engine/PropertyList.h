#pragma once
// XML property lists: the engine's dictionary files (atlases, particle definitions, the game's
// own dictionary saves and the key/value store). A document is read and written whole; the root
// is a dictionary, or any value for the general form. Elements: dict (key followed by its value),
// array, string, integer, real, true, false; date and data read as their text.
//
// Bad input never throws: a missing or malformed file reads as an empty dictionary, and the
// result flag says which it was.

#include "engine/Value.h"

#include <string>

namespace eng {

class PropertyList {
public:
    // Parses a document; false (and `out` empty) when it is not a property list.
    static bool parse(const std::string& xml, Value& out);
    // Parses a document whose root must be a dictionary.
    static bool parse_map(const std::string& xml, ValueMap& out);

    // The document of a value (a dictionary or any other value as the root), tab-indented.
    static std::string to_xml(const Value& root);
    static std::string to_xml(const ValueMap& root);

    // Reads a dictionary file (an asset name, a full path or an external-storage path);
    // an empty dictionary when it is missing or malformed.
    static ValueMap read_map(const std::string& name_or_path);
    // As read_map, reporting whether the file was there and well formed.
    static bool read_map(const std::string& name_or_path, ValueMap& out);
    // Reads a document with any root; false when missing or malformed.
    static bool read(const std::string& name_or_path, Value& out);

    // Writes the document whole and atomically (temporary file, sync, rename); on failure the
    // old file stays as it was. External-storage paths are mapped first.
    static bool write_map(const ValueMap& map, const std::string& path);
    static bool write(const Value& root, const std::string& path);
};

}  // namespace eng
