/*
 * Serves typed settings from a map in memory that mirrors one property list file. The getters read
 * through find() and the setters write through store(); both go through values(), which loads the
 * file on first use and again once file_path() gives another path. The map, its path and the
 * loaded flag are shared by all calls, so a pointer from find() is used at once, before another
 * access can refill the map.
 */
#include "engine/UserDefault.h"

#include "engine/FileUtils.h"
#include "engine/PropertyList.h"
#include "engine/Value.h"

#include <cstdio>

namespace eng {
namespace {

ValueMap g_values;
std::string g_loaded_from;  // the file the copy in memory belongs to; "" when none
bool g_loaded = false;

ValueMap& values() {
    const std::string path = UserDefault::file_path();
    if (g_loaded && path == g_loaded_from) return g_values;
    g_values.clear();
    // Set before the file is read, so a missing or unreadable file counts as an empty store and is
    // not tried again on every access.
    g_loaded = true;
    g_loaded_from = path;
    if (!FileUtils::exists(path)) return g_values;
    if (!PropertyList::read_map(path, g_values)) {
        // Keep the unreadable file for whoever wants to look at it: the next set would
        // otherwise replace it with a store that lacks its entries.
        g_values.clear();
        const std::string aside = path + UserDefault::kUnreadableSuffix;
        std::rename(path.c_str(), aside.c_str());
    }
    return g_values;
}

const Value* find(const std::string& key) {
    const ValueMap& map = values();
    const auto it = map.find(key);
    if (it == map.end()) return nullptr;
    const Value::Type type = it->second.type();
    // An entry with no value counts as missing too, so has() is false for it and the getters give
    // their fallback.
    if (type == Value::Type::Vector || type == Value::Type::Map || type == Value::Type::None)
        return nullptr;
    return &it->second;
}

// values() runs first and brings g_loaded_from up to date, so the write goes to the current
// directory's file and keeps the entries already there.
bool store(const std::string& key, Value value) {
    values()[key] = std::move(value);
    return PropertyList::write_map(g_values, g_loaded_from);
}

}  // namespace

bool UserDefault::get_bool(const std::string& key, bool fallback) {
    const Value* v = find(key);
    return v ? v->as_bool() : fallback;
}

int UserDefault::get_int(const std::string& key, int fallback) {
    const Value* v = find(key);
    return v ? v->as_int() : fallback;
}

int64_t UserDefault::get_int64(const std::string& key, int64_t fallback) {
    const Value* v = find(key);
    return v ? v->as_int64() : fallback;
}

double UserDefault::get_double(const std::string& key, double fallback) {
    const Value* v = find(key);
    return v ? v->as_double() : fallback;
}

std::string UserDefault::get_string(const std::string& key, const std::string& fallback) {
    const Value* v = find(key);
    return v ? v->as_string() : fallback;
}

bool UserDefault::has(const std::string& key) { return find(key) != nullptr; }

bool UserDefault::set_bool(const std::string& key, bool value) { return store(key, Value(value)); }

bool UserDefault::set_int(const std::string& key, int value) { return store(key, Value(value)); }

bool UserDefault::set_int64(const std::string& key, int64_t value) {
    return store(key, Value(value));
}

bool UserDefault::set_double(const std::string& key, double value) {
    return store(key, Value(value));
}

bool UserDefault::set_string(const std::string& key, const std::string& value) {
    return store(key, Value(value));
}

bool UserDefault::remove(const std::string& key) {
    // Removing a key that is not there succeeds without touching the disk.
    if (values().erase(key) == 0) return true;
    return PropertyList::write_map(g_values, g_loaded_from);
}

std::string UserDefault::file_path() { return FileUtils::writable_path() + kFileName; }

void UserDefault::reset() {
    g_values.clear();
    g_loaded_from.clear();
    g_loaded = false;
}

}  // namespace eng
