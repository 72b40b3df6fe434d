#pragma once
// The engine's key/value store: a few typed values under text keys, kept in one dictionary file
// ("user_default.plist") in the writable directory. Every set writes the whole file atomically;
// the file is read again whenever the writable directory has changed since it was last read, so
// each test (and each host run) sees the store of its own folder.

#include <cstdint>
#include <string>

namespace eng {

class UserDefault {
public:
    // The stored value converted to the asked type; `fallback` when the key is missing or holds
    // an array or dictionary.
    static bool get_bool(const std::string& key, bool fallback = false);
    static int get_int(const std::string& key, int fallback = 0);
    static int64_t get_int64(const std::string& key, int64_t fallback = 0);
    static double get_double(const std::string& key, double fallback = 0.0);
    static std::string get_string(const std::string& key, const std::string& fallback = "");
    static bool has(const std::string& key);

    // Stores the value and writes the file. False when the write failed: the value is kept for
    // this run and goes to disk with the next successful write; the file on disk stays whole.
    static bool set_bool(const std::string& key, bool value);
    static bool set_int(const std::string& key, int value);
    static bool set_int64(const std::string& key, int64_t value);
    static bool set_double(const std::string& key, double value);
    static bool set_string(const std::string& key, const std::string& value);
    static bool remove(const std::string& key);

    // The store's file in the current writable directory.
    static std::string file_path();
    static constexpr const char* kFileName = "user_default.plist";
    // A store file that cannot be read is moved here (beside it) before anything overwrites it.
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    // Forgets the copy in memory; the next access reads the file again.
    static void reset();
};

}  // namespace eng
